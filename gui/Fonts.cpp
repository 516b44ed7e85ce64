// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/Fonts.h"

#include <QHash>

namespace platform {

namespace {

// The stand-ins of every design face the windows name. IPAGothic and IPAPGothic are
// metric-compatible with "ＭＳ ゴシック" and "ＭＳ Ｐゴシック" (each listed under its English and
// its Japanese name); the proportional Japanese faces fall back on each other before a generic
// family.
const QHash<QString, QStringList>& StandIns() {
    static const QHash<QString, QStringList> Table{
        {QStringLiteral("ＭＳ ゴシック"),
         {QStringLiteral("MS Gothic"), QStringLiteral("IPAGothic"), QStringLiteral("IPAゴシック"),
          QStringLiteral("Monospace")}},
        {QStringLiteral("ＭＳ Ｐゴシック"),
         {QStringLiteral("MS PGothic"), QStringLiteral("IPAPGothic"),
          QStringLiteral("IPAPゴシック"), QStringLiteral("IPAGothic"),
          QStringLiteral("Sans Serif")}},
        {QStringLiteral("MS UI Gothic"),
         {QStringLiteral("IPAPGothic"), QStringLiteral("IPAPゴシック"), QStringLiteral("IPAGothic"),
          QStringLiteral("Sans Serif")}},
        // The window's own face, which Japanese systems draw in their user-interface face.
        {QStringLiteral("Default"),
         {QStringLiteral("MS UI Gothic"), QStringLiteral("IPAPGothic"),
          QStringLiteral("IPAPゴシック"), QStringLiteral("IPAGothic"),
          QStringLiteral("Sans Serif")}},
        // Latin text in dialogs, drawn like the user-interface face as on a Japanese system.
        {QStringLiteral("MS Sans Serif"),
         {QStringLiteral("IPAPGothic"), QStringLiteral("IPAPゴシック"),
          QStringLiteral("Sans Serif")}},
        {QStringLiteral("Arial"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Sans Serif")}},
        {QStringLiteral("Century"),
         {QStringLiteral("C059"), QStringLiteral("DejaVu Serif"), QStringLiteral("Serif")}},
    };
    return Table;
}

} // namespace

QStringList DesignFamilies(const QString& Face) {
    return QStringList{Face} + StandIns().value(Face, QStringList{QStringLiteral("Sans Serif")});
}

QFont DesignFont(const QString& Face, int PixelHeight) {
    QFont Font;
    Font.setFamilies(DesignFamilies(Face));
    Font.setPixelSize(PixelHeight);
    return Font;
}

} // namespace platform
