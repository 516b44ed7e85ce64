// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The worker that follows one file, or one stream (standard input, a FIFO), for one tail
// session: its loop waits for a change, reads what is new in bounded chunks, cuts it into lines
// and decodes them, has the line formatter make them pane lines, and hands them over in
// batches, holding an unfinished last line briefly for its end. What a poll finds is the
// file's change state's to say (FileChangeState.h).

#include "platform/FileWatch.h"
#include "platform/PipeStream.h"
#include "tail/FileChangeState.h"
#include "tail/LineFormatter.h"
#include "tail/LineSplitter.h"
#include "tail/TailDecoder.h"
#include "tail/TailOptions.h"

#include <QString>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Lines handed over together, in the file's order, each with the looks of its keywords.
struct TTailBatch {
    QList<TTailLine> Lines;
    // The lines come before every line this session has shown so far: AllOutput on a long
    // file shows the file's last lines first and then fills in the lines above them.
    bool Before = false;
};

// What the worker reaches on the user-interface side. Every call runs on the user-interface
// thread. The main window implements it with its two panes; tests implement it with a recorder.
class TTailSink {
public:
    virtual ~TTailSink() = default;
    // Appends the batch's lines in order as new last lines of the upper pane and the copies of
    // its keyword lines to the lower pane, and marks each keyword in both panes, as if the
    // lines came one at a time; a full pane drops its oldest lines. Throws when a pane refuses a
    // line (one longer than a pane holds): the lines before it stay, and the worker's loop ends.
    // The worker waits meanwhile.
    // A batch marked Before is not appended: each pane inserts its lines, in order, just above
    // the first line of this session's first batch that was not marked so, below the lines of
    // earlier Before batches; until such a batch has come, they are appended. The reader's view,
    // caret and selection stay on their text.
    virtual void AddLines(const TTailBatch& Batch) = 0;
    // The file was missing when the loop started: show the warning text. The worker waits.
    virtual void ShowWarning(const QString& Text) = 0;
    // The file a worker waited for has appeared and is followed from now on. Delivered like
    // TailEnded.
    virtual void SourceAppeared() {}
    // The worker's loop ended by itself (not by Stop): Failure is the failure's text, empty
    // after the missing-file warning and at the end of a stream (its writer closed it). Delivered
    // as a queued call after the worker's loop has ended, and only while the worker still exists
    // and has not been stopped, so the owner may release the worker right here.
    virtual void TailEnded(const QString& Failure) = 0;
    // The encoding the worker reads its file in may have changed: it was detected from the
    // file's bytes. TTailThread::Encoding() tells the one in use. Delivered like TailEnded.
    virtual void EncodingChanged() {}
};

class TTailThread : public QThread {
public:
    // When the file is opened: at construction, or once it appears under its name.
    enum class TOpen { Now, WhenItAppears };
    // Opens FileName for shared reading; throws Exception("ファイル %s は開けません", with the
    // reason) on failure. The thread waits for start() (a session starts it with the priority
    // from platform::ThreadPriorityFor, which the thread applies to itself).
    // WhenItAppears: the file is not opened yet; the loop waits for a file of that name to
    // appear (woken by its folder's notifications where they come, else at each SleepTime),
    // tells the sink SourceAppeared, and reads it from its start, all of it once, whatever
    // AllOutput says: a file that appears is new content. A file that appears and cannot be
    // opened ends the loop with the open failure.
    TTailThread(const QString& FileName, TTailSink* Sink, TOpen Open = TOpen::Now);
    // Follows a stream instead: everything that arrives is shown (there is no existing content
    // to skip, whatever AllOutput says), and the end of the stream ends the loop as a failure
    // does, with an empty text. The stream may outlive the worker, so that a later worker
    // goes on reading it.
    TTailThread(std::shared_ptr<platform::TPipeStream> Stream, TTailSink* Sink);
    // Stops the worker and waits for its end on the UI thread, running its pending hand-offs.
    // Must not be called from inside one of this worker's AddLines/ShowWarning.
    ~TTailThread() override;

    // Takes the options: the change tests, the poll interval, AllOutput and the line limit
    // before start(), the line rules (LineRulesFrom) as SetRules does.
    void SetOptions(const TTailOptions& Options);
    // The rules the lines read from now on are shown by. Callable from any thread, also during a
    // hand-off: the worker takes them up before the next line it formats.
    void SetRules(std::shared_ptr<const TLineRules> Rules);
    // Options confirmed while the worker runs: the line rules, the change tests, the interval
    // and the priority apply to the lines read from now on (a wait under the old interval ends
    // at once). AllOutput and the line limit are a start's and stay. Callable from any thread.
    void ApplyOptions(const TTailOptions& Options);
    // The encoding to read the file in; Auto reads it in the one its bytes tell. Callable from
    // any thread: the worker takes it up before its next read, so it applies to the lines read
    // from then on.
    void SetEncoding(platform::TEncoding Choice);
    // The encoding lines are read in from now on: the choice, or what the file's bytes told
    // (Auto while they told nothing yet). Callable from any thread.
    platform::TEncoding Encoding() const;
    // Ends the loop at the next batch boundary: the batch being handed over is finished, the
    // rest of what was read is dropped. Wakes any wait at once. Callable from any thread, also
    // before the thread has been started.
    void Stop();

    // Settings for tests and benchmarks; call them before start().
    // Bytes read per step while taking in new text; lines come out the same for any size.
    void SetChunkSize(std::int64_t Bytes) { FChunkSize = Bytes > 0 ? Bytes : 1; }
    // Longest line handed over whole, in bytes; a longer line comes in pieces of this size.
    void SetMaxLineLength(qsizetype Bytes) { FLineSplitter.SetMaxLineLength(Bytes); }
    // Where a batch is cut: after this many lines, or once its lines hold this many characters.
    void SetBatchLimits(int Lines, qsizetype Bytes);
    // How long an unfinished last line waits for more of itself, in milliseconds; at most
    // SleepTime counts.
    void SetLineGrace(int Milliseconds) { FLineGrace = Milliseconds > 0 ? Milliseconds : 0; }
    // The clock the worker's waits are measured with (how long an unfinished last line is
    // held): the steady clock, unless a test passes its own.
    using TClock = std::chrono::steady_clock;
    void SetClock(std::function<TClock::time_point()> Now) { FNow = std::move(Now); }
    // Off: no change notification; only the timed poll at SleepTime finds changes. A stream
    // is always waited on through its descriptor.
    void SetChangeNotification(bool On);
    // AllOutput on a file with more lines than this: its last this many lines are handed over
    // first, then the lines above them in Before batches of at most Lines lines or Bytes
    // characters. 0 hands the whole file over from its top.
    void SetFillSplit(std::int64_t Lines) { FFillSplit = std::max<std::int64_t>(0, Lines); }
    void SetFillBatchLimits(int Lines, qsizetype Bytes);

    // Options the worker ended up with: an interval of 0 or less polls every 1000 ms, and
    // neither change test chosen tests the size. Read them once the thread has ended.
    std::int32_t SleepTime() const { return FSleepTime; }
    bool CheckFileSize() const { return !FPipe && FCheckFileSize; }
    bool CheckTimeStamp() const { return !FPipe && FCheckTimeStamp; }
    // True while the worker waits for its file to appear (TOpen::WhenItAppears). Readable from
    // any thread.
    bool Waiting() const { return FWaiting.load(); }
    // True when changes of the file wake the worker's wait (the file is watched); read it
    // before start() or once the thread has ended.
    bool ChangeNotification() const { return FWatch->Notifying(); }

    // Progress, readable from any thread: polls made so far; the file position up to which
    // every line has been handed over; the position up to which the file has been read (an
    // unfinished last line waiting for its end lies between the two); the kernel's id of the
    // worker's thread once it runs (0 before). A stream's positions count the bytes read from
    // it.
    int PollCount() const { return FPollCount.load(); }
    std::int64_t ReadPosition() const { return FReadPosition.load(); }
    std::int64_t ReadEnd() const { return FReadEnd.load(); }
    std::int64_t ThreadId() const { return FThreadId.load(); }
    // True while AllOutput fills in the lines above the last lines it showed first; the lines
    // up to ReadPosition() are all handed over once it is false again.
    bool Filling() const { return FFilling.load(); }

    static constexpr std::int64_t DefaultChunkSize = 64 * 1024;
    static constexpr qsizetype DefaultMaxLineLength = TLineSplitter::DefaultMaxLineLength;
    // A batch of this size costs the user-interface thread a few milliseconds at most in the
    // shown panes, the lower pane's copies included (bench_follow measures it; the figures are
    // in docs/performance.md).
    static constexpr int DefaultBatchLines = 300;
    static constexpr qsizetype DefaultBatchBytes = 64 * 1024;
    // Writers that emit one line in several writes finish it within microseconds; tens of
    // milliseconds cover a busy machine without delaying an unfinished line noticeably.
    static constexpr int DefaultLineGrace = 50;
    // Several screens of the newest lines, shown in some tens of milliseconds, so that the end
    // of a big file is in view at once and there is text to read while the rest comes in.
    static constexpr std::int64_t DefaultFillSplit = 1000;
    // The lines filled in above land out of view, so larger batches spend less on hand-offs
    // and pauses; this size keeps a batch of both panes, painting included, well inside the
    // window's pause budget while filling nearly as fast as larger ones (bench_limit and
    // bench_follow measure it; docs/performance.md has the figures).
    static constexpr int DefaultFillBatchLines = 500;
    static constexpr qsizetype DefaultFillBatchBytes = 128 * 1024;

protected:
    void run() override; // Execute

private:
    void Execute();
    void TailLoop();
    // Waits for the file to appear and opens it; false when stopped first, or when the file
    // cannot be opened (reported).
    bool WaitForFile();
    // One poll of the file; true when there is new text to read.
    bool CheckChanged();
    void ReadNewText();
    // Formats one line read and puts it into the batch. Unfinished: the line was not ended by
    // a line end (its rest comes as another line).
    void HandleLine(QByteArrayView Line, bool Unfinished = false);
    // Takes up rules set by SetRules since the last line.
    void ApplyRules();
    // The change tests of Options, for the file followed now and for one opened later.
    void SetChecks(const TTailOptions& Options);
    // Encoding (TailThreadEncoding.cpp).
    void SampleEncoding();
    void ApplyEncodingChoice();
    QByteArray TakeText(std::int64_t Offset, const QByteArray& Bytes);
    void SyncEncoding();
    // Positions of a file in UTF-16 are kept at even offsets.
    int CodeUnit() const;
    std::int64_t AlignedPosition(std::int64_t Position) const;
    void HandOff();
    void WaitForChange();
    void ReleaseHeldLine();
    void Pause(int Milliseconds);
    TClock::time_point Now() const { return FNow(); }
    // The file followed (not a stream).
    platform::TReadStream& Stream() { return FFile->Stream(); }
    void ReportEnd(const QString& Failure);
    // Queues a call to the sink on the user-interface thread without waiting for it; it is
    // skipped when the worker was stopped or released meanwhile.
    void PostToSink(std::function<void(TTailSink&)> Call);
    // The end of a piece of text: an unfinished last line is held for its end, or the text
    // ends here; what is ready goes over.
    void FinishPiece(bool Grew, std::int64_t FirstNumber);
    // How much one read at Offset takes.
    std::int64_t ChunkSizeAt(std::int64_t Offset) const;
    // Where the source has been read up to.
    std::int64_t SourcePosition() const;
    // AllOutput (TailThreadFill.cpp): where the last lines to show begin, the stream put there and
    // the line counter set; then the newest lines first and those above them after.
    struct TFillPlan {
        std::int64_t Start = 0;  // where the lines shown begin
        std::int64_t Split = 0;  // where the lines shown first begin; Start when there is no split
        std::int64_t Number = 1; // the number of the line at Start
    };
    TFillPlan StartAtLastLines();
    void FillNewestFirst(const TFillPlan& Plan);
    void FillAbove(const TFillPlan& Plan);
    // The loop for a stream, and one read of what has arrived (true when something had).
    void StreamLoop();
    bool ReadStream();

    QString FFileName;
    // The file followed, with what the polls know of it; none for a stream, and none while the
    // file is waited for.
    std::unique_ptr<TFileChangeState> FFile;
    std::atomic<bool> FWaiting{false};
    // The change tests, kept for a file opened only once it appears.
    bool FCheckFileSize = true;
    bool FCheckTimeStamp = false;
    // The stream followed instead of a file, or none.
    std::shared_ptr<platform::TPipeStream> FPipe;
    // Wakes the wait between polls when the file changes, and at once on Stop.
    std::unique_ptr<platform::TFileWatch> FWatch;
    TTailSink* FSink;
    // Locks, waits and shared flags are the standard library's (std::mutex,
    // std::condition_variable, std::atomic) throughout the worker.
    // True from construction, so a Stop made before the thread runs is never lost.
    std::atomic<bool> FRunning{true};
    std::mutex FPauseLock;
    std::condition_variable FPauseWake;

    bool FAllOutput = false;
    std::int32_t FSleepTime = 0;
    // How many of the file's last lines AllOutput shows: the lines a pane holds.
    std::int32_t FMaxLines = DefMaxLines;

    // Makes the pane lines; its rules are replaced whole. Rules set from another thread wait
    // in FNextRules under FRulesLock, never held during a hand-off.
    TLineFormatter FFormatter;
    std::mutex FRulesLock;
    std::shared_ptr<const TLineRules> FNextRules;
    TTailOptions FNextOptions;
    bool FOptionsChanged = false;
    std::atomic<bool> FRulesChanged{false};

    // The file's encoding: the worker's own decoder, and what it shares with other threads
    // under FEncodingLock (the user's choice, the detected encoding).
    TTailDecoder FDecoder;
    // Takes the escape sequences out of the decoded lines; the style runs of the last line.
    TAnsiParser FAnsi;
    QList<TAnsiRun> FColors;
    mutable std::mutex FEncodingLock;
    platform::TEncoding FEncodingChoice = platform::TEncoding::Auto;
    platform::TEncoding FEncodingDetected = platform::TEncoding::Auto;
    std::atomic<bool> FEncodingChanged{false};

    std::int64_t FChunkSize = DefaultChunkSize;
    // Cuts what is read into lines; between two reads it holds at most an unfinished line.
    TLineSplitter FLineSplitter;
    // The number of the next line read; every worker counts from 1.
    std::int64_t FCounter = 1;
    // The lines formatted but not handed over yet, and their bytes.
    TTailBatch FBatch;
    qsizetype FBatchBytes = 0;
    int FBatchLines = DefaultBatchLines;
    qsizetype FBatchByteLimit = DefaultBatchBytes;
    // An unfinished last line held for its end: since when, and when its last bytes came.
    bool FHolding = false;
    TClock::time_point FHeldSince;
    TClock::time_point FHeldGrew;
    int FLineGrace = DefaultLineGrace;
    std::function<TClock::time_point()> FNow = &TClock::now;

    std::atomic<int> FPollCount{0};
    std::atomic<std::int64_t> FReadPosition{0};
    std::atomic<std::int64_t> FReadEnd{0};
    std::atomic<std::int64_t> FThreadId{0};
    std::atomic<bool> FFilling{false};
    std::int64_t FFillSplit = DefaultFillSplit;
    int FFillBatchLines = DefaultFillBatchLines;
    qsizetype FFillBatchBytes = DefaultFillBatchBytes;
};
