// SPDX-License-Identifier: GPL-3.0-or-later
#include "pane/RichEdit.h"

#include "pane/PaneLayout.h"

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace {
// A drag that carries files from the file system.
bool CarriesFiles(const QDropEvent* Event) {
    const QMimeData* Data = Event->mimeData();
    if (!Data || !Data->hasUrls())
        return false;
    const QList<QUrl> Urls = Data->urls();
    return std::any_of(Urls.begin(), Urls.end(), [](const QUrl& Url) { return Url.isLocalFile(); });
}

// Most characters a pane holds: a bound for very long lines, which the line limit alone would
// not keep in memory. bench_limit measures what a character of a long line costs.
constexpr int RichEditCapacity = 64 * 1024 * 1024;
} // namespace

TRichEdit::TRichEdit(QWidget* Parent)
    : QTextEdit(Parent), FCapacity(RichEditCapacity), FMaxLines(DefMaxLines), FUndo(document()) {
    // The pane's own layout, before anything is laid out (the document owns it).
    FLayout = new TPaneLayout(document());
    document()->setDocumentLayout(FLayout);
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QTextEdit::textChanged, this, &TRichEdit::Change);
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichEdit::SelectionChange);
    connect(this, &QTextEdit::selectionChanged, this, &TRichEdit::SelectionChange);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TRichEdit::AlignScrollRange);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TRichEdit::NoteViewAtEnd);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TRichEdit::KeepViewAtEnd);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, &TRichEdit::PrepareView);
    connect(FLayout, &TPaneLayout::BlockResized, this, &TRichEdit::KeepViewOnItsText);
}

int TRichEdit::LineCount() const {
    return document()->blockCount();
}

int TRichEdit::LineIndex(int Line) const {
    const QTextBlock Block = document()->findBlockByNumber(Line);
    return Block.isValid() ? Block.position() : -1;
}

int TRichEdit::LineFromChar(int Pos) const {
    const QTextBlock Block = document()->findBlock(qBound(0, Pos, TextLength()));
    return Block.isValid() ? Block.blockNumber() : LineCount() - 1;
}

QStringList TRichEdit::Lines() const {
    if (NoLines())
        return {};
    return Text().split(QLatin1Char('\n'));
}

QString TRichEdit::Text() const {
    // The pane's own characters. Only the marks that end a paragraph or a line, or stand for a
    // frame, become "\n", one unit for one, so offsets stay those of the selection; unlike
    // toPlainText(), a no-break space stays what it is for search and save.
    QString Raw = document()->toRawText();
    for (QChar& C : Raw) {
        switch (C.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // beginning of a frame
        case 0xFDD1: // end of a frame
            C = QLatin1Char('\n');
            break;
        default:
            break;
        }
    }
    return Raw;
}

int TRichEdit::TextLength() const {
    return document()->characterCount() - 1;
}

void TRichEdit::Clear() {
    QTextDocument* Doc = document();
    FUndo.Clear();
    // Lines filled in above go where the next appended line will begin.
    if (!FInsertAt.isNull())
        MarkInsertionPoint();
    Doc->setUndoRedoEnabled(false);
    clear();
    FBlankLineOnly = false;
    // Qt keeps the look of the removed text for what is typed next; an emptied pane starts
    // again with its plain default look, not with that of the last keyword it showed.
    setCurrentCharFormat(QTextCharFormat());
    Doc->setUndoRedoEnabled(true);
    Doc->setModified(false);
    // The caret's look changed after Qt reported the caret's move: report it once more, so
    // that the formatting controls show the plain look.
    emit SelectionChange();
}

int TRichEdit::SelStart() const {
    return textCursor().selectionStart();
}

void TRichEdit::SetSelStart(int Pos) {
    QTextCursor Cursor = textCursor();
    Cursor.setPosition(qBound(0, Pos, TextLength()));
    setTextCursor(Cursor);
}

int TRichEdit::SelLength() const {
    const QTextCursor Cursor = textCursor();
    return Cursor.selectionEnd() - Cursor.selectionStart();
}

void TRichEdit::SetSelLength(int Len) {
    QTextCursor Cursor = textCursor();
    const int Start = Cursor.selectionStart();
    Cursor.setPosition(Start);
    Cursor.setPosition(qBound(0, Start + Len, TextLength()), QTextCursor::KeepAnchor);
    setTextCursor(Cursor);
}

bool TRichEdit::IsWordChar(QChar C) {
    return C.isLetterOrNumber() || C == QLatin1Char('_');
}

int TRichEdit::FindText(const QString& What, int From, int To, bool MatchCase,
                        bool WholeWord) const {
    if (What.isEmpty())
        return -1;
    const QString All = Text();
    const int Length = static_cast<int>(All.size());
    if (To < 0 || To > Length)
        To = Length;
    From = qMax(0, From);
    const Qt::CaseSensitivity Cs = MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qsizetype At = From;
    while (true) {
        At = All.indexOf(What, At, Cs);
        if (At < 0 || At + What.size() > To)
            return -1;
        const bool StartOk = At == 0 || !IsWordChar(All[At - 1]);
        const qsizetype End = At + What.size();
        const bool EndOk = End >= Length || !IsWordChar(All[End]);
        if (!WholeWord || (StartOk && EndOk))
            return static_cast<int>(At);
        ++At;
    }
}

void TRichEdit::ScrollCaret() {
    ensureCursorVisible();
}

void TRichEdit::LineScroll(int Lines, int Columns) {
    // Scrolls by whole lines: the line that is now at the top (the one cut, if any) moves by
    // Lines, and the line arrived at is put flush with the top of the view, so the top line is
    // never shown in part. Lines passed on the way are counted without being laid out.
    QScrollBar* V = verticalScrollBar();
    TVisualLine Line = VisualLineAt(V->value());
    for (; Lines > 0 && NextVisualLine(Line); --Lines) {
    }
    for (; Lines < 0 && PreviousVisualLine(Line); ++Lines) {
    }
    FLayout->Lines(Line.Block);
    MeasureVisualLine(Line);
    V->setValue(std::min(qRound(Line.Top), V->maximum()));
    QScrollBar* H = horizontalScrollBar();
    H->setValue(H->value() + Columns * fontMetrics().averageCharWidth());
}

TRichEdit::TVisualLine TRichEdit::VisualLineAt(int Y) const {
    // Half a pixel down, so that a line whose top was rounded up is still the one found. The
    // paragraph there is found through the heights of those above it; it is not laid out here
    // when it has not been (its lines are then taken as evenly high).
    const qreal At = Y + 0.5;
    TVisualLine Line{FLayout->BlockAt(At), 0, 0, 0};
    const int Count = FLayout->LineCount(Line.Block);
    for (Line.Index = 0; Line.Index + 1 < Count; ++Line.Index) {
        MeasureVisualLine(Line);
        if (At < Line.Top + Line.Height)
            break;
    }
    MeasureVisualLine(Line);
    return Line;
}

void TRichEdit::MeasureVisualLine(TVisualLine& Line) const {
    const qreal BlockTop = FLayout->BlockTop(Line.Block);
    if (FLayout->IsMeasured(Line.Block)) {
        const QTextLayout* Lines = FLayout->Lines(Line.Block);
        Line.Index = std::max(0, std::min(Line.Index, Lines->lineCount() - 1));
        const QTextLine Text = Lines->lineAt(Line.Index);
        Line.Top = BlockTop + Text.y();
        Line.Height = Text.height();
    } else {
        Line.Height = qreal(FLayout->BlockHeight(Line.Block)) / FLayout->LineCount(Line.Block);
        Line.Top = BlockTop + Line.Index * Line.Height;
    }
}

bool TRichEdit::NextVisualLine(TVisualLine& Line) const {
    if (Line.Index + 1 < FLayout->LineCount(Line.Block)) {
        ++Line.Index;
    } else {
        const QTextBlock Next = Line.Block.next();
        if (!Next.isValid())
            return false;
        Line.Block = Next;
        Line.Index = 0;
    }
    MeasureVisualLine(Line);
    return true;
}

bool TRichEdit::PreviousVisualLine(TVisualLine& Line) const {
    if (Line.Index > 0) {
        --Line.Index;
    } else {
        const QTextBlock Previous = Line.Block.previous();
        if (!Previous.isValid())
            return false;
        Line.Block = Previous;
        Line.Index = FLayout->LineCount(Previous) - 1;
    }
    MeasureVisualLine(Line);
    return true;
}

void TRichEdit::PrepareView() {
    if (FPutting || FPreparing)
        return;
    const QScopedValueRollback Preparing(FPreparing, true);
    const int Top = verticalScrollBar()->value();
    const int Height = viewport()->height();
    FLayout->Measure(lineWrapMode() == NoWrap ? Top : Top - Height, Top + Height);
}

void TRichEdit::KeepViewOnItsText(qreal Top, int OldHeight, int NewHeight) {
    // Lines put in place the view themselves; otherwise a paragraph that begins above the
    // view's top carries the view along with the text below it.
    QScrollBar* V = verticalScrollBar();
    if (FPutting || Top >= V->value())
        return;
    V->setValue(V->value() + NewHeight - OldHeight);
}

void TRichEdit::AlignScrollRange() {
    // The last scroll position is the top of a line, so that scrolling by lines can always
    // put a whole line at the top; the space left below the last line stays empty.
    QScrollBar* V = verticalScrollBar();
    const int Max = V->maximum();
    if (Max <= 0)
        return;
    const TVisualLine Line = VisualLineAt(Max);
    if (qRound(Line.Top) >= Max)
        return;
    const int Aligned = qRound(Line.Top + Line.Height);
    if (Aligned > Max)
        V->setMaximum(Aligned);
}

bool TRichEdit::CanPaste() const {
    return canPaste();
}

bool TRichEdit::Modified() const {
    return document()->isModified();
}

void TRichEdit::SetModified(bool Value) {
    document()->setModified(Value);
}

void TRichEdit::focusInEvent(QFocusEvent* Event) {
    QTextEdit::focusInEvent(Event);
    emit Enter();
}

void TRichEdit::contextMenuEvent(QContextMenuEvent* Event) {
    // A right click with nothing selected puts the caret where it was made, so that the menu's
    // commands act on that line.
    if (Event->reason() == QContextMenuEvent::Mouse && !textCursor().hasSelection())
        setTextCursor(cursorForPosition(Event->pos()));
    if (FPopupMenu)
        FPopupMenu->exec(Event->globalPos());
    else
        QTextEdit::contextMenuEvent(Event);
}

void TRichEdit::mouseDoubleClickEvent(QMouseEvent* Event) {
    if (Event->button() == Qt::LeftButton && (Event->modifiers() & Qt::ControlModifier)) {
        setTextCursor(cursorForPosition(Event->position().toPoint()));
        Event->accept();
        emit LineActivated();
        return;
    }
    QTextEdit::mouseDoubleClickEvent(Event);
}

void TRichEdit::dragEnterEvent(QDragEnterEvent* Event) {
    if (CarriesFiles(Event))
        Event->ignore();
    else
        QTextEdit::dragEnterEvent(Event);
}

void TRichEdit::dragMoveEvent(QDragMoveEvent* Event) {
    if (CarriesFiles(Event))
        Event->ignore();
    else
        QTextEdit::dragMoveEvent(Event);
}

void TRichEdit::dropEvent(QDropEvent* Event) {
    if (CarriesFiles(Event))
        Event->ignore();
    else
        QTextEdit::dropEvent(Event);
}
