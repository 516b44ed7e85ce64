// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IniFileEx.h"

#include "platform/CodePage.h"
#include "platform/EncodingDetect.h"
#include "platform/Files.h"
#include "platform/ProfileStrings.h"
#include "settings/IntText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A file that cannot be opened gives empty data, which becomes an empty text rather than an error.
QByteArray ReadWhole(const QString& FileName) {
    QFile File(FileName);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray();
}

// The encoding a settings file's text is in; see the header.
platform::TEncoding TextEncodingOf(const QByteArray& Data) {
    using platform::TEncoding;
    // Valid UTF-8, which includes pure ASCII, wins before any code-page guess.
    if (platform::IsValidUtf8(Data))
        return TEncoding::Utf8;
    // Under a system code page other than UTF-8, bytes that are not UTF-8 are taken as that code
    // page without detection.
    if (platform::AnsiCodePage() != platform::TCodePage::Utf8)
        return TEncoding::System;
    const TEncoding Found = platform::DetectEncoding(Data);
    return Found == TEncoding::Auto ? TEncoding::System : Found;
}

// True when bytes in Encoding are already bytes in the system code page.
bool IsSystemCodePage(platform::TEncoding Encoding) {
    // Utf8 counts as the system code page only when the system code page is itself UTF-8; then no
    // conversion is needed.
    return Encoding == platform::TEncoding::System ||
           (Encoding == platform::TEncoding::Utf8 &&
            platform::AnsiCodePage() == platform::TCodePage::Utf8);
}

} // namespace

QString TIniFileEx::WindowsDirectory() {
    return QStringLiteral("/etc");
}

QString TIniFileEx::SystemDirectory() {
    return QStringLiteral("/usr/lib");
}

TIniFileEx::TIniFileEx(const QString& FileName) {
    // Paths are display strings here, so splitting on "/" cannot cut a double-byte character.
    const QString Bare = FileName.mid(FileName.lastIndexOf(QLatin1Char('/')) + 1);
    QStringList Candidates{QFileInfo(FileName).absoluteFilePath()};
    if (!Bare.isEmpty()) {
        const QString Dirs[] = {QDir::currentPath(), WindowsDirectory(), SystemDirectory(),
                                QCoreApplication::applicationDirPath()};
        for (const QString& Dir : Dirs)
            Candidates << (Dir.endsWith(QLatin1Char('/')) ? Dir + Bare : Dir + u'/' + Bare);
    }
    for (const QString& Candidate : Candidates)
        if (platform::FileExists(Candidate)) {
            FFileName = Candidate;
            // The file is read only here; every later read and write works on FText, not on the
            // disk.
            const QByteArray Data = ReadWhole(FFileName);
            FEncoding = TextEncodingOf(Data);
            FText = platform::TProfileText(Data);
            return;
        }
    throw EInitializeException(QStringLiteral("'%1' は存在しません.").arg(Bare));
}

QByteArray TIniFileEx::ToAnsi(const QByteArray& Stored) const {
    if (IsSystemCodePage(FEncoding))
        return Stored;
    return platform::DisplayToAnsi(platform::DecodeText(FEncoding, Stored));
}

QByteArray TIniFileEx::FromAnsi(const QByteArray& Value) const {
    // The text is UTF-8 once MakeUtf8 has run, so the test is whether UTF-8 is the system code
    // page; otherwise system bytes are decoded and re-encoded as UTF-8.
    if (IsSystemCodePage(platform::TEncoding::Utf8))
        return Value;
    return platform::AnsiToDisplay(Value).toUtf8();
}

void TIniFileEx::MakeUtf8() {
    if (FEncoding == platform::TEncoding::Utf8)
        return;
    const QByteArray Data = FText.Data();
    // Text that is already valid UTF-8, such as ASCII-only text read as System, is kept byte for
    // byte, and only other text is decoded and rewritten; either way FEncoding becomes Utf8.
    if (!platform::IsValidUtf8(Data))
        FText = platform::TProfileText(platform::DecodeText(FEncoding, Data).toUtf8());
    FEncoding = platform::TEncoding::Utf8;
}

QByteArray TIniFileEx::ReadString(const QByteArray& Section, const QByteArray& Key,
                                  const QByteArray& Default) const {
    QByteArray Stored;
    // Find fills Stored only when the key is present; a present but empty value is returned
    // converted, not as Default.
    return FText.Find(Section, Key, Stored) ? ToAnsi(Stored) : Default;
}

bool TIniFileEx::ValueExists(const QByteArray& Section, const QByteArray& Key) const {
    QByteArray Stored;
    return FText.Find(Section, Key, Stored);
}

void TIniFileEx::WriteString(const QByteArray& Section, const QByteArray& Key,
                             const QByteArray& Value) {
    // The text switches to UTF-8 before the value is set, so the value FromAnsi gives in UTF-8
    // matches the rest of the text.
    MakeUtf8();
    // When Set refuses, FModified stays as it was, though the encoding switch above has already
    // been made.
    if (!FText.Set(Section, Key, FromAnsi(Value)))
        throw Exception(
            QStringLiteral("%1 に書き込めません").arg(QFileInfo(FFileName).absoluteFilePath()));
    FModified = true;
}

void TIniFileEx::UpdateFile() {
    if (!FModified)
        return;
    platform::WriteProfileFile(FFileName, FText.Data());
    // The flag is cleared only after the write returns, so a write that throws leaves the text
    // marked for the next UpdateFile.
    FModified = false;
}

std::int32_t TIniFileEx::ReadInteger(const QByteArray& Section, const QByteArray& Key,
                                     std::int32_t Default) const {
    QByteArray Text = ReadString(Section, Key, QByteArray());
    if (Text.size() > 2 && (Text.startsWith("0x") || Text.startsWith("0X")))
        Text.replace(0, 2, "$");
    return StrToIntDef(Text, Default);
}

void TIniFileEx::WriteInteger(const QByteArray& Section, const QByteArray& Key,
                              std::int32_t Value) {
    WriteString(Section, Key, QByteArray::number(Value));
}

bool TIniFileEx::ReadBool(const QByteArray& Section, const QByteArray& Key, bool Default) const {
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TIniFileEx::WriteBool(const QByteArray& Section, const QByteArray& Key, bool Value) {
    WriteString(Section, Key, Value ? "1" : "0");
}

TColor ReadColor(const TIniFileEx& Ini, const QByteArray& Section, const QByteArray& Key,
                 TColor Default) {
    const auto Bits = static_cast<std::uint32_t>(Ini.ReadInteger(Section, Key, Default));
    const bool Rgb = (Bits & 0xFF000000u) == 0;
    // For example, 0x00FF0000 is RGB and 0x80000005 is system colour 5, so both are kept; -5 is
    // 0xFFFFFFFB and 0x8000001F has index 31, so both give Default.
    const bool System = (Bits & 0xFFFFFF00u) == 0x80000000u && (Bits & 0xFFu) <= 30;
    return Rgb || System ? TColor(Bits) : Default;
}
