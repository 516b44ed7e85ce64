// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Conversions between the program's colour values (0x00BBGGRR, or 0x80000000 plus a system
// colour index) and Qt colours.

#include "platform/SysUtils.h"

#include <QColor>

// The colour that Value stands for; a system colour is taken from the application's palette.
QColor ColorToQColor(TColor Value);
// The RGB colour value of Color (always a plain RGB value, never a system colour).
TColor QColorToColor(const QColor& Color);

// The contrast ratio of two colours by their relative luminance, from 1 (the same) to 21
// (black and white).
double ContrastRatio(const QColor& A, const QColor& B);
// True when text in Text can be read on Background: the two differ in relative luminance by a
// contrast ratio of at least 3 to 1 (the least the accessibility guidelines allow for any text).
bool IsReadable(const QColor& Text, const QColor& Background);
// Color made lighter or darker (towards whichever of white and black reads better on
// Background), its hue and saturation kept, until it stands out from Background at Least to 1.
QColor StandingOut(QColor Color, const QColor& Background, double Least);
// Black or white, whichever reads better on Background.
QColor ReadableTextOn(const QColor& Background);
