/*
 * Finds a settings file by searching several directories, then reads or writes each value directly
 * through the profile-string functions on that file, by section and key. The constructor fixes
 * FFileName once, and every later read and write goes to that path. Integers and Booleans are
 * built on ReadString and WriteString.
 */
#include "settings/IniFileCtrls.h"

#include "platform/Files.h"
#include "platform/ProfileStrings.h"
#include "settings/IntText.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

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
    // A FileName ending in '/' gives an empty bare name, and then only its absolute path is tried.
    if (!Bare.isEmpty()) {
        const QString Dirs[] = {QDir::currentPath(), WindowsDirectory(), SystemDirectory(),
                                QCoreApplication::applicationDirPath()};
        for (const QString& Dir : Dirs)
            Candidates << (Dir.endsWith(QLatin1Char('/')) ? Dir + Bare : Dir + u'/' + Bare);
    }
    for (const QString& Candidate : Candidates)
        if (platform::FileExists(Candidate)) {
            FFileName = Candidate;
            return;
        }
    throw EInitializeException(QStringLiteral("'%1' は存在しません.").arg(Bare));
}

QByteArray TIniFileEx::ReadString(const QByteArray& Section, const QByteArray& Key,
                                  const QByteArray& Default) const {
    return platform::GetPrivateProfileString(Section, Key, Default, FFileName);
}

void TIniFileEx::WriteString(const QByteArray& Section, const QByteArray& Key,
                             const QByteArray& Value) {
    platform::WritePrivateProfileString(Section, Key, Value, FFileName);
}

std::int32_t TIniFileEx::ReadInteger(const QByteArray& Section, const QByteArray& Key,
                                     std::int32_t Default) const {
    QByteArray Text = ReadString(Section, Key, QByteArray());
    // A leading 0x becomes the '$' prefix before parsing, so '0x1F' reads as '$1F', which is 31; a
    // bare '0x' is left as it is and fails, giving Default.
    if (Text.size() > 2 && (Text.startsWith("0x") || Text.startsWith("0X")))
        Text.replace(0, 2, "$");
    return StrToIntDef(Text, Default);
}

void TIniFileEx::WriteInteger(const QByteArray& Section, const QByteArray& Key,
                              std::int32_t Value) {
    WriteString(Section, Key, QByteArray::number(Value));
}

bool TIniFileEx::ReadBool(const QByteArray& Section, const QByteArray& Key, bool Default) const {
    // Default goes in as 1 or 0, so a missing or non-numeric value keeps it, and any stored number
    // but 0, such as 2 or -1, is true.
    return ReadInteger(Section, Key, Default ? 1 : 0) != 0;
}

void TIniFileEx::WriteBool(const QByteArray& Section, const QByteArray& Key, bool Value) {
    WriteString(Section, Key, Value ? "1" : "0");
}
