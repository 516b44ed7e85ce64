// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The undo history of the user's own edits in a pane, kept apart from the lines that tailing
// appends and drops. The document records the user's edits in its own history as usual; before
// the program changes the document itself (appending lines, dropping the oldest ones), those
// records are moved into this history, which refers to the text by offsets that the program's
// changes leave valid: appends go after everything, and a drop at the start moves every step
// back by the characters dropped (lines filled in above move the steps below them on). So
// the user can undo a note typed, a deletion or a format change however many lines arrived
// since, and memory stays bounded: the steps are capped, and a step whose text has been
// dropped is forgotten together with every older one.

#include <QList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocumentFragment>

class QTextDocument;

class TPaneUndo {
public:
    // Steps kept at most, and characters of replaced text kept at most (the newest step is
    // always kept, however large).
    static constexpr int MaxSteps = 100;
    static constexpr qsizetype MaxChars = 4 * 1024 * 1024;

    explicit TPaneUndo(QTextDocument* Document) : FDocument(Document) {}

    // Moves the steps the document recorded since the last call into this history and empties
    // the document's own. The document is left exactly as it was; the caller keeps the view
    // and caret of its editor (the document is taken back and forward through those steps).
    void Harvest();
    // True when there is a step to undo (in this history or still in the document's own).
    bool CanUndo() const;
    // Undoes the newest step of this history (Harvest first, then switch the document's undo
    // off, so that nothing is recorded there). Returns the offset where the restored text
    // ends, or -1 when there was nothing to undo.
    int Undo();
    // Chars characters were removed from the start of the document: every step moves back with
    // its text; a step that touched the removed text is forgotten with every older one.
    void TextRemovedAtStart(int Chars);
    // Chars characters were inserted at offset At (lines filled in above others): the steps
    // after it move with their text; a step the insertion fell inside is forgotten with every
    // older one.
    void TextInsertedAt(int At, int Chars);
    void Clear();
    int StepCount() const { return static_cast<int>(FSteps.size()); }

private:
    // Undoing a step puts Old, with the block formats of its paragraphs, in place of the
    // NewLength characters that begin at From.
    struct TStep {
        int From = 0;
        int NewLength = 0;
        int OldLength = 0;
        QTextDocumentFragment Old;
        QList<QTextBlockFormat> OldBlockFormats;
        QList<QTextCharFormat> OldBlockCharFormats;
    };

    // The content of Length characters at From as it stands, with its paragraphs' formats.
    TStep Capture(int From, int Length) const;
    void Push(TStep Step);

    QTextDocument* FDocument;
    QList<TStep> FSteps; // oldest first
    qsizetype FChars = 0;
};
