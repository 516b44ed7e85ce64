// SPDX-License-Identifier: GPL-3.0-or-later
// The sixteen tool bar images and the window icon, from the program's resources.

#include "gui/ThemedIcon.h"
#include "mainform/MainForm.h"

namespace {

// A tool bar image with its double-resolution drawing ("@2x", loaded with a pixel ratio of 2).
// Qt looks for an "@2x" file by itself only when a screen is already scaled at load time;
// adding it here keeps the image sharp on a screen that is scaled or plugged in later.
QIcon ToolbarImage(int Index) {
    const QString Name = QStringLiteral(":/images/toolbar_%1").arg(Index, 2, 10, QLatin1Char('0'));
    QIcon Image;
    Image.addPixmap(QPixmap(Name + QStringLiteral(".png")));
    Image.addPixmap(QPixmap(Name + QStringLiteral("@2x.png")));
    // Drawn for the palette in use whenever it is painted.
    return ThemedIcon(Image);
}

// The program's icon at every size the icon theme is given, so that the window manager, the
// task switcher and the about box each find a drawing of the size they show.
QIcon ProgramIcon() {
    QIcon Icon;
    for (const int Size : {16, 32, 48, 64, 128, 256})
        Icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/vantrel.png").arg(Size));
    return Icon;
}

} // namespace

void TMainForm::LoadImages() {
    // The resources live in the static core library: make sure they are registered.
    Q_INIT_RESOURCE(vantrel);
    ToolbarImages.clear();
    for (int I = 0; I < 16; ++I)
        ToolbarImages << ToolbarImage(I);
    setWindowIcon(ProgramIcon());
}
