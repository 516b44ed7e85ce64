// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The find dialog: a small modeless, always-on-top window that searches one rich-text pane
// forward or backward for a keyword. The main window keeps one for as long as it lives;
// closing it only hides it, so the keyword, its history and the options keep their state
// between openings.

#include "pane/RichEdit.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

class TdlgFind : public QDialog {
    Q_OBJECT
public:
    explicit TdlgFind(QWidget* Parent = nullptr);
    ~TdlgFind() override;

    // Opens the dialog on Editor, which the next searches act on, in the find-only layout.
    void ShowFor(TRichEdit* Editor);
    // Hides the replace controls and moves the rest up.
    void ApplyFindLayout();
    // Forward search from the end of the selection (the top when nothing is selected).
    void FindNext();
    // Backward search from the start of the selection.
    void FindPrev();
    // Start offset of the occurrence of Keyword that ends last among those lying wholly in the
    // first Start units of Text; -1 when there is none. Without MatchCase only a..z are folded
    // to A..Z. With WholeWord a hit must not touch a word character on either side.
    static int FindBackward(const QString& Text, const QString& Keyword, int Start, bool MatchCase,
                            bool WholeWord);
    // Appends Keyword to the history unless an entry equals it with a..z taken as A..Z.
    void AddHistory(const QString& Keyword);

    // The input field that last had the focus (the keyword field in practice); the edit
    // commands act on it while the dialog is visible.
    QComboBox* CurrentField() const { return FCurrentField; }
    TRichEdit* TargetEditor() const { return FTargetEditor; }

    // Controls, named as in the layout.
    QLabel* lbKeyword;
    QComboBox* txtKeyword;
    QPushButton* btnFindPrev;
    QPushButton* btnFindNext;
    QPushButton* btnExit;
    QCheckBox* chkMatchCase;
    QCheckBox* chkMatchWord;
    QCheckBox* chkMatchRegx;
    QLabel* lbReplace;
    QComboBox* txtReplace;
    QPushButton* btnAllReplace;

protected:
    bool event(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void FormCreate();
    void FormShow();
    void btnFindNextClick();
    void btnFindPrevClick();
    void btnExitClick();
    void txtKeywordEnter();
    void txtReplaceEnter();
    // Gives the keyword field the focus with its text selected.
    void FocusKeyword();
    bool KeywordHasFocus() const;
    // Moves the dialog off Hit (a rectangle on the screen) when it covers it: below or above
    // it where the screen has room, else beside it.
    void MoveAwayFrom(const QRect& Hit);
    // Gives the target pane the focus and selects Length units from Pos, scrolled into view.
    void SelectHit(int Pos, int Length);
    // The common start of both searches: the keyword to search for, or false when there is
    // no target yet or the dialog was only shown for an empty keyword.
    bool BeginSearch(QString& Keyword);

    // Takes the dialog out of the always-on-top band or puts it back, in place and without
    // hiding it.
    void SetOnTop(bool OnTop);

    QPointer<TRichEdit> FTargetEditor;
    QComboBox* FCurrentField = nullptr;
};
