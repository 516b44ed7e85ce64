// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Whole numbers written as text, as the settings file and the interval box accept them:
// leading blanks, one sign, and a "$", "x", "X", "0x" or "0X" prefix for hexadecimal.

#include <QByteArray>
#include <cstdint>

// Converts Text to a 32-bit signed integer; false when it is empty or not a whole number.
// Decimal values must fit the 32-bit range; hexadecimal ones may use all 32 bits
// ("$FFFFFFFF" is -1), as colours are written that way.
bool TryStrToInt(const QByteArray& Text, std::int32_t& Value);

// Text converted as above, or Default when it is not a whole number.
std::int32_t StrToIntDef(const QByteArray& Text, std::int32_t Default);
