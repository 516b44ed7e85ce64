// SPDX-License-Identifier: GPL-3.0-or-later
// Filling lines in above the lines appended to a pane (a long file shown newest lines first):
// the reader's caret, selection, undo history and view stay on their text.

#include "pane/PaneLayout.h"
#include "pane/RichEdit.h"

#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextDocument>

void TRichEdit::InsertLines(const QList<TPaneLine>& Lines, TColor MarkColor,
                            TFontStyles MarkStyle) {
    QTextDocument* Doc = document();
    if (FInsertAt.isNull() || FInsertPending || NoLines()) {
        // Appended, and the lines appended next still set the point, below these.
        const QScopedValueRollback Pending(FInsertPending, false);
        AppendLines(Lines, MarkColor, MarkStyle);
        return;
    }
    const qsizetype Count = LinesToPut(Lines);
    if (Count == 0)
        return;
    QScrollBar* V = verticalScrollBar();
    QScrollBar* H = horizontalScrollBar();
    const bool Follow = FollowsNewLines();
    FPutting = true;
    const auto Putting = qScopeGuard([this] { FPutting = false; });
    HarvestEdits();
    const int Column = H->value();
    // A caret at the very start of the pane, where a fresh pane has it, stays at the start:
    // after the fill it is on the first line, as after a fill from the top.
    const QTextCursor Reader = textCursor();
    const bool CaretAtStart = !Reader.hasSelection() && Reader.position() == 0;
    // The view keeps the line at its top, at the same distance from that line's top; a cursor
    // on that line's start moves with it when lines go in above.
    const TVisualLine Top = VisualLineAt(V->value());
    const qreal TopOffset = V->value() - FLayout->BlockTop(Top.Block);
    QTextCursor TopLine(Doc);
    TopLine.setPosition(Top.Block.position());
    int Dropped = 0;
    int DroppedTop = -1;
    {
        QSignalBlocker Quiet(this);
        Doc->setUndoRedoEnabled(false);
        const QTextCharFormat Mark = MarkFormat(MarkColor, MarkStyle);
        // Placed inside the edit, the cursor asks nothing of the layout (a paragraph there need
        // not be laid out).
        QTextCursor Cursor(Doc);
        Cursor.beginEditBlock();
        Cursor.setPosition(FInsertAt.position());
        // The point is a line's start unless the user joined that line to the one above.
        if (!Cursor.atBlockStart())
            Cursor.insertBlock();
        const int At = Cursor.position();
        // Each line is put in with its line break before the line below, which keeps that
        // line's text; a break hands the paragraph's look on to the part after it, so the
        // inserted lines take the plain default look afterwards.
        const QTextBlock Below = Cursor.block();
        const QTextBlockFormat BelowFormat = Below.blockFormat();
        const QTextCharFormat BelowCharFormat = Below.charFormat();
        const int BelowTag = Below.userState();
        for (qsizetype I = 0; I < Count; ++I) {
            PutLineText(Cursor, Lines.at(I), Mark);
            Cursor.insertBlock(BelowFormat, BelowCharFormat);
            // The break makes the inserted line a paragraph of its own: each takes its tag.
            Cursor.block().previous().setUserState(Lines.at(I).Tag);
            Cursor.block().setUserState(BelowTag);
        }
        const int End = Cursor.position();
        if (BelowFormat != QTextBlockFormat() || BelowCharFormat != QTextCharFormat()) {
            QTextCursor Inserted(Doc);
            Inserted.setPosition(At);
            Inserted.setPosition(End - 1, QTextCursor::KeepAnchor);
            Inserted.setBlockFormat(QTextBlockFormat());
            Inserted.setBlockCharFormat(QTextCharFormat());
        }
        // Moved while the edit is open, the point asks nothing of the layout either.
        FInsertAt.setPosition(End);
        Cursor.endEditBlock();
        if (CaretAtStart)
            RestoreCaret(0, 0);
        FUndo.TextInsertedAt(At, End - At);
        if (!Follow)
            V->setValue(qRound(FLayout->BlockTop(Doc->findBlock(TopLine.position())) + TopOffset));
        // Only lines above the point go: the lines below it are newer, and a drop past the
        // point would leave a gap between the lines filled in next and those below.
        Dropped = DropOldestLines(Follow, DroppedTop, Doc->findBlock(End).blockNumber());
        Doc->setUndoRedoEnabled(true);
        Doc->setModified(true);
        if (Follow)
            ShowEnd();
        else if (Dropped > 0)
            V->setValue(DroppedTop);
        H->setValue(Column);
    }
    EndPutting(Follow);
    // The caret's line number changed when lines went in above it.
    LinesPut(Lines, Count, Dropped, true);
}
