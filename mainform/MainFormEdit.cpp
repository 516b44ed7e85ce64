// SPDX-License-Identifier: GPL-3.0-or-later
// Edit and view commands: undo and the clipboard on the active pane or the find dialog's
// field, the font dialog, word wrap, background colour, always on top, and the lower pane
// following its newest line.

#include "mainform/MainForm.h"

#include "dialogs/FindDialog.h"
#include "dialogs/FontDialog.h"
#include "gui/Colors.h"
#include "gui/DialogHooks.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QWindow>

namespace {

// The find dialog's current field while the dialog is shown; the edit commands act on it then.
QComboBox* VisibleFindField(const TdlgFind* Dialog) {
    if (Dialog->isVisible())
        return Dialog->CurrentField();
    return nullptr;
}

} // namespace

void TMainForm::EditUndo(QObject*) {
    if (QComboBox* Field = VisibleFindField(dlgFind)) {
        if (QLineEdit* Edit = Field->lineEdit())
            Edit->undo();
        return;
    }
    FActiveEditor->Undo();
}

void TMainForm::EditCut(QObject*) {
    if (QComboBox* Field = VisibleFindField(dlgFind)) {
        // The field goes whole to the clipboard, as long as some of it is selected.
        QLineEdit* Edit = Field->lineEdit();
        if (Edit && Edit->selectedText().length() > 0) {
            QApplication::clipboard()->setText(Field->currentText());
            Field->setEditText(QString());
        }
        return;
    }
    FActiveEditor->cut();
}

void TMainForm::EditCopy(QObject*) {
    if (QComboBox* Field = VisibleFindField(dlgFind)) {
        QApplication::clipboard()->setText(Field->currentText());
        return;
    }
    FActiveEditor->copy();
}

void TMainForm::EditPaste(QObject*) {
    if (QComboBox* Field = VisibleFindField(dlgFind)) {
        Field->setEditText(QApplication::clipboard()->text());
        return;
    }
    FActiveEditor->paste();
}

void TMainForm::SelectFont(QObject* Sender) {
    const TTextAttributes Selection = MainEditor->SelAttributes();
    QFont Initial = Selection.Font();
    // The dialog lists installed families only. A face this machine lacks (a design face
    // such as "ＭＳ ゴシック") is offered as the family that draws it, so the dialog shows the
    // text's real look instead of falling back to some unrelated default.
    if (!QFontDatabase::families().contains(Selection.Name()))
        Initial.setFamilies({QFontInfo(Initial).family()});
    FontDialog1->SetFont(Initial);
    FontDialog1->SetColor(Selection.Color());
    if (FontDialog1->Execute()) {
        TTextAttributes Target = FormattingTarget();
        Target.Assign(FontDialog1->Font(), FontDialog1->Color());
        if (Target.Target() == TTextAttributes::TTarget::Default) {
            ShareDefaultLook();
            PublishEditorLook();
        }
    }
    SelectionChange(Sender);
    MainEditor->setFocus();
}

void TMainForm::miWordWarpClick(QObject*) {
    // Each pane keeps its text, formats and default text: the face and colour the user chose
    // (and the settings file keeps) stay, so the text stays readable on its background.
    const bool Wrap = !miWordWarp->isChecked();
    for (TRichEdit* Pane : {MainEditor, SubEditor})
        Pane->setLineWrapMode(Wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    miWordWarp->setChecked(Wrap);
}

void TMainForm::miEditBGClick(QObject*) {
    const QColor Initial = ColorToQColor(MainEditor->BGColor());
    QColor Chosen = Initial;
    bool Confirmed;
    if (const auto Hook = dialoghooks::ColorDialog.Answer()) {
        Confirmed = Hook(Chosen);
    } else {
        ColorDialog1->setCurrentColor(Initial);
        Confirmed = ColorDialog1->exec() == QDialog::Accepted;
        Chosen = ColorDialog1->selectedColor();
    }
    if (!Confirmed || !Chosen.isValid())
        return;
    const TColor Color = QColorToColor(Chosen);
    MainEditor->SetBGColor(Color);
    SubEditor->SetBGColor(Color);
    // A default text colour the new background would hide gives way to black or white,
    // whichever reads better on it. (The automatic colour needs no change: the panes show it
    // readable on any background.)
    TTextAttributes Default = MainEditor->DefAttributes();
    const QColor Background = ColorToQColor(Color);
    if (Default.Color() != clWindowText &&
        !IsReadable(ColorToQColor(Default.Color()), Background)) {
        Default.SetColor(QColorToColor(ReadableTextOn(Background)));
        ShareDefaultLook();
    }
    // The background is the program's: every window takes it.
    PublishEditorLook();
}

void TMainForm::ShareDefaultLook() {
    const TTextAttributes From = MainEditor->DefAttributes();
    TTextAttributes To = SubEditor->DefAttributes();
    To.SetName(From.Name());
    To.SetSize(From.Size());
    To.SetColor(From.Color());
    To.SetCharset(From.Charset());
}

void TMainForm::miTopMostClick(QObject*) {
    const bool TopMost = !miTopMost->isChecked();
    SetTopMost(this, TopMost);
    miTopMost->setChecked(TopMost);
}

void TMainForm::SetTopMost(QWidget* Window, bool TopMost) {
    Qt::WindowFlags Flags = Window->windowFlags();
    Flags.setFlag(Qt::WindowStaysOnTopHint, TopMost);
    QWindow* Handle = Window->windowHandle();
    if (!Handle) {
        Window->setWindowFlags(Flags);
        return;
    }
    // Only the window's place in the stacking order changes: telling the native window
    // directly keeps it shown where it is, at its size, and leaves the activation alone
    // (setting the widget's flags would hide the window and show it anew).
    Window->overrideWindowFlags(Flags);
    Handle->setFlags(Flags);
}

void TMainForm::SubEditorChange(QObject*) {
    // The lower pane follows its newest line unless the user is working in it.
    if (!SubEditor->hasFocus())
        ScrollToEnd(SubEditor);
}

void TMainForm::ScrollToEnd(TRichEdit* Pane) {
    const int Line = Pane->LineFromChar(Pane->SelStart());
    const int Lines = Pane->LineCount();
    Pane->LineScroll(Lines - Line, 0);
    Pane->SetSelStart(Pane->LineIndex(Lines - 1));
}
