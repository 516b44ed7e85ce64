// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The rich-text pane: a QTextEdit offering the operations the program performs on its two
// panes. Text, selection and search offsets all count in one unit, the pane's own (a
// QTextDocument position; a line break counts as one unit, and Text() returns the text with
// "\n" between lines so that offsets into it match selection positions).
// Appending lines never moves the reader: the caret, the selection, the undo history of the
// user's own edits and the view stay where they are, except that a view showing the end keeps
// showing it. The pane holds a set number of lines; past it the oldest are dropped from the
// top, as many as each batch brings beyond the limit, so memory stays flat over a long session
// and no drop holds the window longer than a batch. Lines can also be filled in above the lines
// appended (a long file shown newest lines first), with the reader left alone too. The pane's
// document layout (PaneLayout.h) lays out only what is shown or measured.

#include "pane/PaneUndo.h"
#include "platform/SysUtils.h"
#include "settings/SettingsDefaults.h"
#include "tail/LineFormatter.h"

#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>
#include <climits>
#include <functional>

class QIODevice;
class QMenu;
class QPrinter;
class TPaneLayout;
class TRichEdit;

// ---- Character and paragraph attributes ----

// Pitch of a face as the font dialog and the attribute records carry it.
enum class TFontPitch { Default, Fixed, Variable };

// Character sets as far as the program names them.
constexpr int DEFAULT_CHARSET = 1;
constexpr int SHIFTJIS_CHARSET = 128;

// The character attributes of a pane's selection or of its default text. A light handle:
// every read and write goes to the pane at once. Sizes are whole points (read truncating
// toward zero); the four style flags are read and written together as one mask.
class TTextAttributes {
public:
    enum class TTarget { Selection, Default };
    TTextAttributes(TRichEdit* Pane, TTarget Target) : FPane(Pane), FTarget(Target) {}

    TFontStyles Style() const;
    void SetStyle(TFontStyles Style);
    int Size() const;
    void SetSize(int Points);
    QString Name() const;
    void SetName(const QString& Name);
    // clWindowText is the pane's automatic text colour; the default text keeps any other
    // system colour as that system colour (a selection takes it as the automatic one).
    TColor Color() const;
    void SetColor(TColor Color);
    int Charset() const;
    void SetCharset(int Charset);
    TFontPitch Pitch() const;
    void SetPitch(TFontPitch Pitch);

    // The attributes as a font (face, size, styles, pitch) and writing all of them at once
    // together with a colour, as the font dialog hands them over.
    QFont Font() const;
    void Assign(const QFont& Font, TColor Color);

    TTarget Target() const { return FTarget; }
    TRichEdit* Pane() const { return FPane; }

private:
    QTextCharFormat Read() const;
    void Write(const QTextCharFormat& Changes);

    TRichEdit* FPane;
    TTarget FTarget;
};

// Paragraph alignment; the first three match the alignment buttons' tags.
enum class TAlignment { LeftJustify = 0, RightJustify = 1, Center = 2, Justify = 3 };
enum class TNumberingStyle { None, Bullet };

// The paragraph attributes of the paragraphs a pane's selection touches. Indents are whole
// points: FirstIndent from the left edge of the text area, LeftIndent the offset of the
// paragraph's other lines relative to its first line, RightIndent from the right edge. Each
// write sets only the one field named.
class TParaAttributes {
public:
    explicit TParaAttributes(TRichEdit* Pane) : FPane(Pane) {}

    int FirstIndent() const;
    void SetFirstIndent(int Points);
    int LeftIndent() const;
    void SetLeftIndent(int Points);
    int RightIndent() const;
    void SetRightIndent(int Points);
    TAlignment Alignment() const;
    void SetAlignment(TAlignment Alignment);
    TNumberingStyle Numbering() const;
    void SetNumbering(TNumberingStyle Numbering);

private:
    TRichEdit* FPane;
};

// Characters of a line in a format of their own.
struct TPaneSpan {
    int Start = 0;
    int Length = 0;
    QTextCharFormat Format{};
};

// A line to append, with a span to mark in the keyword look: MarkStart and MarkLength count in
// the pane's units within Text; no span when MarkLength is 0. Spans, when there are any, give
// the line's formats instead (sorted, not overlapping; the rest of the line is plain).
struct TPaneLine {
    QString Text;
    int MarkStart = 0;
    int MarkLength = 0;
    QList<TPaneSpan> Spans{};
    // A number the program gives the line, found again with LineTag and FindLine; -1 for none
    // (as a line typed by the user has).
    int Tag = -1;
};

class TRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichEdit(QWidget* Parent = nullptr);

    // ---- Lines and text (core; appending and the line limit: RichEditAppend.cpp) ----
    // Appends Line as the new last line, as plain text (a line that looks like HTML or RTF is
    // shown as it is), as AppendLines does.
    void AppendLine(const QString& Line);
    // Appends Lines as new last lines, as plain text, and gives each marked span the colour
    // MarkColor (clWindowText: the pane's own) and exactly the styles MarkStyle, through the
    // text's formatting (nothing is selected). The caret, the selection and the undo history
    // stay as they are. The view stays where it is, unless it shows the end of the pane and
    // nothing is selected (and, for a pane that does not follow while focused, the pane has no
    // focus): then it goes on showing the end. When the pane then holds more than MaxLines()
    // lines or Capacity() characters, exactly as many of the oldest lines as it holds beyond
    // them are dropped from the top; the view, caret and selection stay on the text they were
    // on, and LinesDropped reports it. The pane reports one change and
    // is modified. A single line longer than Capacity() is refused: the lines before it stay
    // appended, and it throws Exception("RichEdit での行の挿入エラー").
    void AppendLines(const QList<TPaneLine>& Lines, TColor MarkColor = clWindowText,
                     TFontStyles MarkStyle = 0);
    // Lines given to InsertLines from now on go just above the first line appended after this
    // call, below the lines inserted before them; until a line has been appended (or once the
    // pane has been emptied), they are appended.
    void MarkInsertionPoint();
    // Inserts Lines at the insertion point (MarkInsertionPoint) as AppendLines appends them:
    // plain text, marked spans, the limits (a full pane drops its oldest lines, but only those
    // above the point, which are older than the lines below it), a line longer than Capacity()
    // refused. The caret, the selection, the undo history of the user's edits and the view stay
    // on the text they were on, and a view that shows the end (as AppendLines decides it) goes
    // on showing it.
    void InsertLines(const QList<TPaneLine>& Lines, TColor MarkColor = clWindowText,
                     TFontStyles MarkStyle = 0);
    // How many of Lines, appended in order, are taken: those before the first line that alone
    // is longer than Capacity().
    qsizetype LinesThatFit(const QList<TPaneLine>& Lines) const;
    int LineCount() const;
    // Offset of the first character of line Line (0-based); -1 when there is no such line.
    int LineIndex(int Line) const;
    // Line (0-based) that holds offset Pos.
    int LineFromChar(int Pos) const;
    QStringList Lines() const;
    QString Text() const;
    int TextLength() const;
    // Empties the pane (undo history included) and clears the modified flag.
    void Clear();

    // Most lines the pane holds; the oldest lines go when an append passes it. A value of 0
    // or less is the default, DefMaxLines.
    int MaxLines() const { return FMaxLines; }
    void SetMaxLines(int Lines);
    // Most characters the pane holds, a bound for very long lines; the oldest lines go when an
    // append passes it, and a single line longer than this is refused.
    int Capacity() const { return FCapacity; }
    void SetCapacity(int Chars) { FCapacity = Chars; }
    // Whether a view that shows the end follows new lines while the pane has the focus (on by
    // default; the lower pane stands still while the user works in it).
    void SetFollowsWhileFocused(bool Value) { FFollowsWhileFocused = Value; }
    // True when the view shows the end of the pane (scrolled to the bottom, or no scrolling).
    // A view that shows the end stays at the end when the pane's size or its text's layout
    // changes (a resized window, a dragged splitter, word wrap, a font), whatever the new
    // scroll range; whether it showed the end is taken from where the reader last scrolled it,
    // or where the last append or insertion left it.
    bool ViewAtEnd() const;
    // The pane's document layout (PaneLayout.h): it lays out only what is shown or measured.
    TPaneLayout* Layout() const { return FLayout; }

    // The formats of a followed line (RichEditLooks.cpp): the colours and styles its log's
    // escape sequences gave it (Colors; the sixteen named colours in shades that read on this
    // pane's background), and every keyword match over them in its keyword's look (Marks).
    QList<TPaneSpan> LineSpans(const QList<TAnsiRun>& Colors,
                               const QList<TKeywordSpan>& Marks) const;
    // The colour of an ANSI colour on this pane, as text (Text) or as background.
    QColor AnsiColor(const TAnsiColor& Color, bool Text) const;
    // The format a keyword look gives its matches (the common look of a keyword too).
    static QTextCharFormat LookFormat(const TKeywordLook& Look);

    // ---- Lines by their tags (RichEditAppend.cpp) ----
    // The tag of line Line (0-based), -1 when it has none or there is no such line.
    int LineTag(int Line) const;
    // The first line from From on (Step 1) or back (Step -1), From included, with a tag that
    // passes Test; -1 when there is none.
    int FindLine(int From, int Step, const std::function<bool(int)>& Test) const;
    // Selects line Line whole (without its line end) and scrolls it into view.
    void SelectLine(int Line);

    // ---- Selection, find, scrolling (core) ----
    int SelStart() const;
    void SetSelStart(int Pos); // empty selection (caret) at Pos
    int SelLength() const;
    void SetSelLength(int Len); // selection from SelStart() for Len units, caret at its end
    // Offset of the first match of What between From and To, or -1.
    int FindText(const QString& What, int From, int To, bool MatchCase, bool WholeWord) const;
    // A word is made of letters, digits and underscores (the whole-word rule of FindText).
    static bool IsWordChar(QChar C);
    void ScrollCaret();
    // Scrolls by whole lines and by columns of average character width; the line arrived at
    // stands flush with the top of the view.
    void LineScroll(int Lines, int Columns);

    // Context menu shown on a right click; also the first place a shortcut key is looked up
    // while the pane has the focus.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Menu) { FPopupMenu = Menu; }

    // The user's own edits, kept across appended and dropped lines (PaneUndo.h). Undo undoes
    // the newest one, puts the caret at its end and scrolls to it.
    bool CanUndo() const;
    void Undo();
    bool CanPaste() const;
    bool Modified() const;
    void SetModified(bool Value);

    // ---- Character and paragraph attributes (formatting) ----
    // Attributes of the selection (at the caret when nothing is selected) and of the pane's
    // default text, the format of text that carries none of its own.
    TTextAttributes SelAttributes();
    TTextAttributes DefAttributes();
    // Paragraph attributes of the paragraphs the selection touches (read from the first).
    TParaAttributes Paragraph();

    // Background colour of the pane (the text area and its margins), as it was set: a system
    // colour stays one (clWindow at first), so the pane follows the theme.
    TColor BGColor() const { return FBGColor; }
    void SetBGColor(TColor Color);
    // Sets the pane's palette from its background colour and its default text's colour. The
    // automatic text colour is shown black or white where the theme's text colour could not
    // be read on the background.
    void ApplyColors();

    // Formatting rectangle, in pixels within ClientRect(): the text is laid out inside it.
    void SetRect(const QRect& Rect);
    // The pane's client area (inside the frame and scroll bars), at (0, 0).
    QRect ClientRect() const;

    // ---- Output (document commands) ----
    // The whole pane as one RTF document: fonts, colours, character styles and sizes,
    // paragraph alignment, indents and bullets.
    QByteArray StreamOutRtf() const;
    // The pane's lines, each followed by CR LF (the last one too), in the ANSI code page.
    QByteArray StreamOutText() const;
    // Prints the whole pane as a document, one job named DocName: the text laid out at the
    // size the pane shows it, inside margins of 20 mm (the printer's own where they are
    // larger), and on every page a footer with DocName's file name and "page / pages".
    // False when the printer could not be started (a PDF that cannot be created).
    bool Print(QPrinter& Printer, const QString& DocName) const;

signals:
    // Change of the text (typed, pasted, appended, emptied): the pane's OnChange.
    void Change();
    // Input focus entered the pane: OnEnter.
    void Enter();
    // Selection or caret moved: OnSelectionChange.
    void SelectionChange();
    // Count lines were dropped from the top to keep the pane within its limits.
    void LinesDropped(int Count);
    // A double-click with Ctrl put the caret on a line (the editor's own double-click selects
    // a word; with Ctrl, the line is acted on instead).
    void LineActivated();

protected:
    void changeEvent(QEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    // The undo key undoes through the pane's own history (Undo), not the document's.
    void keyPressEvent(QKeyEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    // Dragged files are not text for the pane: the drag is left to the window around it,
    // which opens them. Text dragged in or within the pane is inserted or moved as usual.
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dragMoveEvent(QDragMoveEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    // A line as the pane lays it out (a wrapped paragraph has several), with its top and
    // height in document pixels, which are the vertical scroll bar's units. A paragraph not
    // laid out yet counts as its estimated lines, evenly high.
    struct TVisualLine {
        QTextBlock Block;
        int Index;
        qreal Top;
        qreal Height;
    };
    TVisualLine VisualLineAt(int Y) const;
    void MeasureVisualLine(TVisualLine& Line) const;
    bool NextVisualLine(TVisualLine& Line) const;
    bool PreviousVisualLine(TVisualLine& Line) const;
    void AlignScrollRange();
    // The look of a marked span, and a line's text put in at Cursor with its span marked.
    static QTextCharFormat MarkFormat(TColor Color, TFontStyles Style);
    static void PutLineText(QTextCursor& Cursor, const TPaneLine& Line,
                            const QTextCharFormat& Mark);
    // True when the view follows the newest line through an append or insertion.
    bool FollowsNewLines() const;
    // Shows the end of the pane, its last lines laid out so that the end is exact.
    void ShowEnd();
    // Lays out what the view shows, and in a wrapping pane the screen above it too (where the
    // keys that move the caret up and a page up go), before it is drawn: a paragraph above the
    // view that turns out taller or shorter than estimated moves the view with the text.
    void PrepareView();
    void KeepViewOnItsText(qreal Top, int OldHeight, int NewHeight);
    // The pane holds no line: an empty document that is not a single empty line appended.
    bool NoLines() const;
    // The view's place noted after the reader or the program scrolled it, and a view that was
    // at the end brought back there when the scroll range changed (see ViewAtEnd).
    void NoteViewAtEnd();
    void KeepViewAtEnd();
    // Lines have been put in (an append or insertion), which decided where the view went;
    // Follow tells whether that is the end.
    void EndPutting(bool Follow);
    // Drops the oldest lines when the pane holds more than its limits, MaxDrop at most; returns
    // how many, and in ViewTop where the view goes to stay on the same text (unless Following).
    int DropOldestLines(bool Following, int& ViewTop, int MaxDrop = INT_MAX);
    // Moves the user's edits from the document's history into FUndo, leaving the caret,
    // selection and view as they were.
    void HarvestEdits();
    // Puts the caret and selection at these offsets when they are not there.
    void RestoreCaret(int Anchor, int Position);
    // How many of Lines go in before the first one the pane refuses; throws when it refuses the
    // first.
    qsizetype LinesToPut(const QList<TPaneLine>& Lines) const;
    // Tells the pane's listeners that Put lines of Lines went in and Dropped old lines went
    // (CaretLineMoved: the caret's line number changed anyway), then throws when a line was
    // refused.
    void LinesPut(const QList<TPaneLine>& Lines, qsizetype Put, int Dropped, bool CaretLineMoved);

    TPaneLayout* FLayout = nullptr;
    int FCapacity;
    int FMaxLines;
    bool FFollowsWhileFocused = true;
    TPaneUndo FUndo;
    // Where InsertLines puts its lines (it stays before text typed there), or, while
    // FInsertPending, not set yet: the next append sets it.
    QTextCursor FInsertAt;
    bool FInsertPending = false;
    // The document's one empty block is an empty line that was appended, not an empty pane.
    bool FBlankLineOnly = false;
    // The view showed the end when it last moved; while lines are put in (FPutting) the
    // putting decides where it goes.
    bool FViewWasAtEnd = true;
    bool FPutting = false;
    bool FPreparing = false;
    QMenu* FPopupMenu = nullptr;
    TColor FBGColor = clWindow;
    bool FApplyingColors = false; // the palette change is ApplyColors' own
};
