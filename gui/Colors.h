#pragma once

// Conversions between the program's colour values (0x00BBGGRR, or 0x80000000 plus a system
// colour index) and Qt colours.

#include "platform/SysUtils.h"

#include <QColor>

// The colour that Value stands for; a system colour is taken from the application's palette.
QColor ColorToQColor(TColor Value);
// The RGB colour value of Color (always a plain RGB value, never a system colour).
TColor QColorToColor(const QColor& Color);
