// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared helpers for the QtTest executables: temporary files written by a "writer" the way a
// logging program appends, and a sink that records what a tail worker hands over.

#include "tail/TailThread.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>

namespace testsupport {

// Appends bytes to a file and flushes them at once, as a logging program would.
void AppendToFile(const QString& Path, const QByteArray& Bytes);

// A file's whole content, or "<missing>" when it cannot be read.
QByteArray ReadFile(const QString& Path);

// Replaces a file's whole content.
void WriteFile(const QString& Path, const QByteArray& Bytes);

// Writes Prefix, a hole of HoleBytes (a region of a sparse file that was never written and
// reads as NUL bytes), then Suffix to Path. False when the file system cannot hold such a file
// or does not tell where its holes are.
bool WriteSparseFile(const QString& Path, const QByteArray& Prefix, qint64 HoleBytes,
                     const QByteArray& Suffix);

// Puts the process's local time nine hours ahead of UTC (a zone given by its rule, so no zone
// database is needed), so that a test of local time fails when the code takes UTC by mistake.
// Call it before the test makes any time call.
void UseZoneWithOffset();

// While it lives, Folder refuses new files while File in it still accepts writes, as in an
// installation folder that is read-only for the user but holds a writable settings file. The
// folder is made read-only; a test run as root acts meanwhile as the unprivileged user
// "nobody", since root may write anywhere. Ready() tells whether both hold.
class TReadOnlyFolder {
public:
    TReadOnlyFolder(const QString& Folder, const QString& File);
    ~TReadOnlyFolder();
    TReadOnlyFolder(const TReadOnlyFolder&) = delete;
    TReadOnlyFolder& operator=(const TReadOnlyFolder&) = delete;
    bool Ready() const { return FReady; }

private:
    QString FFolder;
    QString FParent;
    unsigned FParentMode = 0;
    bool FDroppedRoot = false;
    bool FReady = false;
};

// While it lives, a test run as root acts as the unprivileged user "nobody", so that a file's
// permissions refuse it as they refuse any user. Ready() tells whether the process is now
// unprivileged.
class TUnprivileged {
public:
    TUnprivileged();
    ~TUnprivileged();
    TUnprivileged(const TUnprivileged&) = delete;
    TUnprivileged& operator=(const TUnprivileged&) = delete;
    bool Ready() const { return FReady; }

private:
    bool FDroppedRoot = false;
    bool FReady = false;
};

// The writing end of a pipe, as the program that writes a stream holds it. Write gives all the
// bytes to the pipe at once; Close ends the stream (so does the end of the object). A write
// after the reader has gone fails rather than raising SIGPIPE.
class TPipeWriter {
public:
    ~TPipeWriter();
    TPipeWriter(const TPipeWriter&) = delete;
    TPipeWriter& operator=(const TPipeWriter&) = delete;
    bool Ready() const { return FHandle >= 0; }
    bool Write(const QByteArray& Bytes);
    void Close();

protected:
    TPipeWriter();
    int FHandle = -1;
};

// Writes to the FIFO at Path, which a reader must have open already (opening it then never
// waits).
class TFifoWriter : public TPipeWriter {
public:
    explicit TFifoWriter(const QString& Path);
};

// While it lives, the process's standard input is the reading end of a pipe that this object
// writes; the standard input before it comes back at its end.
class TStandardInputPipe : public TPipeWriter {
public:
    TStandardInputPipe();
    ~TStandardInputPipe();

private:
    int FSaved = -1;
};

// Records every call a tail worker makes on the user-interface side. Lines are recorded in
// UTF-8, keyword spans in the worker's own unit (UTF-16 code units); the lines of a Before batch
// are placed as the panes place them.
class TRecordingSink : public TTailSink {
public:
    struct TSubLine {
        QByteArray Line;
        int Start = 0;
        int Length = 0;
        TColor Color = 0;
        TFontStyles Style = 0;
    };

    void AddLines(const TTailBatch& Batch) override;
    void ShowWarning(const QString& Text) override;
    void TailEnded(const QString& Failure) override;
    void EncodingChanged() override;

    // Sub lines as "line|start|length", the form the tables compare against.
    QList<QByteArray> SubLineTexts() const;

    QList<QByteArray> MainLines;
    QList<TSubLine> SubLines;
    // The number of lines of each batch, in order, and whether it was a Before batch.
    QList<int> BatchSizes;
    QList<bool> BatchBefore;
    // Where Before batches go in (-1 until the first other batch came).
    qsizetype MainMark = -1;
    qsizetype SubMark = -1;
    QStringList Warnings;
    QStringList Ended;
    // How many times the worker said its encoding may have changed.
    int EncodingChanges = 0;
    // When not negative, a line is refused (FullText is thrown) once this many lines are held.
    int Capacity = -1;
    QString FullText = QStringLiteral("RichEdit での行の挿入エラー");
    std::function<void()> OnEnded;
    // Called for each keyword line taken, on the user-interface thread, while the worker waits.
    std::function<void()> OnSubLine;
    // Called for each line taken, with the line, while the worker waits: what it does to the
    // file happens before the worker's next poll.
    std::function<void(const QByteArray& Line)> OnMainLine;
};

} // namespace testsupport
