// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <atomic>
#include <clocale>
#include <langinfo.h>
#include <mutex>
#include <optional>

namespace platform {

namespace {

constexpr int NotDetected = -1;
std::atomic<int> gCodePage{NotDetected};
std::mutex gNameLock;
QByteArray gSingleByteName; // the locale's own set when it is neither UTF-8 nor CP932

QByteArray LocaleCodeset() {
    // Adopt the environment's character set when the program has not done so yet (QApplication
    // normally has); the C/POSIX locale reports ASCII, which maps to UTF-8.
    const char* Current = std::setlocale(LC_CTYPE, nullptr);
    if (Current == nullptr || qstrcmp(Current, "C") == 0 || qstrcmp(Current, "POSIX") == 0)
        std::setlocale(LC_CTYPE, "");
    const char* Codeset = nl_langinfo(CODESET);
    return Codeset ? QByteArray(Codeset) : QByteArray();
}

TCodePage Detect() {
    const QByteArray Codeset = LocaleCodeset();
    const TCodePage Page = CodePageFromCodeset(Codeset);
    if (Page == TCodePage::SingleByte) {
        std::lock_guard Lock(gNameLock);
        gSingleByteName = Codeset;
    }
    return Page;
}

} // namespace

TCodePage CodePageFromCodeset(const QByteArray& Codeset) {
    const QByteArray Name = Codeset.toUpper().replace('-', "").replace('_', "");
    if (Name.isEmpty() || Name == "UTF8" || Name == "ANSIX3.41968" || Name == "ASCII" ||
        Name == "USASCII")
        return TCodePage::Utf8;
    if (Name == "SHIFTJIS" || Name == "SJIS" || Name == "CP932" || Name == "WINDOWS31J" ||
        Name == "MSKANJI")
        return TCodePage::Cp932;
    return TCodePage::SingleByte;
}

TCodePage AnsiCodePage() {
    int Page = gCodePage.load(std::memory_order_acquire);
    if (Page == NotDetected) {
        int Expected = NotDetected;
        gCodePage.compare_exchange_strong(Expected, static_cast<int>(Detect()));
        Page = gCodePage.load(std::memory_order_acquire);
    }
    return static_cast<TCodePage>(Page);
}

void SetAnsiCodePage(TCodePage Page) {
    gCodePage.store(static_cast<int>(Page));
}

QByteArray AnsiCodePageName() {
    switch (AnsiCodePage()) {
    case TCodePage::Utf8:
        return "UTF-8";
    case TCodePage::Cp932:
        return "CP932";
    case TCodePage::SingleByte:
        break;
    }
    std::lock_guard Lock(gNameLock);
    return gSingleByteName.isEmpty() ? QByteArray("ISO-8859-1") : gSingleByteName;
}

bool IsLeadByte(unsigned char C) {
    switch (AnsiCodePage()) {
    case TCodePage::Cp932:
        return (C >= 0x81 && C <= 0x9F) || (C >= 0xE0 && C <= 0xFC);
    case TCodePage::Utf8:
        return C >= 0xC0 && C <= 0xF7;
    case TCodePage::SingleByte:
        break;
    }
    return false;
}

qsizetype CharLength(const QByteArray& S, qsizetype I) {
    const unsigned char C = static_cast<unsigned char>(S.at(I));
    qsizetype Length = 1;
    switch (AnsiCodePage()) {
    case TCodePage::Cp932:
        // A lead byte makes a character only with a byte that can follow it (40..7E, 80..FC);
        // before any other byte (a comma, a quote, a line end) it stands alone, so no real
        // character is swallowed, as for malformed UTF-8 below.
        if (IsLeadByte(C) && I + 1 < S.size()) {
            const unsigned char Next = static_cast<unsigned char>(S.at(I + 1));
            if ((Next >= 0x40 && Next <= 0x7E) || (Next >= 0x80 && Next <= 0xFC))
                Length = 2;
        }
        break;
    case TCodePage::Utf8:
        Length = C >= 0xF8 ? 1 : C >= 0xF0 ? 4 : C >= 0xE0 ? 3 : C >= 0xC0 ? 2 : 1;
        if (Length > 1) {
            // A malformed sequence counts byte by byte, so no real character is swallowed.
            for (qsizetype K = 1; K < Length; ++K)
                if (I + K >= S.size() || (static_cast<unsigned char>(S.at(I + K)) & 0xC0) != 0x80)
                    return 1;
        }
        break;
    case TCodePage::SingleByte:
        break;
    }
    return I + Length <= S.size() ? Length : 1;
}

bool IsTrailByte(const QByteArray& S, qsizetype I) {
    if (I <= 0 || I >= S.size())
        return false;
    qsizetype P = 0;
    while (P < I)
        P += CharLength(S, P);
    return P > I;
}

int AnsiPos(const QByteArray& Sub, const QByteArray& S) {
    if (Sub.isEmpty() || S.isEmpty())
        return 0;
    qsizetype CharStart = 0; // start of the character that holds the candidate, walked forward
    qsizetype From = 0;
    for (;;) {
        const qsizetype Found = S.indexOf(Sub, From);
        if (Found < 0)
            return 0;
        while (CharStart + CharLength(S, CharStart) <= Found)
            CharStart += CharLength(S, CharStart);
        if (CharStart == Found)
            return static_cast<int>(Found + 1);
        From = Found + 1;
    }
}

QByteArray AsciiUpperCase(const QByteArray& S) {
    QByteArray Result = S;
    for (qsizetype I = 0; I < Result.size();) {
        const qsizetype Length = CharLength(Result, I);
        if (Length == 1 && Result.at(I) >= 'a' && Result.at(I) <= 'z')
            Result[I] = static_cast<char>(Result.at(I) - 'a' + 'A');
        I += Length;
    }
    return Result;
}

QString AnsiToDisplay(const QByteArray& Bytes) {
    const TCodePage Page = AnsiCodePage();
    if (Page == TCodePage::Utf8)
        return QString::fromUtf8(Bytes);
    // One converter per thread and code page: opening a converter costs more than a line.
    thread_local std::optional<QStringDecoder> Decoder;
    thread_local QByteArray DecoderName;
    const QByteArray Name = AnsiCodePageName();
    if (!Decoder || DecoderName != Name) {
        Decoder.emplace(Name.constData(), QStringConverter::Flag::Stateless);
        DecoderName = Name;
    }
    if (!Decoder->isValid())
        return QString::fromLatin1(Bytes);
    Decoder->resetState();
    return Decoder->decode(Bytes);
}

QByteArray DisplayToAnsi(const QString& Text) {
    const TCodePage Page = AnsiCodePage();
    if (Page == TCodePage::Utf8)
        return Text.toUtf8();
    thread_local std::optional<QStringEncoder> Encoder;
    thread_local QByteArray EncoderName;
    const QByteArray Name = AnsiCodePageName();
    if (!Encoder || EncoderName != Name) {
        Encoder.emplace(Name.constData(), QStringConverter::Flag::Stateless);
        EncoderName = Name;
    }
    if (!Encoder->isValid())
        return Text.toLatin1();
    Encoder->resetState();
    return Encoder->encode(Text);
}

} // namespace platform
