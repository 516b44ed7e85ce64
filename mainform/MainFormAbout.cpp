// SPDX-License-Identifier: GPL-3.0-or-later
// The Help menu's about box: a new box for every opening, so its figures are fresh.

#include "mainform/MainForm.h"

#include "dialogs/AboutBox.h"

void TMainForm::HelpAbout(QObject*) {
    TAboutBox Box(this);
    Box.ShowModal();
}
