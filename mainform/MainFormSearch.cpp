// SPDX-License-Identifier: GPL-3.0-or-later
// The search commands of the main window: they hand over to the find dialog.

#include "dialogs/FindDialog.h"
#include "mainform/MainForm.h"

void TMainForm::SearchFindExecute(QObject* /*Sender*/) {
    dlgFind->ShowFor(FActiveEditor);
}

void TMainForm::SearchFindNextExecute(QObject* /*Sender*/) {
    dlgFind->FindNext();
}

void TMainForm::SearchFindPrevExecute(QObject* /*Sender*/) {
    dlgFind->FindPrev();
}
