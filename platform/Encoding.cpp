// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Encoding.h"

#include "platform/CodePage.h"

#include <QStringDecoder>
#include <QStringEncoder>
#include <optional>

namespace platform {

namespace {

unsigned char Byte(QByteArrayView S, qsizetype I) {
    return static_cast<unsigned char>(S[I]);
}

// The encoding whose rules apply to bytes: Auto (not decided yet) and System follow the system
// code page; a single-byte code page stays System.
TEncoding ByteRules(TEncoding Encoding) {
    // ISO-2022-JP reaches the byte services already turned into EUC-JP bytes by Iso2022JpToEucJp,
    // so its lengths and decoding follow EUC-JP.
    if (Encoding == TEncoding::Iso2022Jp)
        return TEncoding::EucJp;
    if (Encoding != TEncoding::Auto && Encoding != TEncoding::System)
        return Encoding;
    // Only Auto and System get here. A single-byte code page stays System, so DecodeText and
    // EncodeText use AnsiToDisplay and DisplayToAnsi, and CharLength counts every byte as one.
    switch (AnsiCodePage()) {
    case TCodePage::Utf8:
        return TEncoding::Utf8;
    case TCodePage::Cp932:
        return TEncoding::ShiftJis;
    case TCodePage::SingleByte:
        break;
    }
    return TEncoding::System;
}

// Qt's converter name for an encoding (ICU's converters in Debian's Qt; "CP932" and
// "Windows-31J" name the same one). Both tables are Microsoft's: "Shift_JIS" is CP932 with the
// NEC and IBM extensions, and both give U+FF5E for the wave dash (81 60, A1 C1).
const char* ConverterName(TEncoding Encoding) {
    // DecodeText and EncodeText only ask for ShiftJis and EucJp. ByteRules has already mapped
    // Iso2022Jp to EucJp, and they convert UTF-8, UTF-16 and System themselves.
    switch (Encoding) {
    case TEncoding::ShiftJis:
        return "Shift_JIS";
    case TEncoding::EucJp:
    case TEncoding::Iso2022Jp:
        return "EUC-JP";
    default:
        return nullptr;
    }
}

qsizetype Utf8Length(QByteArrayView S, qsizetype I) {
    const unsigned char C = Byte(S, I);
    // The lead byte alone gives the length. Continuation bytes (80..BF) and F8..FF count as 1.
    // Example: E3 81 82 gives 3, but E3 81 41 gives 1 because 41 is no continuation byte.
    const qsizetype Length = C >= 0xF8 ? 1 : C >= 0xF0 ? 4 : C >= 0xE0 ? 3 : C >= 0xC0 ? 2 : 1;
    for (qsizetype K = 1; K < Length; ++K)
        if (I + K >= S.size() || (Byte(S, I + K) & 0xC0) != 0x80)
            return 1;
    return Length;
}

qsizetype ShiftJisLength(QByteArrayView S, qsizetype I) {
    const unsigned char C = Byte(S, I);
    // Example: 82 A0 gives 2. 82 20, or 82 as the last byte, gives 1, so the next byte is read as
    // a character of its own.
    if (((C >= 0x81 && C <= 0x9F) || (C >= 0xE0 && C <= 0xFC)) && I + 1 < S.size()) {
        const unsigned char Next = Byte(S, I + 1);
        if ((Next >= 0x40 && Next <= 0x7E) || (Next >= 0x80 && Next <= 0xFC))
            return 2;
    }
    return 1;
}

bool IsEucByte(unsigned char C) {
    return C >= 0xA1 && C <= 0xFE;
}

qsizetype EucJpLength(QByteArrayView S, qsizetype I) {
    const unsigned char C = Byte(S, I);
    // Rest counts the bytes after I. Example: 8E B1 gives 2, while 8F A1 at the end (Rest 1) gives
    // 1.
    const qsizetype Rest = S.size() - I - 1;
    if (C == 0x8E)
        return Rest >= 1 && Byte(S, I + 1) >= 0xA1 && Byte(S, I + 1) <= 0xDF ? 2 : 1;
    if (C == 0x8F)
        return Rest >= 2 && IsEucByte(Byte(S, I + 1)) && IsEucByte(Byte(S, I + 2)) ? 3 : 1;
    return IsEucByte(C) && Rest >= 1 && IsEucByte(Byte(S, I + 1)) ? 2 : 1;
}

qsizetype Utf16Length(QByteArrayView S, qsizetype I, bool BigEndian) {
    if (I + 1 >= S.size())
        return 1;
    auto Unit = [&](qsizetype P) {
        // Joins two bytes into a UTF-16 unit in the given byte order.
        return BigEndian ? (Byte(S, P) << 8 | Byte(S, P + 1)) : (Byte(S, P + 1) << 8 | Byte(S, P));
    };
    const int First = Unit(I);
    // A high surrogate followed by a low one makes a pair. Example: LE bytes 3D D8 00 DE give
    // First D83D and Second DE00, so 4. A lone surrogate counts as 2.
    if (First >= 0xD800 && First <= 0xDBFF && I + 3 < S.size()) {
        const int Second = Unit(I + 2);
        if (Second >= 0xDC00 && Second <= 0xDFFF)
            return 4;
    }
    return 2;
}

} // namespace

QString EncodingDisplayName(TEncoding Encoding) {
    switch (Encoding) {
    case TEncoding::Auto:
        return QStringLiteral("自動判別");
    case TEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TEncoding::ShiftJis:
        return QStringLiteral("Shift_JIS");
    case TEncoding::EucJp:
        return QStringLiteral("EUC-JP");
    case TEncoding::Utf16LE:
        return QStringLiteral("UTF-16LE");
    case TEncoding::Utf16BE:
        return QStringLiteral("UTF-16BE");
    case TEncoding::Iso2022Jp:
        return QStringLiteral("ISO-2022-JP");
    case TEncoding::System:
        break;
    }
    // Example: with the UTF-8 code page this gives "システム既定 (UTF-8)".
    return QStringLiteral("システム既定 (%1)").arg(QString::fromLatin1(AnsiCodePageName()));
}

TEncoding BomEncoding(QByteArrayView Bytes, qsizetype* Length) {
    TEncoding Found = TEncoding::Auto;
    qsizetype Size = 0;
    // startsWith fails on a shorter view, so a mark cut short gives Auto with Length 0. FF FE and
    // FE FF cannot both match.
    if (Bytes.startsWith("\xEF\xBB\xBF")) {
        Found = TEncoding::Utf8;
        Size = 3;
    } else if (Bytes.startsWith("\xFF\xFE")) {
        Found = TEncoding::Utf16LE;
        Size = 2;
    } else if (Bytes.startsWith("\xFE\xFF")) {
        Found = TEncoding::Utf16BE;
        Size = 2;
    }
    if (Length)
        *Length = Size;
    return Found;
}

QString DecodeText(TEncoding Encoding, QByteArrayView Bytes) {
    switch (ByteRules(Encoding)) {
    case TEncoding::Utf8:
        return QString::fromUtf8(Bytes);
    case TEncoding::Utf16LE:
        // Stateless makes each call independent of the previous line's bytes.
        return QStringDecoder(QStringConverter::Utf16LE, QStringConverter::Flag::Stateless)
            .decode(Bytes);
    case TEncoding::Utf16BE:
        return QStringDecoder(QStringConverter::Utf16BE, QStringConverter::Flag::Stateless)
            .decode(Bytes);
    case TEncoding::System:
        return AnsiToDisplay(Bytes.toByteArray());
    default:
        break;
    }
    // Opening an ICU converter costs far more than a line: one per thread and encoding.
    thread_local std::optional<QStringDecoder> Decoder;
    thread_local TEncoding DecoderEncoding = TEncoding::Auto;
    const TEncoding Rules = ByteRules(Encoding);
    // Only a change of encoding on this thread opens a new converter.
    if (!Decoder || DecoderEncoding != Rules) {
        Decoder.emplace(ConverterName(Rules));
        DecoderEncoding = Rules;
    }
    // An invalid converter falls back to Latin-1, one character per byte, so no byte is lost.
    if (!Decoder->isValid())
        return QString::fromLatin1(Bytes);
    // Clears bytes held back by the previous call, which would otherwise join the start of this
    // line.
    Decoder->resetState();
    QString Text = Decoder->decode(Bytes);
    // ICU holds back a character cut at the end, waiting for the rest; a line end continues
    // no character, so feeding one turns the cut bytes into faults, which are then shown.
    QString Tail = Decoder->decode(QByteArrayView("\n"));
    // Example: a Shift_JIS line ending in a lone 82. The first decode holds the 82 back; the Tail
    // call turns it into a fault character followed by the fed "\n", and only the "\n" is chopped.
    if (Tail.endsWith(QLatin1Char('\n')))
        Tail.chop(1);
    Text += Tail;
    // ICU writes U+001A (SUB) for a byte that starts no character; U+FFFD as for UTF-8.
    if (Text.contains(QChar(0x1A)) && !Bytes.contains('\x1A'))
        Text.replace(QChar(0x1A), QChar::ReplacementCharacter);
    return Text;
}

QByteArray EncodeText(TEncoding Encoding, const QString& Text) {
    switch (ByteRules(Encoding)) {
    case TEncoding::Utf8:
        return Text.toUtf8();
    case TEncoding::Utf16LE:
        return QStringEncoder(QStringConverter::Utf16LE).encode(Text);
    case TEncoding::Utf16BE:
        return QStringEncoder(QStringConverter::Utf16BE).encode(Text);
    case TEncoding::System:
        return DisplayToAnsi(Text);
    default:
        break;
    }
    // Unlike DecodeText, this opens a new encoder on each call.
    QStringEncoder Encoder(ConverterName(ByteRules(Encoding)));
    return Encoder.isValid() ? QByteArray(Encoder.encode(Text)) : Text.toLatin1();
}

// Anything else, such as a single-byte system page, counts as one byte.
qsizetype CharLength(TEncoding Encoding, QByteArrayView S, qsizetype I) {
    switch (ByteRules(Encoding)) {
    case TEncoding::Utf8:
        return Utf8Length(S, I);
    case TEncoding::ShiftJis:
        return ShiftJisLength(S, I);
    case TEncoding::EucJp:
        return EucJpLength(S, I);
    case TEncoding::Utf16LE:
        return Utf16Length(S, I, false);
    case TEncoding::Utf16BE:
        return Utf16Length(S, I, true);
    default:
        break;
    }
    return 1;
}

qsizetype CharBoundaryBefore(TEncoding Encoding, QByteArrayView S, qsizetype Start,
                             qsizetype Limit) {
    // Walks whole characters from Start while they end at or before Limit. Example: Shift_JIS 41
    // 42 82 A0 with Start 0 and Limit 3: P goes 0, 1, 2, and the next step to 4 passes Limit, so
    // the result is 2.
    qsizetype P = Start;
    while (P < S.size()) {
        const qsizetype Next = P + CharLength(Encoding, S, P);
        if (Next > Limit)
            break;
        P = Next;
    }
    // When the first character already passes Limit, its end is returned so callers advance. Start
    // at the end of S returns Start.
    return P > Start || P >= S.size() ? P : Start + CharLength(Encoding, S, Start);
}

int EncodingPos(TEncoding Encoding, QByteArrayView Sub, QByteArrayView S) {
    if (Sub.isEmpty() || S.isEmpty())
        return 0;
    // Matches are found in increasing order, so CharStart only moves forward, and S is walked once
    // over all candidates.
    qsizetype CharStart = 0; // start of the character that holds the candidate, walked forward
    for (qsizetype From = 0;;) {
        const qsizetype Found = S.indexOf(Sub, From);
        if (Found < 0)
            return 0;
        while (CharStart + CharLength(Encoding, S, CharStart) <= Found)
            CharStart += CharLength(Encoding, S, CharStart);
        // A match starting inside a character is skipped. Example: searching A0 in Shift_JIS 41 82
        // A0: Found is 2, but CharStart stops at 1.
        if (CharStart == Found) {
            // The match must also end where a character ends.
            const qsizetype End = Found + Sub.size();
            qsizetype P = Found;
            while (P < End)
                P += CharLength(Encoding, S, P);
            // Example: searching 82 in 41 82 A0: P goes from 1 to 3, which is not End 2, so the
            // match is rejected.
            if (P == End)
                return static_cast<int>(Found + 1);
        }
        // Searching again from Found + 1, not from End, keeps overlapping candidates.
        From = Found + 1;
    }
}

QByteArray Iso2022JpToEucJp(QByteArrayView Bytes, TIso2022JpState* State) {
    // Ascii is 0, so the default Mode of TIso2022JpState starts in ASCII.
    enum { Ascii, Jis0208, Jis0212, Katakana };
    TIso2022JpState Local;
    TIso2022JpState& St = State ? *State : Local;
    QByteArray Joined;
    // Bytes held back by the previous call go first, so a cut escape or lead byte is completed by
    // this piece.
    if (!St.Pending.isEmpty()) {
        Joined = St.Pending + Bytes.toByteArray();
        St.Pending.clear();
    }
    const QByteArrayView In = Joined.isEmpty() ? Bytes : QByteArrayView(Joined);
    // No byte becomes more than two (a katakana byte gets its 8E), so twice the input suffices.
    QByteArray Out(In.size() * 2, Qt::Uninitialized);
    char* P = Out.data();
    // Cuts Out back to the bytes actually written.
    auto Finish = [&] {
        Out.truncate(P - Out.constData());
        return Out;
    };
    for (qsizetype I = 0; I < In.size();) {
        const unsigned char C = Byte(In, I);
        if (C == 0x1B) {
            // Escape sequences are 3 to 6 bytes; one cut at the end waits for the next piece.
            const QByteArrayView Rest = In.sliced(I);
            struct {
                const char* Sequence;
                int Mode;
            } const Escapes[] = {{"\x1B(B", Ascii},        {"\x1B(J", Ascii},
                                 {"\x1B(I", Katakana},     {"\x1B$@", Jis0208},
                                 {"\x1B$B", Jis0208},      {"\x1B$(D", Jis0212},
                                 {"\x1B&@\x1B$B", Jis0208}};
            bool Matched = false;
            // The sequences are tried in order. A tail shorter than a sequence and a prefix of it
            // waits in Pending, only when State is given; that tail is all that remains of In.
            for (const auto& Escape : Escapes) {
                const QByteArrayView Sequence(Escape.Sequence);
                if (Rest.startsWith(Sequence)) {
                    St.Mode = Escape.Mode;
                    I += Sequence.size();
                    Matched = true;
                    break;
                }
                if (State && Rest.size() < Sequence.size() && Sequence.startsWith(Rest)) {
                    St.Pending = Rest.toByteArray();
                    return Finish();
                }
            }
            // Without State, a cut escape lands here as well. Its ESC byte is copied, and the
            // following bytes are handled in the current mode.
            if (!Matched)
                *P++ = In[I++]; // an unknown escape is kept as it is
            continue;
        }
        if (C == 0x0E || C == 0x0F) { // SO / SI: half-width katakana in and out
            St.Mode = C == 0x0E ? Katakana : Ascii;
            ++I;
            continue;
        }
        // The CR or LF byte itself is then copied by the last branch, since it is not graphic.
        if (C == '\r' || C == '\n')
            St.Mode = Ascii;
        const bool Graphic = C >= 0x21 && C <= 0x7E;
        // Example: 31 in katakana mode becomes 8E B1; 21..5F map to A1..DF.
        if (St.Mode == Katakana && Graphic) {
            *P++ = '\x8E';
            *P++ = static_cast<char>(C | 0x80);
            ++I;
        } else if ((St.Mode == Jis0208 || St.Mode == Jis0212) && Graphic) {
            // A lead byte at the end waits for its partner in Pending. Without State, Next is 0,
            // and the byte is copied as it is.
            if (I + 1 >= In.size() && State) {
                St.Pending = QByteArray(1, static_cast<char>(C));
                return Finish();
            }
            const unsigned char Next = I + 1 < In.size() ? Byte(In, I + 1) : 0;
            if (Next < 0x21 || Next > 0x7E) { // half a character: kept as it is
                *P++ = static_cast<char>(C);
                ++I;
                continue;
            }
            // Example: after ESC $ B, the bytes 30 21 become B0 A1. After ESC $ ( D, 8F comes
            // first, giving three bytes.
            if (St.Mode == Jis0212)
                *P++ = '\x8F';
            *P++ = static_cast<char>(C | 0x80);
            *P++ = static_cast<char>(Next | 0x80);
            I += 2;
        } else {
            *P++ = static_cast<char>(C);
            ++I;
        }
    }
    return Finish();
}

} // namespace platform
