#include "gui/Colors.h"

#include <QGuiApplication>
#include <QPalette>

namespace {

// System colour indexes the program's values can hold, with the palette role closest to each.
QPalette::ColorRole RoleOfSystemColor(int Index) {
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

} // namespace

QColor ColorToQColor(TColor Value) {
    const auto Bits = static_cast<std::uint32_t>(Value);
    if (Bits & 0x80000000u)
        return QGuiApplication::palette().color(RoleOfSystemColor(int(Bits & 0xFF)));
    return QColor(int(Bits & 0xFF), int((Bits >> 8) & 0xFF), int((Bits >> 16) & 0xFF));
}

TColor QColorToColor(const QColor& Color) {
    const QColor Rgb = Color.toRgb();
    return TColor(Rgb.red() | (Rgb.green() << 8) | (Rgb.blue() << 16));
}
