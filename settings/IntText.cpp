// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IntText.h"

bool TryStrToInt(const QByteArray& Text, std::int32_t& Value) {
    qsizetype i = 0;
    const qsizetype n = Text.size();
    // Only spaces are skipped, not tabs. Trailing blanks fail, since every later character must be
    // a digit.
    while (i < n && Text[i] == ' ')
        ++i;
    bool Negative = false;
    if (i < n && (Text[i] == '-' || Text[i] == '+'))
        Negative = Text[i++] == '-';

    int Base = 10;
    if (i < n && (Text[i] == '$' || Text[i] == 'x' || Text[i] == 'X')) {
        Base = 16;
        ++i;
    } else if (i + 1 < n && Text[i] == '0' && (Text[i + 1] == 'x' || Text[i + 1] == 'X')) {
        Base = 16;
        i += 2;
    }
    // A sign or prefix with no digits after it, such as '-' or '$', is not a number.
    if (i >= n)
        return false;

    // Accumulate in 64 bits and stop as soon as the value cannot fit any more.
    const std::uint64_t Limit =
        Base == 16 ? 0xFFFFFFFFull : (Negative ? 0x80000000ull : 0x7FFFFFFFull);
    std::uint64_t Acc = 0;
    for (; i < n; ++i) {
        const char C = Text[i];
        int Digit;
        if (C >= '0' && C <= '9')
            Digit = C - '0';
        else if (Base == 16 && C >= 'a' && C <= 'f')
            Digit = C - 'a' + 10;
        else if (Base == 16 && C >= 'A' && C <= 'F')
            Digit = C - 'A' + 10;
        else
            return false;
        Acc = Acc * Base + Digit;
        // The check after each digit keeps Acc at most 0xFFFFFFFF before the next multiply, so 64
        // bits never overflow; '2147483648' fails but '-2147483648' fits.
        if (Acc > Limit)
            return false;
    }
    // Negation wraps in unsigned arithmetic and the low 32 bits are kept: '-1' gives 0xFFFFFFFF,
    // which is -1, and '-$FFFFFFFF' gives 1.
    const auto Bits = static_cast<std::uint32_t>(Negative ? 0 - Acc : Acc);
    Value = static_cast<std::int32_t>(Bits);
    return true;
}

std::int32_t StrToIntDef(const QByteArray& Text, std::int32_t Default) {
    std::int32_t Value = 0;
    return TryStrToInt(Text, Value) ? Value : Default;
}
