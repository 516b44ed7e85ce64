#pragma once

// The rich-text pane: a QTextEdit offering the operations the program performs on its two
// panes. Text, selection and search offsets all count in one unit, the pane's own (a
// QTextDocument position; a line break counts as one unit, and Text() returns the text with
// "\n" between lines so that offsets into it match selection positions).
// Appending a line is not undoable and empties the undo history, so memory stays flat over a
// long session.

#include "platform/SysUtils.h"

#include <QTextCharFormat>
#include <QTextEdit>

class QIODevice;
class QPrinter;

class TRichEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichEdit(QWidget* Parent = nullptr);

    // ---- Lines and text (core) ----
    // Appends Line as the new last line, as plain text (a line that looks like HTML or RTF is
    // shown as it is). Leaves the caret at the end and the pane modified. Throws
    // Exception("RichEdit での行の挿入エラー") when the pane would exceed Capacity().
    void AppendLine(const QString& Line);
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

    // Most characters the pane holds; an append beyond it is refused.
    int Capacity() const { return FCapacity; }
    void SetCapacity(int Chars) { FCapacity = Chars; }

    // ---- Selection, find, scrolling (core) ----
    int SelStart() const;
    void SetSelStart(int Pos);   // empty selection (caret) at Pos
    int SelLength() const;
    void SetSelLength(int Len);  // selection from SelStart() for Len units, caret at its end
    // Offset of the first match of What between From and To, or -1.
    int FindText(const QString& What, int From, int To, bool MatchCase, bool WholeWord) const;
    void ScrollCaret();
    void LineScroll(int Lines, int Columns);

    bool CanUndo() const;
    bool CanPaste() const;
    bool Modified() const;
    void SetModified(bool Value);

    // ---- Character and paragraph attributes (formatting) ----
    // Attributes of the selection (at the caret when nothing is selected) and of the pane's
    // default text; filled in by the formatting layer.

    // ---- Output (document commands) ----
    // The whole pane as one RTF document: fonts, colours, character styles and sizes,
    // paragraph alignment, indents and bullets.
    QByteArray StreamOutRtf() const;
    // Prints the whole pane, laid out as the pane shows it, page after page on Printer as one
    // job named DocName.
    void Print(QPrinter& Printer, const QString& DocName) const;

signals:
    // Change of the text (typed, pasted, appended, emptied): the pane's OnChange.
    void Change();
    // Input focus entered the pane: OnEnter.
    void Enter();
    // Selection or caret moved: OnSelectionChange.
    void SelectionChange();

protected:
    void focusInEvent(QFocusEvent* Event) override;

private:
    int FCapacity;
};
