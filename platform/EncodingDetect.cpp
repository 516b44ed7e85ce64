// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/EncodingDetect.h"

#include <utility>

namespace platform {

// Shift_JIS and EUC-JP encode the same character set (JIS X 0208 rows 1..94, plus half-width
// katakana and the Windows extension rows), so the detector reads the sample both ways and
// prices every character it gets by how common its kind is in Japanese text: hiragana, common
// punctuation and level-1 kanji are cheap; Greek, level-2 kanji and extension rows dearer;
// unassigned and user-defined codes dear; a byte that makes no character dearest. The cheaper
// reading wins. A short line decides well because a real text's bytes are nearly always
// invalid in the other encoding (CP932 hiragana 82 9F..F1 has a lead byte EUC-JP lacks), and
// where they are not (EUC-JP read as CP932 gives half-width katakana two for each character),
// the reading with twice the characters costs about twice as much. Half-width katakana are
// priced with the kana before them: a voiced-sound mark, long-vowel mark or small kana after a
// kana is cheap, as in real words (ﾃﾞｰﾀ, ﾌｧｲﾙ), so those beat the kanji that the same bytes make
// in EUC-JP. UTF-8 is read the same way, so a UTF-8 log with a stray broken byte stays UTF-8.

namespace {

// Prices, roughly minus the log of a character's probability in Japanese log text.
constexpr int InvalidCost = 30; // a byte that makes no character: worse than any two characters
constexpr int UnassignedCost = 14;
constexpr int UserDefinedCost = 13;
constexpr int CutCost = 8; // a character cut at the end of the sample: neither proof nor fault

unsigned char Byte(QByteArrayView S, qsizetype I) {
    return static_cast<unsigned char>(S[I]);
}

// Price of the JIS X 0208 character at Row and Cell (1-based), rows 85..94 being the
// extension rows of the Windows tables.
int JisCost(int Row, int Cell) {
    auto In = [Cell](int From, int To) { return Cell >= From && Cell <= To; };
    switch (Row) {
    case 1: // punctuation and common symbols
        return 4;
    case 2:
        return In(1, 14) || In(26, 33) || In(42, 48) || In(60, 74) || In(82, 89) || Cell == 94
                   ? 7
                   : UnassignedCost;
    case 3: // full-width digits and Latin letters
        return In(16, 25) || In(33, 58) || In(65, 90) ? 6 : UnassignedCost;
    case 4: // hiragana
        return In(1, 83) ? 3 : UnassignedCost;
    case 5: // katakana
        return In(1, 86) ? 4 : UnassignedCost;
    case 6: // Greek
        return In(1, 24) || In(33, 56) ? 9 : UnassignedCost;
    case 7: // Cyrillic
        return In(1, 33) || In(49, 81) ? 10 : UnassignedCost;
    case 8: // box drawing
        return In(1, 32) ? 9 : UnassignedCost;
    case 13: // NEC special characters: circled digits, Roman numerals, units
        return 9;
    default:
        break;
    }
    if (Row >= 16 && Row <= 47) // level-1 kanji
        return Row < 47 || Cell <= 51 ? 5 : UnassignedCost;
    if (Row >= 48 && Row <= 84) // level-2 kanji
        return Row < 84 || Cell <= 6 ? 8 : UnassignedCost;
    if (Row >= 89 && Row <= 92) // NEC-selected IBM extensions
        return 10;
    if (Row >= 85)
        return UserDefinedCost;
    return UnassignedCost; // rows 9..12, 14, 15
}

// A half-width kana or a voiced-sound mark, after which ｰ and small kana are at home.
bool IsHalfWidthKana(int C) {
    return C >= 0xA6 && C <= 0xDF;
}

// Price of half-width katakana C after Previous (the previous half-width katakana, or 0). The
// voiced-sound marks, the long-vowel mark and the small kana follow a kana in real words.
int HalfWidthCost(int C, int Previous) {
    const bool AfterKana = IsHalfWidthKana(Previous);
    if (C <= 0xA5) // ｡｢｣､･
        return 7;
    if (C >= 0xA7 && C <= 0xAF) // small kana
        return AfterKana ? 2 : 10;
    if (C == 0xB0) // ｰ
        return AfterKana ? 1 : 10;
    if (C == 0xDE) // ﾞ after ｳ, ｶ..ﾄ, ﾊ..ﾎ
        return Previous == 0xB3 || (Previous >= 0xB6 && Previous <= 0xC4) ||
                       (Previous >= 0xCA && Previous <= 0xCE)
                   ? 0
                   : 10;
    if (C == 0xDF) // ﾟ after ﾊ..ﾎ
        return Previous >= 0xCA && Previous <= 0xCE ? 0 : 10;
    return 4;
}

struct TReading {
    long long Cost = 0;
    qsizetype Invalid = 0; // bytes that made no character
    bool Cut = false;      // the sample ends inside a character
    bool Wide = false;     // UTF-8: holds a character of three or four bytes

    void Bad() {
        Cost += InvalidCost;
        ++Invalid;
    }
};

TReading ReadShiftJis(QByteArrayView S) {
    TReading R;
    int Previous = 0;
    for (qsizetype I = 0; I < S.size();) {
        const int C = Byte(S, I);
        int Kana = 0;
        if (C < 0x80) {
            ++I;
        } else if (C >= 0xA1 && C <= 0xDF) {
            R.Cost += HalfWidthCost(C, Previous);
            Kana = C;
            ++I;
        } else if (((C >= 0x81 && C <= 0x9F) || (C >= 0xE0 && C <= 0xFC)) && I + 1 < S.size() &&
                   ((Byte(S, I + 1) >= 0x40 && Byte(S, I + 1) <= 0x7E) ||
                    (Byte(S, I + 1) >= 0x80 && Byte(S, I + 1) <= 0xFC))) {
            const int T = Byte(S, I + 1);
            if (C >= 0xF0) {
                // F0..F9 user-defined; FA..FC IBM extensions (to FC 4B).
                R.Cost += C <= 0xF9 ? UserDefinedCost : C < 0xFC || T <= 0x4B ? 10 : UnassignedCost;
            } else {
                const int Base = (C <= 0x9F ? C - 0x81 : C - 0xC1) * 2;
                if (T <= 0x9E)
                    R.Cost += JisCost(Base + 1, T - 0x40 + 1 - (T > 0x7F ? 1 : 0));
                else
                    R.Cost += JisCost(Base + 2, T - 0x9F + 1);
            }
            I += 2;
        } else if (((C >= 0x81 && C <= 0x9F) || (C >= 0xE0 && C <= 0xFC)) && I + 1 == S.size()) {
            R.Cost += CutCost * (S.size() - I);
            R.Cut = true;
            break;
        } else {
            R.Bad();
            ++I;
        }
        Previous = Kana;
    }
    return R;
}

bool IsEucByte(int C) {
    return C >= 0xA1 && C <= 0xFE;
}

TReading ReadEucJp(QByteArrayView S) {
    TReading R;
    int Previous = 0;
    for (qsizetype I = 0; I < S.size();) {
        const int C = Byte(S, I);
        const qsizetype Rest = S.size() - I - 1;
        int Kana = 0;
        if (C < 0x80) {
            ++I;
        } else if (C == 0x8E && Rest >= 1 && Byte(S, I + 1) >= 0xA1 && Byte(S, I + 1) <= 0xDF) {
            Kana = Byte(S, I + 1);
            R.Cost += HalfWidthCost(Kana, Previous);
            I += 2;
        } else if (C == 0x8F && Rest >= 2 && IsEucByte(Byte(S, I + 1)) &&
                   IsEucByte(Byte(S, I + 2))) {
            R.Cost += 11; // JIS X 0212, rare in practice
            I += 3;
        } else if (IsEucByte(C) && Rest >= 1 && IsEucByte(Byte(S, I + 1))) {
            R.Cost += JisCost(C - 0xA0, Byte(S, I + 1) - 0xA0);
            I += 2;
        } else if ((C == 0x8E || C == 0x8F || IsEucByte(C)) && Rest < (C == 0x8F ? 2 : 1)) {
            R.Cost += CutCost * (S.size() - I);
            R.Cut = true;
            break;
        } else {
            R.Bad();
            ++I;
        }
        Previous = Kana;
    }
    return R;
}

// Length of the well-formed UTF-8 character at I and its code point, or 0 when none starts
// there; *Cut is set when the bytes end inside a character that was well-formed so far.
int Utf8Char(QByteArrayView S, qsizetype I, char32_t* Code, bool* Cut) {
    const int C = Byte(S, I);
    *Cut = false;
    int Length = 0;
    char32_t Value = 0;
    char32_t Min = 0;
    if (C >= 0xC2 && C <= 0xDF) {
        Length = 2;
        Value = C & 0x1F;
        Min = 0x80;
    } else if (C >= 0xE0 && C <= 0xEF) {
        Length = 3;
        Value = C & 0x0F;
        Min = 0x800;
    } else if (C >= 0xF0 && C <= 0xF4) {
        Length = 4;
        Value = C & 0x07;
        Min = 0x10000;
    } else {
        return 0;
    }
    for (int K = 1; K < Length; ++K) {
        if (I + K >= S.size()) {
            *Cut = true;
            return 0;
        }
        const int Next = Byte(S, I + K);
        if ((Next & 0xC0) != 0x80)
            return 0;
        Value = Value << 6 | (Next & 0x3F);
    }
    if (Value < Min || Value > 0x10FFFF || (Value >= 0xD800 && Value <= 0xDFFF))
        return 0;
    *Code = Value;
    return Length;
}

int Utf8Cost(char32_t Code) {
    if (Code >= 0x3040 && Code <= 0x30FF) // kana
        return 3;
    if ((Code >= 0x3000 && Code <= 0x303F) || (Code >= 0xFF00 && Code <= 0xFFEF))
        return 4;                         // Japanese punctuation, full- and half-width forms
    if (Code >= 0x4E00 && Code <= 0x9FFF) // CJK ideographs
        return 5;
    if (Code < 0x100) // Latin-1: accented letters, degree, plus-minus, micro
        return 5;
    return Code < 0x800 ? 8 : Code < 0x10000 ? 9 : 10;
}

TReading ReadUtf8(QByteArrayView S) {
    TReading R;
    qsizetype I = 0;
    while (I < S.size()) {
        if (Byte(S, I) < 0x80) {
            ++I;
            continue;
        }
        char32_t Code = 0;
        bool Cut = false;
        const int Length = Utf8Char(S, I, &Code, &Cut);
        if (Cut) {
            R.Cost += CutCost * (S.size() - I);
            R.Cut = true;
            break;
        }
        if (Length == 0) {
            R.Bad();
            ++I;
        } else {
            R.Cost += Utf8Cost(Code);
            R.Wide = R.Wide || Length > 2;
            I += Length;
        }
    }
    return R;
}

bool HasIso2022JpEscape(QByteArrayView S) {
    for (qsizetype I = S.indexOf('\x1B'); I >= 0; I = S.indexOf('\x1B', I + 1)) {
        const QByteArrayView Rest = S.sliced(I);
        if (Rest.startsWith("\x1B$B") || Rest.startsWith("\x1B$@") || Rest.startsWith("\x1B(I") ||
            Rest.startsWith("\x1B$(D") || Rest.startsWith("\x1B(J"))
            return true;
    }
    return false;
}

} // namespace

bool IsValidUtf8(QByteArrayView Sample) {
    const TReading Reading = ReadUtf8(Sample);
    return Reading.Invalid == 0 && !Reading.Cut;
}

TEncoding DetectEncoding(QByteArrayView Sample, bool* Certain) {
    bool Sure = true;
    const TEncoding Answer = [&] {
        const TEncoding Marked = BomEncoding(Sample);
        if (Marked != TEncoding::Auto)
            return Marked;
        qsizetype High = 0;
        for (const char C : Sample)
            if (static_cast<unsigned char>(C) >= 0x80)
                ++High;
        if (High == 0) {
            if (HasIso2022JpEscape(Sample))
                return TEncoding::Iso2022Jp;
            Sure = false;
            return TEncoding::Auto;
        }
        const TReading Utf8 = ReadUtf8(Sample);
        const bool ValidUtf8 = Utf8.Invalid == 0 && !Utf8.Cut;
        if (ValidUtf8 && Utf8.Wide)
            return TEncoding::Utf8;

        // The cheapest reading wins; on equal prices the earlier in this list, Shift_JIS being
        // the more common of the two for Japanese logs.
        const std::pair<TEncoding, TReading> Readings[] = {
            {TEncoding::ShiftJis, ReadShiftJis(Sample)},
            {TEncoding::EucJp, ReadEucJp(Sample)},
            {TEncoding::Utf8, Utf8}};
        const auto* Best = &Readings[0];
        for (const auto& Reading : Readings)
            if (Reading.second.Cost < Best->second.Cost)
                Best = &Reading;
        if (ValidUtf8) {
            // Valid UTF-8 of two-byte characters only (Latin, Greek, Cyrillic) stays UTF-8
            // unless a faultless Japanese reading is far likelier: two kanji in EUC-JP are
            // also two Latin letters in UTF-8.
            if (Best->second.Invalid > 0 || Best->second.Cost * 3 >= Utf8.Cost * 2) {
                Sure = Best->first == TEncoding::Utf8 || Best->second.Invalid > 0;
                return TEncoding::Utf8;
            }
            Sure = false;
            return Best->first;
        }
        // Text has few faults; binary bytes or another code page have many in every reading.
        if (Best->second.Invalid * 8 > High)
            return TEncoding::System;
        // A runner-up as valid and at most twice as dear leaves the answer open: a short word
        // of half-width katakana reads nearly as well as level-1 kanji in EUC-JP, and back.
        for (const auto& Reading : Readings)
            if (&Reading != Best && Reading.second.Invalid <= Best->second.Invalid &&
                Reading.second.Cost <= Best->second.Cost * 2)
                Sure = false;
        return Best->first;
    }();
    if (Certain)
        *Certain = Sure;
    return Answer;
}

} // namespace platform
