#pragma once

// Fonts named by their design face: the layout's face first, then the stand-ins installed
// here (the IPA fonts and generic families), so Japanese text never shows as boxes.

#include <QFont>
#include <QStringList>

namespace platform {

// A font of PixelHeight pixels that tries Families in order.
QFont DesignFont(const QStringList& Families, int PixelHeight);

} // namespace platform
