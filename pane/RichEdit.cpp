#include "pane/RichEdit.h"

#include "gui/Colors.h"

#include <QAbstractTextDocumentLayout>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalBlocker>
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

// Most characters a pane holds. bench_pane measures about 1000 bytes of memory per appended
// 80-character line (some 12 bytes per character), so 8 Mi characters keep one pane near
// 100 MiB while it holds about 100,000 such lines; the rich edit control's 64K is far below.
constexpr int RichEditCapacity = 8 * 1024 * 1024;

// The look of a marked span: exactly the styles given, and the colour unless it is the
// automatic one (clWindowText or another system colour), which leaves the pane's own.
QTextCharFormat MarkFormat(TColor Color, TFontStyles Style) {
    QTextCharFormat Format;
    Format.setFontWeight((Style & fsBold) ? QFont::Bold : QFont::Normal);
    Format.setFontItalic((Style & fsItalic) != 0);
    Format.setFontUnderline((Style & fsUnderline) != 0);
    Format.setFontStrikeOut((Style & fsStrikeOut) != 0);
    if (Color != clWindowText && (Color & 0x80000000) == 0)
        Format.setForeground(ColorToQColor(Color));
    return Format;
}
} // namespace

TRichEdit::TRichEdit(QWidget* Parent) : QTextEdit(Parent), FCapacity(RichEditCapacity) {
    setAcceptRichText(false);
    setLineWrapMode(QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(this, &QTextEdit::textChanged, this, &TRichEdit::Change);
    connect(this, &QTextEdit::cursorPositionChanged, this, &TRichEdit::SelectionChange);
    connect(this, &QTextEdit::selectionChanged, this, &TRichEdit::SelectionChange);
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, &TRichEdit::AlignScrollRange);
}

void TRichEdit::AppendLine(const QString& Line) {
    AppendLines({TPaneLine{Line}});
}

qsizetype TRichEdit::LinesThatFit(const QList<TPaneLine>& Lines) const {
    qint64 Length = TextLength();
    bool Empty = document()->isEmpty();
    qsizetype Count = 0;
    for (const TPaneLine& Line : Lines) {
        Length += (Empty ? 0 : 1) + Line.Text.size();
        if (Length > FCapacity)
            break;
        Empty = false;
        ++Count;
    }
    return Count;
}

void TRichEdit::AppendLines(const QList<TPaneLine>& Lines, TColor MarkColor,
                            TFontStyles MarkStyle) {
    const qsizetype Count = LinesThatFit(Lines);
    if (Count == 0 && !Lines.isEmpty())
        throw Exception(QStringLiteral("RichEdit での行の挿入エラー"));
    if (Count == 0)
        return;
    QTextDocument* Doc = document();
    // Appends are not undoable: switching the undo stack off and on again empties it.
    Doc->setUndoRedoEnabled(false);
    // The pane reports one change once the lines are in and the caret stands at the end, so
    // that a change handler sees the finished append.
    const int Before = textCursor().position();
    QSignalBlocker Quiet(this);
    const QTextCharFormat Mark = MarkFormat(MarkColor, MarkStyle);
    QTextCursor Cursor(Doc);
    Cursor.beginEditBlock();
    Cursor.movePosition(QTextCursor::End);
    int LastMark = -1; // the last line's span, if it has one
    int LastMarkEnd = -1;
    for (qsizetype I = 0; I < Count; ++I) {
        const TPaneLine& Line = Lines.at(I);
        // A new line takes the pane's plain default look, not the look of a keyword that may
        // end the previous line.
        if (!Doc->isEmpty())
            Cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        else
            Cursor.setCharFormat(QTextCharFormat());
        const int Start = std::clamp(Line.MarkStart, 0, static_cast<int>(Line.Text.size()));
        const int Length =
            std::clamp(Line.MarkLength, 0, static_cast<int>(Line.Text.size()) - Start);
        if (Length == 0) {
            Cursor.insertText(Line.Text, QTextCharFormat());
            LastMark = -1;
            continue;
        }
        LastMark = Cursor.position() + Start;
        LastMarkEnd = LastMark + Length;
        Cursor.insertText(Line.Text.left(Start), QTextCharFormat());
        Cursor.insertText(Line.Text.mid(Start, Length), Mark);
        Cursor.insertText(Line.Text.mid(Start + Length), QTextCharFormat());
    }
    Cursor.endEditBlock();
    Doc->setUndoRedoEnabled(true);
    Doc->setModified(true);
    Quiet.unblock();
    // The caret may have moved with the inserted text while the pane was quiet.
    const bool Reported = textCursor().position() != Cursor.position();
    // Moving the caret brings the new line into view vertically; the horizontal position stays
    // where the reader left it, so a long line does not scroll the starts of lines away.
    QScrollBar* Horizontal = horizontalScrollBar();
    const int Column = Horizontal->value();
    setTextCursor(Cursor);
    Horizontal->setValue(Column);
    if (!Reported && Cursor.position() != Before)
        emit cursorPositionChanged();
    emit textChanged();
    if (LastMark >= 0) {
        // The newest keyword stays selected, as marking it by selection always left it.
        QTextCursor Span(Doc);
        Span.setPosition(LastMark);
        Span.setPosition(LastMarkEnd, QTextCursor::KeepAnchor);
        setTextCursor(Span);
    }
    if (Count < Lines.size())
        throw Exception(QStringLiteral("RichEdit での行の挿入エラー"));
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
    if (document()->isEmpty())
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
    Doc->setUndoRedoEnabled(false);
    clear();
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
    // never shown in part.
    QScrollBar* V = verticalScrollBar();
    TVisualLine Line = VisualLineAt(V->value());
    for (; Lines > 0 && NextVisualLine(Line); --Lines) {
    }
    for (; Lines < 0 && PreviousVisualLine(Line); ++Lines) {
    }
    V->setValue(std::min(qRound(Line.Top), V->maximum()));
    QScrollBar* H = horizontalScrollBar();
    H->setValue(H->value() + Columns * fontMetrics().averageCharWidth());
}

TRichEdit::TVisualLine TRichEdit::VisualLineAt(int Y) const {
    // Half a pixel down, so that a line whose top was rounded up is still the one found.
    const qreal At = Y + 0.5;
    // The last paragraph whose top is at or above the height: the layout's own hit test would
    // shape the text and keep the result of every paragraph it touched. The heights asked
    // about are nearly always close to the end, so the search steps back from the last
    // paragraph in growing strides, then halves the stretch it found.
    const QTextDocument* Doc = document();
    const QAbstractTextDocumentLayout* DocLayout = Doc->documentLayout();
    auto TopOf = [Doc, DocLayout](int Number) {
        return DocLayout->blockBoundingRect(Doc->findBlockByNumber(Number)).top();
    };
    int High = Doc->blockCount() - 1;
    int Low = High;
    for (int Stride = 1; Low > 0 && TopOf(Low) > At; Stride *= 2) {
        High = Low - 1;
        Low = std::max(0, Low - Stride);
    }
    while (Low < High) {
        const int Middle = Low + (High - Low + 1) / 2;
        if (TopOf(Middle) <= At)
            Low = Middle;
        else
            High = Middle - 1;
    }
    TVisualLine Line{Doc->findBlockByNumber(Low), 0, 0, 0};
    const QTextLayout* Layout = Line.Block.layout();
    const int Count = Layout ? Layout->lineCount() : 0;
    for (Line.Index = 0; Line.Index < Count; ++Line.Index) {
        const QTextLine Text = Layout->lineAt(Line.Index);
        if (At < Layout->position().y() + Text.y() + Text.height() || Line.Index == Count - 1)
            break;
    }
    MeasureVisualLine(Line);
    return Line;
}

void TRichEdit::MeasureVisualLine(TVisualLine& Line) const {
    const QTextLayout* Layout = Line.Block.layout();
    if (Layout && Line.Index < Layout->lineCount()) {
        const QTextLine Text = Layout->lineAt(Line.Index);
        Line.Top = Layout->position().y() + Text.y();
        Line.Height = Text.height();
    } else {
        // A block not laid out yet: its top, one line of the pane's font.
        Line.Top = document()->documentLayout()->blockBoundingRect(Line.Block).top();
        Line.Height = fontMetrics().lineSpacing();
    }
}

bool TRichEdit::NextVisualLine(TVisualLine& Line) const {
    const QTextLayout* Layout = Line.Block.layout();
    if (Layout && Line.Index + 1 < Layout->lineCount()) {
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
        const QTextLayout* Layout = Previous.layout();
        Line.Index = Layout ? std::max(0, Layout->lineCount() - 1) : 0;
    }
    MeasureVisualLine(Line);
    return true;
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

bool TRichEdit::CanUndo() const {
    return document()->isUndoAvailable();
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
    if (FPopupMenu)
        FPopupMenu->exec(Event->globalPos());
    else
        QTextEdit::contextMenuEvent(Event);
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
