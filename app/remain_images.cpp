// The sixteen tool bar images and the window icon, from the program's resources.

#include "app/remain.h"

void TMainForm::LoadImages() {
    // The resources live in the static core library: make sure they are registered.
    Q_INIT_RESOURCE(vantrel);
    ToolbarImages.clear();
    for (int I = 0; I < 16; ++I)
        ToolbarImages << QIcon(
            QStringLiteral(":/images/toolbar_%1.png").arg(I, 2, 10, QLatin1Char('0')));
    setWindowIcon(QIcon(QStringLiteral(":/images/vantrel.png")));
}
