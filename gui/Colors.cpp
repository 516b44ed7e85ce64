// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/Colors.h"

#include <QGuiApplication>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace {

// System colour indexes the program's values can hold, with the palette role closest to each.
QPalette::ColorRole RoleOfSystemColor(int Index) {
    // Index is the low byte of a system colour value. For example, 0x80000005 gives index 5, which
    // maps to the palette's Base colour.
    switch (Index) {
    case 5:
        return QPalette::Base; // window background
    case 9:
        return QPalette::WindowText; // caption text
    case 13:
        return QPalette::Highlight; // selection
    case 14:
        return QPalette::HighlightedText; // selected text
    case 15:
        return QPalette::Button; // button face
    case 18:
        return QPalette::ButtonText; // button text
    default:
        return QPalette::Text; // window text (8) and anything unknown
    }
}

// Relative luminance of an sRGB colour, 0 for black to 1 for white.
double Luminance(const QColor& Color) {
    // This undoes the sRGB gamma of one channel given from 0 to 1. For example, a channel of 0.5
    // becomes ((0.5+0.055)/1.055)^2.4 ≈ 0.214.
    auto Linear = [](double Channel) {
        return Channel <= 0.04045 ? Channel / 12.92 : std::pow((Channel + 0.055) / 1.055, 2.4);
    };
    const QColor Rgb = Color.toRgb();
    // The three weights sum to 1, so white gives exactly 1 and black gives 0.
    return 0.2126 * Linear(Rgb.redF()) + 0.7152 * Linear(Rgb.greenF()) +
           0.0722 * Linear(Rgb.blueF());
}

} // namespace

double ContrastRatio(const QColor& A, const QColor& B) {
    const double La = Luminance(A);
    const double Lb = Luminance(B);
    // The 0.05 added to both sides keeps the ratio finite for black: black against white is
    // 1.05/0.05 = 21, and equal colours give 1. The order of the arguments does not matter.
    return (std::max(La, Lb) + 0.05) / (std::min(La, Lb) + 0.05);
}

QColor ColorToQColor(TColor Value) {
    // The high bit marks a system colour, and only its low byte is read as the index. For a plain
    // value the bytes are red, green and blue from the low end: 0x000000FF is pure red.
    const auto Bits = static_cast<std::uint32_t>(Value);
    if (Bits & 0x80000000u)
        return QGuiApplication::palette().color(RoleOfSystemColor(int(Bits & 0xFF)));
    return QColor(int(Bits & 0xFF), int((Bits >> 8) & 0xFF), int((Bits >> 16) & 0xFF));
}

TColor QColorToColor(const QColor& Color) {
    const QColor Rgb = Color.toRgb();
    // Alpha is dropped and the high bit is never set, so the result is always a plain RGB value.
    // For example, red (255, 0, 0) becomes 0x0000FF.
    return TColor(Rgb.red() | (Rgb.green() << 8) | (Rgb.blue() << 16));
}

bool IsReadable(const QColor& Text, const QColor& Background) {
    return ContrastRatio(Text, Background) >= 3.0;
}

QColor StandingOut(QColor Color, const QColor& Background, double Least) {
    // The direction is lighter when white reads better on Background, and darker otherwise.
    const bool Lighter = ReadableTextOn(Background) == QColor(255, 255, 255);
    float Hue = 0, Saturation = 0, Lightness = 0, Alpha = 0;
    Color.getHslF(&Hue, &Saturation, &Lightness, &Alpha);
    // Lightness moves in steps of 0.02, so there are at most about 50 steps. A colour that already
    // reaches Least is returned unchanged. When Least cannot be reached, the loop stops at
    // lightness 1 (white) or 0 (black).
    while (ContrastRatio(Color, Background) < Least && (Lighter ? Lightness < 1 : Lightness > 0)) {
        Lightness = std::clamp(Lightness + (Lighter ? 0.02f : -0.02f), 0.0f, 1.0f);
        Color = QColor::fromHslF(Hue, Saturation, Lightness, Alpha);
    }
    return Color;
}

QColor ReadableTextOn(const QColor& Background) {
    const QColor Black(0, 0, 0);
    const QColor White(255, 255, 255);
    // On a tie, black is chosen.
    return ContrastRatio(Black, Background) >= ContrastRatio(White, Background) ? Black : White;
}
