#include "gui/Fonts.h"

namespace platform {

QFont DesignFont(const QStringList& Families, int PixelHeight) {
    QFont Font;
    Font.setFamilies(Families);
    Font.setPixelSize(PixelHeight);
    return Font;
}

} // namespace platform
