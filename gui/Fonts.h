// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Fonts named by their design face. Each design face the windows name has one list of stand-ins
// (the IPA fonts for the Japanese faces, then a generic family), so the same face looks the
// same in every window, a machine with the design face uses it, and Japanese text never shows
// as boxes.

#include <QFont>
#include <QStringList>

namespace platform {

// The families tried for the design face Face, in order: the face itself, then its stand-ins.
// A face without stand-ins of its own falls back to the generic sans-serif family.
QStringList DesignFamilies(const QString& Face);

// A font of PixelHeight pixels in the design face Face, or in the first of its stand-ins that
// is installed.
QFont DesignFont(const QString& Face, int PixelHeight);

} // namespace platform
