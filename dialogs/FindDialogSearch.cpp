// SPDX-License-Identifier: GPL-3.0-or-later
// The searches of the find dialog: forward through the pane's own find, backward by a scan of
// the pane's text, and the keyword history.

#include "dialogs/FindDialog.h"
#include "gui/MessageBox.h"
#include "pane/RichEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTextCursor>

namespace {

// Only the letters a..z fold, wherever they stand; every other unit compares exactly.
inline char16_t FoldAscii(char16_t C) {
    return (C >= u'a' && C <= u'z') ? static_cast<char16_t>(C - (u'a' - u'A')) : C;
}

bool SameFolded(const QString& A, const QString& B) {
    if (A.size() != B.size())
        return false;
    for (qsizetype I = 0; I < A.size(); ++I)
        if (FoldAscii(A[I].unicode()) != FoldAscii(B[I].unicode()))
            return false;
    return true;
}

// Where the pane's selection is on the screen: from its first to its last character, the
// view's whole width when it runs over more than one line.
QRect SelectionOnScreen(const TRichEdit& Pane) {
    QTextCursor Start = Pane.textCursor();
    QTextCursor End = Start;
    Start.setPosition(Start.selectionStart());
    End.setPosition(End.selectionEnd());
    const QRect First = Pane.cursorRect(Start);
    const QRect Last = Pane.cursorRect(End);
    QRect Span = First.united(Last);
    if (Last.top() > First.top()) {
        Span.setLeft(0);
        Span.setRight(Pane.viewport()->width() - 1);
    }
    return QRect(Pane.viewport()->mapToGlobal(Span.topLeft()), Span.size());
}

void Inform(const QString& Text, QWidget* Parent) {
    platform::MessageDlg(Text, platform::TMsgDlgType::Information, {platform::TMsgDlgBtn::OK},
                         platform::TMsgDlgBtn::OK, QString(), Parent);
}

} // namespace

void TdlgFind::AddHistory(const QString& Keyword) {
    for (int I = 0; I < txtKeyword->count(); ++I)
        if (SameFolded(txtKeyword->itemText(I), Keyword))
            return;
    // Adding the first entry makes it the current one; the field keeps its own text.
    const QString Typed = txtKeyword->currentText();
    txtKeyword->addItem(Keyword);
    if (txtKeyword->currentText() != Typed)
        txtKeyword->setEditText(Typed);
}

int TdlgFind::FindBackward(const QString& Text, const QString& Keyword, int Start, bool MatchCase,
                           bool WholeWord) {
    const int Length = static_cast<int>(Keyword.size());
    if (Start > Text.size() || Start <= 0 || Length == 0)
        return -1;
    const char16_t* Hay = reinterpret_cast<const char16_t*>(Text.constData());
    const char16_t* Key = reinterpret_cast<const char16_t*>(Keyword.constData());
    for (int E = Start; E >= Length; --E) {
        // The candidate is the run of Length units that ends just before E, compared from its
        // last unit backwards.
        int K = Length - 1;
        if (MatchCase) {
            while (K >= 0 && Hay[E - Length + K] == Key[K])
                --K;
        } else {
            while (K >= 0 && FoldAscii(Hay[E - Length + K]) == FoldAscii(Key[K]))
                --K;
        }
        if (K >= 0)
            continue;
        const int Hit = E - Length;
        if (WholeWord && ((Hit > 0 && TRichEdit::IsWordChar(Text[Hit - 1])) ||
                          (E < Text.size() && TRichEdit::IsWordChar(Text[E]))))
            continue;
        return Hit;
    }
    return -1;
}

void TdlgFind::SelectHit(int Pos, int Length) {
    FTargetEditor->activateWindow();
    FTargetEditor->setFocus(Qt::OtherFocusReason);
    FTargetEditor->SetSelStart(Pos);
    FTargetEditor->SetSelLength(Length);
    FTargetEditor->ScrollCaret();
    // The dialog stays open on top: it must not hide the match it found.
    if (isVisible())
        MoveAwayFrom(SelectionOnScreen(*FTargetEditor));
}

bool TdlgFind::BeginSearch(QString& Keyword) {
    if (!FTargetEditor)
        return false;
    Keyword = txtKeyword->currentText();
    if (Keyword.isEmpty() && !isVisible()) {
        show();
        activateWindow();
        FocusKeyword();
        return false;
    }
    // The keyword is remembered before the search runs, also when it is never found.
    AddHistory(Keyword);
    return true;
}

void TdlgFind::FindNext() {
    QString Keyword;
    if (!BeginSearch(Keyword))
        return;
    const int Start =
        FTargetEditor->SelLength() > 0 ? FTargetEditor->SelStart() + FTargetEditor->SelLength() : 0;
    const int Pos = FTargetEditor->FindText(Keyword, Start, FTargetEditor->TextLength(),
                                            chkMatchCase->isChecked(), chkMatchWord->isChecked());
    if (Pos < 0) {
        Inform(QStringLiteral("最後まで検索しました."), this);
        return;
    }
    SelectHit(Pos, static_cast<int>(Keyword.size()));
}

void TdlgFind::FindPrev() {
    QString Keyword;
    if (!BeginSearch(Keyword))
        return;
    // The whole-word option is honoured backward too, with the forward search's notion of
    // a word boundary, so that both directions find the same occurrences.
    const int Pos = FindBackward(FTargetEditor->Text(), Keyword, FTargetEditor->SelStart(),
                                 chkMatchCase->isChecked(), chkMatchWord->isChecked());
    if (Pos < 0) {
        Inform(QStringLiteral("先頭まで検索しました."), this);
        return;
    }
    SelectHit(Pos, static_cast<int>(Keyword.size()));
}
