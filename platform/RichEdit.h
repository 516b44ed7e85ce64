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
class QMenu;
class QPrinter;
class TRichEdit;

// Which character attributes of a pane an attribute object reads and writes.
enum class TAttributeScope { Selection, Default };

// The character attributes of a pane's selection (at the caret when nothing is selected) or of
// its default text, as one object that reads and writes them on the pane. Accessors are
// provided by the formatting layer.
class TTextAttributes {
public:
    TTextAttributes(TRichEdit* Pane, TAttributeScope Scope) : FPane(Pane), FScope(Scope) {}
    TRichEdit* Pane() const { return FPane; }
    TAttributeScope Scope() const { return FScope; }

private:
    TRichEdit* FPane;
    TAttributeScope FScope;
};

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

    // Context menu shown on a right click; also the first place a shortcut key is looked up
    // while the pane has the focus.
    QMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(QMenu* Menu) { FPopupMenu = Menu; }

    bool CanUndo() const;
    bool CanPaste() const;
    bool Modified() const;
    void SetModified(bool Value);

    // ---- Character and paragraph attributes (formatting) ----
    // Attributes of the selection (at the caret when nothing is selected) and of the pane's
    // default text; filled in by the formatting layer.
    TTextAttributes SelAttributes() { return TTextAttributes(this, TAttributeScope::Selection); }
    TTextAttributes DefAttributes() { return TTextAttributes(this, TAttributeScope::Default); }

    // ---- Output (document commands) ----

signals:
    // Change of the text (typed, pasted, appended, emptied): the pane's OnChange.
    void Change();
    // Input focus entered the pane: OnEnter.
    void Enter();
    // Selection or caret moved: OnSelectionChange.
    void SelectionChange();

protected:
    void focusInEvent(QFocusEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;

private:
    int FCapacity;
    QMenu* FPopupMenu = nullptr;
};
