// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One tail session without a window: what is followed (the followed name, kept apart from the
// document's name, and the source behind it), the options and the encoding the next start uses,
// the worker while one runs, and the rules of opening, stopping and resuming. The window hands
// its commands to the session and shows what the session tells it through TFollowView. Every
// call is made on the user-interface thread.

#include "platform/Encoding.h"
#include "tail/FollowSource.h"
#include "tail/TailSettings.h"
#include "tail/TailThread.h"

#include <QString>
#include <cstdint>
#include <memory>

// What the window shows of a session (status panel 2 and the two tail commands).
enum class TFollowState {
    Idle,      // no worker: nothing opened yet, or stopped
    Following, // a worker follows the source
    Waiting,   // a worker waits for the file to appear under the followed name
    Ended,     // no worker: the writer of the stream followed closed it
};

// The window's side of a session.
class TFollowView {
public:
    virtual ~TFollowView() = default;
    // A new source is taken up under Name (Open): the document takes DocumentName and starts
    // unmodified. The start follows at once; it may fail.
    virtual void SourceOpened(const QString& Name, const QString& DocumentName) = 0;
    // Empties both panes (a start on a newly opened source).
    virtual void ClearPanes() = 0;
    // A worker is about to start: each pane holds at most MaxLines lines (0 or less: the
    // default), and lines the worker fills in above go above the lines shown so far.
    virtual void SessionStarting(std::int32_t MaxLines) = 0;
    // Lines to append or insert, as TTailSink::AddLines says.
    virtual void AddLines(const TTailBatch& Batch) = 0;
    virtual void ShowState(TFollowState State) = 0;
    // The encoding lines are read in (Auto while the file has told none) and the one chosen.
    virtual void ShowEncoding(platform::TEncoding InUse, platform::TEncoding Choice) = 0;
    // A warning with one OK button; the session waits until it is answered.
    virtual void ShowWarning(const QString& Text) = 0;
    // A failure that ended the worker's loop by itself, for the general error handler.
    virtual void ShowFailure(const QString& Text) = 0;
};

class TFollowSession : private TTailSink {
public:
    explicit TFollowSession(TFollowView& View);
    // Releases a running worker without telling the view, which may be going away.
    ~TFollowSession() override;
    TFollowSession(const TFollowSession&) = delete;
    TFollowSession& operator=(const TFollowSession&) = delete;

    // ---- Settings ----
    // The "[Tail]" and "[Keyword]" keys the session keeps. Setting them also makes their
    // encoding the choice for the file followed next.
    TTailSettings Settings() const;
    void SetSettings(const TTailSettings& Settings);
    // The options the next start uses.
    const TTailOptions& TailOptions() const { return FTailOptions; }
    // Replaces the options of the next start and applies them to the running worker at once:
    // the lines read from now on follow the new line rules (filter and keyword lists, looks,
    // match kinds, prefixes, ANSI colours), change tests, interval and priority; numbering
    // goes on and no line is lost. AllOutput and the line limit apply at the next start.
    void SetTailOptions(const TTailOptions& Options);
    platform::TEncoding DefaultEncoding() const { return FDefaultEncoding; }
    // The folder of the last file followed, in this run or an earlier one; empty while none is
    // known.
    const QString& LastFolder() const { return FLastFolder; }

    // ---- What is followed ----
    // Empty while nothing has been opened; "-" for standard input; the command line of a
    // command; the ssh:// address of another machine's file.
    QString TailFileName() const { return FSource ? FSource->Name() : QString(); }
    // What is followed; null while nothing has been opened.
    const TFollowSource* Source() const { return FSource.get(); }
    // What is known of the end of the source when it ended (TFollowState::Ended).
    const QString& EndText() const { return FEndText; }
    // True when Name is the followed file, also under another spelling of its path.
    bool IsFollowedFile(const QString& Name) const;
    // The running worker; null while none runs.
    const TTailThread* TailThread() const { return FTailThread.get(); }
    bool Following() const { return FTailThread != nullptr; }

    // ---- Commands ----
    // Follows Name from now on with cleared panes, after stopping the session. A name that
    // names nothing yet, in a folder that exists, is waited for (TFollowState::Waiting) and
    // followed from its start once it appears. Throws Exception("ファイル %s は開けません", with
    // the reason on a second line) when Name cannot be opened or followed (a folder, a socket,
    // a file it may not read, a name whose folder is missing): nothing changes then, and a
    // session running on another source goes on.
    // An ssh://[user@]host[:port]/path address follows that file on another machine; a
    // malformed one is refused before anything changes (throws).
    void Open(const QString& Name);
    // Follows what the command line Command writes, run by /bin/sh -c, as Open does a name.
    void OpenCommand(const QString& Command);
    // Starts a worker on the source, emptying the panes first when ClearPanes is set. Throws
    // when the source cannot be opened; nothing changes then.
    void Start(bool ClearPanes);
    // Stops and releases the worker, running its pending hand-offs meanwhile. Always true.
    bool Stop();
    // Starts a worker again on the same source without clearing the panes and without showing
    // what the file holds now (AllOutput is off for that start only; the options stay as they
    // are, also when the start fails). Warns instead when there is nothing to follow; a file
    // still awaited is waited for again.
    void Resume();
    // Stops and forgets the source (a new document follows nothing).
    void Close();

    // ---- Encoding ----
    // The encoding chosen for the followed file (Auto: found from its bytes); it applies to
    // the lines read from now on, in the running worker too.
    platform::TEncoding EncodingChoice() const { return FEncodingChoice; }
    void SetEncodingChoice(platform::TEncoding Choice);
    // The encoding lines are read in: the running worker's, else the choice.
    platform::TEncoding EncodingInUse() const;

private:
    void OpenSource(std::unique_ptr<TFollowSource> Source);
    void StartWith(const TTailOptions& Options, bool ClearPanes);
    // Configures and starts Thread, a worker just made by the source.
    void Begin(std::unique_ptr<TTailThread> Thread, const TTailOptions& Options);
    void ShowEncoding();
    // The worker's hand-offs.
    void AddLines(const TTailBatch& Batch) override;
    void ShowWarning(const QString& Text) override;
    void SourceAppeared() override;
    void TailEnded(const QString& Failure) override;
    void EncodingChanged() override;

    TFollowView& FView;
    TTailOptions FTailOptions;
    platform::TEncoding FDefaultEncoding = platform::TEncoding::Auto;
    platform::TEncoding FEncodingChoice = platform::TEncoding::Auto;
    QString FLastFolder;
    QString FEndText;
    // What is followed; null while nothing has been opened.
    std::unique_ptr<TFollowSource> FSource;
    std::unique_ptr<TTailThread> FTailThread;
};
