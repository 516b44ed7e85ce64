// SPDX-License-Identifier: GPL-3.0-or-later
// Stands first on the include path of the engine's targets in place of Qt's own header, which
// every Qt Widgets header includes: the engine (platform/, tail/, the settings file classes)
// builds on Qt Core alone, so code that needs this header belongs in gui/, pane/ or above.
#error "Qt Widgets header included in the engine, which builds on Qt Core alone"
