// Edit and view commands: undo and clipboard on the active pane, font, word wrap, background
// colour, always on top, and the lower pane following its newest line.

#include "app/remain.h"

void TMainForm::EditUndo(QObject* /*Sender*/) {
    FActiveEditor->undo();
}

void TMainForm::EditCut(QObject* /*Sender*/) {
    FActiveEditor->cut();
}

void TMainForm::EditCopy(QObject* /*Sender*/) {
    FActiveEditor->copy();
}

void TMainForm::EditPaste(QObject* /*Sender*/) {
    FActiveEditor->paste();
}

void TMainForm::SelectFont(QObject* /*Sender*/) {}

void TMainForm::miWordWarpClick(QObject* /*Sender*/) {}

void TMainForm::miEditBGClick(QObject* /*Sender*/) {}

void TMainForm::miTopMostClick(QObject* /*Sender*/) {}

void TMainForm::SetTopMost(QWidget* /*Window*/, bool /*TopMost*/) {}

void TMainForm::SubEditorChange(QObject* /*Sender*/) {}

void TMainForm::ScrollToEnd(TRichEdit* /*Pane*/) {}
