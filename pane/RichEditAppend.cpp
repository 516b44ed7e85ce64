// SPDX-License-Identifier: GPL-3.0-or-later
// Appending lines to a pane while a person reads and edits it: the reader's caret, selection,
// undo history and view stay where they are; a view at the end follows; the oldest lines go
// when the pane is full.

#include "gui/Colors.h"
#include "pane/PaneLayout.h"
#include "pane/RichEdit.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtMath>
#include <algorithm>

namespace {

// What an append or insert of a line longer than the pane holds fails with.
const QString RefusedLineText = QStringLiteral("RichEdit での行の挿入エラー");

} // namespace

QTextCharFormat TRichEdit::MarkFormat(TColor Color, TFontStyles Style) {
    // Exactly the styles given, and the colour unless it is the automatic one (clWindowText),
    // which leaves the pane's own; another system colour is drawn as the theme has it, as the
    // options dialog shows it.
    QTextCharFormat Format;
    Format.setFontWeight((Style & fsBold) ? QFont::Bold : QFont::Normal);
    Format.setFontItalic((Style & fsItalic) != 0);
    Format.setFontUnderline((Style & fsUnderline) != 0);
    Format.setFontStrikeOut((Style & fsStrikeOut) != 0);
    if (Color != clWindowText)
        Format.setForeground(ColorToQColor(Color));
    return Format;
}

void TRichEdit::PutLineText(QTextCursor& Cursor, const TPaneLine& Line,
                            const QTextCharFormat& Mark) {
    if (!Line.Spans.isEmpty()) {
        const int Size = static_cast<int>(Line.Text.size());
        int At = 0;
        for (const TPaneSpan& Span : Line.Spans) {
            const int Start = std::clamp(Span.Start, At, Size);
            const int End = std::clamp(Span.Start + Span.Length, Start, Size);
            if (Start > At)
                Cursor.insertText(Line.Text.mid(At, Start - At), QTextCharFormat());
            if (End > Start)
                Cursor.insertText(Line.Text.mid(Start, End - Start), Span.Format);
            At = End;
        }
        if (At < Size)
            Cursor.insertText(Line.Text.mid(At), QTextCharFormat());
        return;
    }
    const int Start = std::clamp(Line.MarkStart, 0, static_cast<int>(Line.Text.size()));
    const int Length = std::clamp(Line.MarkLength, 0, static_cast<int>(Line.Text.size()) - Start);
    if (Length == 0) {
        Cursor.insertText(Line.Text, QTextCharFormat());
        return;
    }
    Cursor.insertText(Line.Text.left(Start), QTextCharFormat());
    Cursor.insertText(Line.Text.mid(Start, Length), Mark);
    Cursor.insertText(Line.Text.mid(Start + Length), QTextCharFormat());
}

bool TRichEdit::NoLines() const {
    return document()->isEmpty() && !FBlankLineOnly;
}

void TRichEdit::NoteViewAtEnd() {
    if (!FPutting)
        FViewWasAtEnd = ViewAtEnd();
}

void TRichEdit::KeepViewAtEnd() {
    // The range changed under a view that showed the end (a resize, a new layout of the text):
    // it goes on showing the end. While lines are put in, the putting decides.
    QScrollBar* V = verticalScrollBar();
    if (!FPutting && FViewWasAtEnd && V->value() < V->maximum())
        V->setValue(V->maximum());
}

void TRichEdit::EndPutting(bool Follow) {
    FPutting = false;
    // A view that follows keeps showing the end while the new text is laid out; one that does
    // not stays where it is, whatever the text below it.
    FViewWasAtEnd = Follow;
}

bool TRichEdit::FollowsNewLines() const {
    // The view follows the newest line only while it shows the end and the reader has nothing
    // selected; a selection, a found match or a view scrolled up stays exactly where it is.
    return ViewAtEnd() && !textCursor().hasSelection() && (FFollowsWhileFocused || !hasFocus());
}

void TRichEdit::MarkInsertionPoint() {
    FInsertAt = QTextCursor();
    FInsertPending = true;
}

void TRichEdit::SetMaxLines(int Lines) {
    FMaxLines = Lines > 0 ? Lines : DefMaxLines;
}

bool TRichEdit::ViewAtEnd() const {
    // The bottom of the last line is in view: scrolled to the bottom, or brought there by
    // Ctrl+End (which shows the caret's line without scrolling the margin below it into view).
    const QScrollBar* V = verticalScrollBar();
    if (V->value() >= V->maximum())
        return true;
    const QTextBlock Last = document()->lastBlock();
    const qreal LastBottom = FLayout->BlockTop(Last) + FLayout->BlockHeight(Last);
    return V->value() + viewport()->height() >= qFloor(LastBottom);
}

void TRichEdit::ShowEnd() {
    // The last lines are laid out first: the end is then where its lines are drawn, also when
    // their estimated heights were not theirs.
    FLayout->MeasureEnd(viewport()->height());
    QScrollBar* V = verticalScrollBar();
    V->setValue(V->maximum());
}

void TRichEdit::AppendLine(const QString& Line) {
    AppendLines({TPaneLine{Line}});
}

qsizetype TRichEdit::LinesThatFit(const QList<TPaneLine>& Lines) const {
    const auto TooLong = std::find_if(Lines.begin(), Lines.end(), [this](const TPaneLine& Line) {
        return Line.Text.size() > FCapacity;
    });
    return TooLong - Lines.begin();
}

void TRichEdit::HarvestEdits() {
    if (!document()->isUndoAvailable())
        return;
    // The document is taken back and forward through the user's steps and ends as it was; the
    // caret, the selection and the view are put back where they were.
    QScrollBar* V = verticalScrollBar();
    QScrollBar* H = horizontalScrollBar();
    const int Top = V->value();
    const int Column = H->value();
    const int Anchor = textCursor().anchor();
    const int Position = textCursor().position();
    QSignalBlocker Quiet(this);
    FUndo.Harvest();
    RestoreCaret(Anchor, Position);
    V->setValue(Top);
    H->setValue(Column);
}

void TRichEdit::RestoreCaret(int Anchor, int Position) {
    const QTextCursor Now = textCursor();
    if (Now.anchor() == Anchor && Now.position() == Position)
        return;
    QTextCursor Reader(document());
    Reader.setPosition(std::min(Anchor, TextLength()));
    Reader.setPosition(std::min(Position, TextLength()), QTextCursor::KeepAnchor);
    setTextCursor(Reader);
}

qsizetype TRichEdit::LinesToPut(const QList<TPaneLine>& Lines) const {
    const qsizetype Count = LinesThatFit(Lines);
    if (Count == 0 && !Lines.isEmpty())
        throw Exception(RefusedLineText);
    return Count;
}

void TRichEdit::LinesPut(const QList<TPaneLine>& Lines, qsizetype Put, int Dropped,
                         bool CaretLineMoved) {
    emit textChanged();
    if (Dropped > 0 || CaretLineMoved)
        emit cursorPositionChanged();
    if (Dropped > 0) {
        emit undoAvailable(CanUndo());
        emit LinesDropped(Dropped);
    }
    if (Put < Lines.size())
        throw Exception(RefusedLineText);
}

void TRichEdit::AppendLines(const QList<TPaneLine>& Lines, TColor MarkColor,
                            TFontStyles MarkStyle) {
    const qsizetype Count = LinesToPut(Lines);
    if (Count == 0)
        return;
    QTextDocument* Doc = document();
    QScrollBar* V = verticalScrollBar();
    QScrollBar* H = horizontalScrollBar();
    const bool Follow = FollowsNewLines();
    FPutting = true;
    const auto Putting = qScopeGuard([this] { FPutting = false; });
    // The user's edits so far move to the pane's own history, out of the way of the append.
    HarvestEdits();
    const int Top = V->value();
    const int Column = H->value();
    const int Anchor = textCursor().anchor();
    const int Position = textCursor().position();
    int Dropped = 0;
    int DroppedTop = -1;
    {
        QSignalBlocker Quiet(this);
        Doc->setUndoRedoEnabled(false);
        const QTextCharFormat Mark = MarkFormat(MarkColor, MarkStyle);
        // Where the first new line begins: lines inserted later go above it.
        const bool Fresh = NoLines();
        const int FirstLine = Fresh ? 0 : Doc->characterCount();
        QTextCursor Cursor(Doc);
        Cursor.beginEditBlock();
        Cursor.movePosition(QTextCursor::End);
        for (qsizetype I = 0; I < Count; ++I) {
            // A new line takes the pane's plain default look, not the look of a keyword that
            // may end the previous line. The first line of a pane without lines goes into its
            // one empty block.
            if (I > 0 || !Fresh)
                Cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            else
                Cursor.setCharFormat(QTextCharFormat());
            PutLineText(Cursor, Lines.at(I), Mark);
            Cursor.block().setUserState(Lines.at(I).Tag);
        }
        // The append and the drop are two edits: each tells the layout of a small change at
        // one end, so that the lines between are moved rather than laid out again.
        Cursor.endEditBlock();
        if (FInsertPending) {
            FInsertPending = false;
            FInsertAt = QTextCursor(Doc);
            FInsertAt.setPosition(FirstLine);
            FInsertAt.setKeepPositionOnInsert(true);
        }
        // A caret at the very end was carried along by the new text: it goes back.
        RestoreCaret(Anchor, Position);
        V->setValue(Top);
        Dropped = DropOldestLines(Follow, DroppedTop);
        // An empty document now holds one line, an empty one.
        FBlankLineOnly = Doc->isEmpty();
        Doc->setUndoRedoEnabled(true);
        Doc->setModified(true);
        if (Follow)
            ShowEnd();
        else if (Dropped > 0)
            V->setValue(DroppedTop);
        else
            V->setValue(Top);
        H->setValue(Column);
    }
    EndPutting(Follow);
    // The caret's line number changes only with lines dropped above it.
    LinesPut(Lines, Count, Dropped, false);
}

int TRichEdit::DropOldestLines(bool Following, int& ViewTop, int MaxDrop) {
    // Exactly as many of the oldest lines as the pane holds beyond its limits go, so a full
    // pane drops, with each batch, about as many lines as the batch brought: no drop costs
    // more than an ordinary batch.
    const QTextDocument* Doc = document();
    const int Lines = LineCount();
    const int Chars = TextLength();
    int Drop = std::max(0, Lines - FMaxLines);
    if (Chars > FCapacity) {
        // The first line that begins at or past the characters to drop.
        const int Excess = Chars - FCapacity;
        const QTextBlock Block = Doc->findBlock(Excess);
        Drop = std::max(Drop, Block.blockNumber() + (Block.position() < Excess ? 1 : 0));
    }
    Drop = std::min({Drop, Lines - 1, MaxDrop}); // the newest line always stays
    if (Drop <= 0)
        return 0;

    // The view stays on the line at its top, at the same distance from that line's top,
    // unless that line is dropped too (then the view shows the start).
    QScrollBar* V = verticalScrollBar();
    int TopPosition = -1;
    qreal TopOffset = 0;
    if (!Following) {
        const TVisualLine Top = VisualLineAt(V->value());
        TopPosition = Top.Block.position();
        TopOffset = V->value() - FLayout->BlockTop(Top.Block);
    }
    const QTextBlock FirstKept = Doc->findBlockByNumber(Drop);
    const int Removed = FirstKept.position();
    const QTextBlockFormat KeptFormat = FirstKept.blockFormat();
    const QTextCharFormat KeptCharFormat = FirstKept.charFormat();
    QTextCursor Cursor(document());
    Cursor.setPosition(Removed, QTextCursor::KeepAnchor);
    Cursor.removeSelectedText();
    // The line that is first now keeps its own paragraph look.
    QTextCursor First(document());
    if (First.blockFormat() != KeptFormat)
        First.setBlockFormat(KeptFormat);
    if (First.blockCharFormat() != KeptCharFormat)
        First.setBlockCharFormat(KeptCharFormat);
    FUndo.TextRemovedAtStart(Removed);
    ViewTop = 0;
    if (TopPosition >= Removed)
        ViewTop = qRound(FLayout->BlockTop(Doc->findBlock(TopPosition - Removed)) + TopOffset);
    return Drop;
}

bool TRichEdit::CanUndo() const {
    return FUndo.CanUndo();
}

void TRichEdit::Undo() {
    HarvestEdits();
    QTextDocument* Doc = document();
    Doc->setUndoRedoEnabled(false);
    const int End = FUndo.Undo();
    Doc->setUndoRedoEnabled(true);
    if (End < 0)
        return;
    // As an undo always does: the caret at the end of what came back, in view.
    QTextCursor Cursor = textCursor();
    Cursor.setPosition(End);
    setTextCursor(Cursor);
    emit undoAvailable(CanUndo());
}

void TRichEdit::keyPressEvent(QKeyEvent* Event) {
    if (Event == QKeySequence::Undo) {
        if (!isReadOnly())
            Undo();
        Event->accept();
        return;
    }
    QTextEdit::keyPressEvent(Event);
}

int TRichEdit::LineTag(int Line) const {
    const QTextBlock Block = document()->findBlockByNumber(Line);
    return Block.isValid() ? Block.userState() : -1;
}

int TRichEdit::FindLine(int From, int Step, const std::function<bool(int)>& Test) const {
    for (QTextBlock Block = document()->findBlockByNumber(From); Block.isValid();
         Block = Step > 0 ? Block.next() : Block.previous())
        if (Block.userState() >= 0 && Test(Block.userState()))
            return Block.blockNumber();
    return -1;
}

void TRichEdit::SelectLine(int Line) {
    const QTextBlock Block = document()->findBlockByNumber(Line);
    if (!Block.isValid())
        return;
    QTextCursor Cursor(Block);
    Cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    setTextCursor(Cursor);
    ensureCursorVisible();
}
