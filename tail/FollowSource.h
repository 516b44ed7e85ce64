// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a session follows. A name given to follow stands for a regular file, read from its last
// position at each poll; a stream that can only be read as it comes (standard input, a FIFO);
// or something that cannot be followed. A source makes the worker of each start and keeps what
// must outlive one worker: an open stream, which a resume reads on.

#include <QString>
#include <memory>

class TTailSink;
class TTailThread;

namespace platform {
class TPipeStream;
}

enum class TTailSource {
    Missing, // nothing of that name
    File,    // a regular file (or a link to one)
    Stream,  // "-" for standard input, or a FIFO
    Device,  // a socket or a device, which is refused
    Other,   // a folder or another kind of entry, which cannot be opened
};

TTailSource TailSourceOf(const QString& Name);

// The message shown when a socket or a device is given to follow.
QString DeviceNotFollowedText(const QString& Name);

// Why Name, which names nothing, cannot be waited for (its folder does not exist, or the system
// refuses to look it up), as the open refusal; empty when a file of that name can appear.
QString WaitRefusal(const QString& Name);

// The name under which a followed source is shown as the document (caption, save question,
// printed footer): the file's name, or "標準入力" for "-".
QString DocumentNameFor(const QString& Name);

class TFollowSource {
public:
    virtual ~TFollowSource() = default;
    // The name given to follow.
    virtual const QString& Name() const = 0;
    // The name the document is shown under.
    virtual QString DocumentName() const = 0;
    // Why following cannot be resumed now (a warning's text); empty when it can.
    virtual QString ResumeRefusal() const = 0;
    // Opens the source for one worker, created suspended and reporting to Sink. Throws
    // Exception("ファイル %s は開けません", with the reason on a second line) when the source
    // cannot be opened or followed.
    virtual std::unique_ptr<TTailThread> NewWorker(TTailSink& Sink) = 0;
    // The file the last worker waited for has appeared (TTailSink::SourceAppeared).
    virtual void Appeared() {}
    // True once the source has ended: the writer of a stream closed it.
    virtual bool Ended() const = 0;
    // What is known of the end beyond the stream's close (a program's exit status, the reason
    // a connection ended); empty when nothing is.
    virtual QString EndText() { return QString(); }
    // True when the source is a file the document can be saved over (not standard input, a
    // command or another machine's file).
    virtual bool NamesFile() const = 0;
};

// A name of the file system, or "-" for standard input. What the name stands for is looked at
// at each start, so a FIFO made anew under the name, or a file put in its place, is what the
// next worker reads. A name that names nothing yet, in a folder that exists, is waited for as
// `tail -F` does: the worker follows the file from the moment it appears; a resume waits again
// as long as the file has not appeared since it was first waited for. A stream is opened once
// (without waiting for a FIFO's writer) and read on by each worker; a FIFO that has ended, or whose
// name now stands for a FIFO made anew, is opened anew at the next start, the old descriptor
// staying open until then.
class TNamedSource : public TFollowSource {
public:
    explicit TNamedSource(QString Name);
    ~TNamedSource() override;

    const QString& Name() const override { return FName; }
    QString DocumentName() const override;
    QString ResumeRefusal() const override;
    std::unique_ptr<TTailThread> NewWorker(TTailSink& Sink) override;
    bool Ended() const override;
    bool NamesFile() const override;
    void Appeared() override { FAwaited = false; }

private:
    QString FName;
    // The last worker waited for the file, which has not appeared since.
    bool FAwaited = false;
    // The stream followed, kept open from one worker to the next; null for a file.
    std::shared_ptr<platform::TPipeStream> FStream;
};

// The warning of a resume while no file is opened, or the file is gone.
QString NothingToResumeText();
