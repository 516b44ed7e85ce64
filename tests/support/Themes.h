// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Themes for tests of colours: the application's palette with a background and text colour of
// the test's choosing, put back as it was at the end of the scope.

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace testsupport {

// The application's palette as it is, with Base (the background of text) and Text replaced.
inline QPalette ThemeOf(const QColor& Base, const QColor& Text) {
    QPalette Theme = QApplication::palette();
    Theme.setColor(QPalette::Base, Base);
    Theme.setColor(QPalette::Text, Text);
    return Theme;
}

// While it lives, tests may change the application's palette; its end puts the old one back.
class TPaletteGuard {
public:
    TPaletteGuard() : FOriginal(QApplication::palette()) {}
    ~TPaletteGuard() { QApplication::setPalette(FOriginal); }
    TPaletteGuard(const TPaletteGuard&) = delete;
    TPaletteGuard& operator=(const TPaletteGuard&) = delete;

private:
    QPalette FOriginal;
};

} // namespace testsupport
