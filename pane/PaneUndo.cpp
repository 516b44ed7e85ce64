// SPDX-License-Identifier: GPL-3.0-or-later
#include "pane/PaneUndo.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>

namespace {

int TextLength(const QTextDocument* Document) {
    return Document->characterCount() - 1;
}

// Changes reported by the document one after another, as one stretch: Position, where the
// stretch starts, OldLength characters before the first change stand where NewLength stand after
// the last one, and everything outside the stretch is unchanged.
struct TStretch {
    int Position = -1;
    int OldLength = 0;
    int NewLength = 0;

    void Add(int From, int Removed, int Added) {
        if (Position < 0) {
            Position = From;
            OldLength = Removed;
            NewLength = Added;
            return;
        }
        const int Start = std::min(Position, From);
        const int End = std::max(Position + NewLength, From + Removed);
        const int OldEnd = End - NewLength + OldLength;
        const int NewEnd = End + Added - Removed;
        Position = Start;
        OldLength = OldEnd - Start;
        NewLength = NewEnd - Start;
    }
};

} // namespace

TPaneUndo::TStep TPaneUndo::Capture(int From, int Length) const {
    TStep Step;
    From = std::clamp(From, 0, TextLength(FDocument));
    Length = std::clamp(Length, 0, TextLength(FDocument) - From);
    Step.From = From;
    Step.OldLength = Length;
    QTextCursor Cursor(FDocument);
    Cursor.setPosition(From);
    Cursor.setPosition(From + Length, QTextCursor::KeepAnchor);
    Step.Old = Cursor.selection();
    // The text alone does not bring back a paragraph's alignment, indents or bullet: the
    // formats of every paragraph the stretch touches are kept beside it.
    for (QTextBlock Block = FDocument->findBlock(From); Block.isValid(); Block = Block.next()) {
        Step.OldBlockFormats.append(Block.blockFormat());
        Step.OldBlockCharFormats.append(Block.charFormat());
        if (From + Length < Block.position() + Block.length())
            break;
    }
    return Step;
}

void TPaneUndo::Harvest() {
    if (!FDocument->isUndoAvailable())
        return;
    // Each step is undone to see what it replaced, then all are done again: the document ends
    // as it was, and each step's stretch and old content are known.
    TStretch Stretch;
    const QMetaObject::Connection Watch = QObject::connect(
        FDocument, &QTextDocument::contentsChange,
        [&Stretch](int From, int Removed, int Added) { Stretch.Add(From, Removed, Added); });
    QList<TStep> Taken;
    int Undone = 0;
    while (FDocument->isUndoAvailable()) {
        Stretch = TStretch();
        FDocument->undo();
        ++Undone;
        if (Stretch.Position < 0)
            continue; // a step that changed no text
        TStep Step = Capture(Stretch.Position, Stretch.NewLength);
        Step.NewLength = Stretch.OldLength;
        Taken.prepend(std::move(Step));
    }
    for (int I = 0; I < Undone && FDocument->isRedoAvailable(); ++I)
        FDocument->redo();
    QObject::disconnect(Watch);
    FDocument->clearUndoRedoStacks();
    for (TStep& Step : Taken)
        Push(std::move(Step));
}

void TPaneUndo::Push(TStep Step) {
    // Text typed right after text the newest step typed joins that step, as the document joins
    // a run of typing; a word typed while lines arrive is undone as one, wherever the arriving
    // lines cut the run.
    if (!FSteps.isEmpty() && Step.OldLength == 0) {
        TStep& Last = FSteps.last();
        if (Last.OldLength == 0 && Last.From + Last.NewLength == Step.From) {
            Last.NewLength += Step.NewLength;
            return;
        }
    }
    FChars += Step.OldLength;
    FSteps.append(std::move(Step));
    while (FSteps.size() > 1 && (FSteps.size() > MaxSteps || FChars > MaxChars)) {
        FChars -= FSteps.first().OldLength;
        FSteps.removeFirst();
    }
}

bool TPaneUndo::CanUndo() const {
    return !FSteps.isEmpty() || FDocument->isUndoAvailable();
}

int TPaneUndo::Undo() {
    if (FSteps.isEmpty())
        return -1;
    const TStep Step = FSteps.takeLast();
    FChars -= Step.OldLength;
    const int From = std::clamp(Step.From, 0, TextLength(FDocument));
    const int End = std::clamp(Step.From + Step.NewLength, From, TextLength(FDocument));
    QTextCursor Cursor(FDocument);
    Cursor.beginEditBlock();
    Cursor.setPosition(From);
    Cursor.setPosition(End, QTextCursor::KeepAnchor);
    if (Step.OldLength == 0)
        Cursor.removeSelectedText();
    else
        Cursor.insertFragment(Step.Old);
    QTextBlock Block = FDocument->findBlock(From);
    for (qsizetype I = 0; I < Step.OldBlockFormats.size() && Block.isValid(); ++I) {
        QTextBlockFormat Format = Step.OldBlockFormats.at(I);
        // A bullet list that no longer exists is not referred to.
        if (Format.objectIndex() >= 0 && !FDocument->object(Format.objectIndex()))
            Format.setObjectIndex(-1);
        QTextCursor Paragraph(Block);
        Paragraph.setBlockFormat(Format);
        Paragraph.setBlockCharFormat(Step.OldBlockCharFormats.at(I));
        Block = Block.next();
    }
    Cursor.endEditBlock();
    return From + Step.OldLength;
}

void TPaneUndo::TextRemovedAtStart(int Chars) {
    if (Chars <= 0)
        return;
    // The newest step that touched the removed text goes, and every older one with it: steps
    // are undone newest first, so nothing before a lost step can be reached.
    qsizetype Lost = -1;
    for (qsizetype I = 0; I < FSteps.size(); ++I)
        if (FSteps.at(I).From < Chars)
            Lost = I;
    for (qsizetype I = 0; I <= Lost; ++I)
        FChars -= FSteps.at(I).OldLength;
    FSteps.remove(0, Lost + 1);
    for (TStep& Step : FSteps)
        Step.From -= Chars;
}

void TPaneUndo::TextInsertedAt(int At, int Chars) {
    if (Chars <= 0)
        return;
    // Newest first, each step in the text as it stood before the newer ones were undone: a
    // step after the insertion moves with its text, one before it moves the insertion point by
    // the length it changed, and one that the insertion falls inside goes with every older one.
    for (qsizetype I = FSteps.size() - 1; I >= 0; --I) {
        TStep& Step = FSteps[I];
        if (Step.From >= At) {
            Step.From += Chars;
        } else if (Step.From + Step.NewLength <= At) {
            At += Step.OldLength - Step.NewLength;
        } else {
            for (qsizetype J = 0; J <= I; ++J)
                FChars -= FSteps.at(J).OldLength;
            FSteps.remove(0, I + 1);
            return;
        }
    }
}

void TPaneUndo::Clear() {
    FSteps.clear();
    FChars = 0;
    FDocument->clearUndoRedoStacks();
}
