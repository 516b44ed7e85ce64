// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Images drawn for the palette in use, so that the tool bar's and the menus' images stand out
// on light and dark themes alike. The drawings are made with black ink for light buttons; in
// a palette their ink takes the button text colour, and every pixel of an image's outline (an
// opaque pixel beside a transparent one or the edge) that would not stand out from the
// button colour at 3 to 1 is made lighter or darker, keeping its hue, until it does. A
// disabled image is the same in grey at 60 % strength.

#include <QIcon>
#include <QImage>
#include <QPalette>

// Source drawn for Palette in Mode (Disabled: faded; every other mode: as enabled).
QImage ThemedImage(const QImage& Source, const QPalette& Palette, QIcon::Mode Mode);

// An icon that shows Source's drawings as ThemedImage draws them for the application's
// palette at the moment they are painted: a change of palette (a theme switched while the
// program runs) shows at the next paint, with nothing to rebuild.
QIcon ThemedIcon(const QIcon& Source);
