#pragma once

// The worker that follows one file, or one stream (standard input, a FIFO), for one tail
// session.

#include "platform/FileWatch.h"
#include "platform/Files.h"
#include "platform/PipeStream.h"
#include "tail/FileFingerprint.h"
#include "tail/LineSplitter.h"
#include "tail/TailDecoder.h"
#include "tail/redefines.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// One line for the panes, formatted as it is shown. The text is decoded from the file's
// encoding; offsets count UTF-16 code units, the panes' own unit.
struct TTailLine {
    // The line for the upper pane: its prefix, then its text.
    QString MainLine;
    // For a line with a highlight keyword, its copy for the lower pane, formatted anew (its
    // time stamp is its own, taken a moment later); empty for any other line.
    QString SubLine;
    // The keyword's 0-based offset within MainLine and within SubLine (their prefixes are the
    // same length) and its length; both 0 when SubLine is empty.
    int KeywordStart = 0;
    int KeywordLen = 0;
};

// Lines handed over together, in the file's order, with the look of their keywords.
struct TTailBatch {
    QList<TTailLine> Lines;
    TColor KeywordColor = 0;
    TFontStyles KeywordStyle = 0;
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
    // Opens FileName for shared reading; throws Exception("ファイル %s は開けません") on failure.
    // With CreateSuspended the thread waits for start() (the main window starts it with the
    // priority from platform::ThreadPriorityFor, which the thread applies to itself);
    // otherwise it starts at once.
    TTailThread(const QString& FileName, bool CreateSuspended, TTailSink* Sink);
    // Follows a stream instead: everything that arrives is shown (there is no existing content
    // to skip, whatever AllOutput says), and the end of the stream ends the loop as a failure
    // does, with an empty text. The stream may outlive the worker, so that a later worker
    // goes on reading it.
    TTailThread(std::shared_ptr<platform::TPipeStream> Stream, bool CreateSuspended,
                TTailSink* Sink);
    // Stops the worker and waits for its end on the UI thread, running its pending hand-offs.
    // Must not be called from inside one of this worker's AddLines/ShowWarning.
    ~TTailThread() override;

    void SetOptions(const TTailOptions& Options);
    void AddKeyword(const QByteArray& S);
    void AddFilter(const QByteArray& S);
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

    // Options the worker ended up with (after Execute's and CheckChanged's adjustments); read
    // them once the thread has ended.
    std::int32_t SleepTime() const { return FSleepTime; }
    bool CheckFileSize() const { return FCheckFileSize; }
    bool CheckTimeStamp() const { return FCheckTimeStamp; }
    QList<QByteArray> Keywords() const;
    QList<QByteArray> Filters() const;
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
    // shown panes (bench_follow): about 20 us a line, with the lower pane's copies.
    static constexpr int DefaultBatchLines = 300;
    static constexpr qsizetype DefaultBatchBytes = 64 * 1024;
    // Writers that emit one line in several writes finish it within microseconds; tens of
    // milliseconds cover a busy machine without delaying an unfinished line noticeably.
    static constexpr int DefaultLineGrace = 50;
    // Several screens of the newest lines, shown in some tens of milliseconds, so that the end
    // of a big file is in view at once and there is text to read while the rest comes in.
    static constexpr std::int64_t DefaultFillSplit = 1000;
    // The lines filled in above land out of view, so larger batches spend less on hand-offs
    // and pauses; 500 lines keep a batch (both panes, painting) near 25 ms, where 1,000 reached
    // 40 to 55 ms and 200 took half as long again to fill the pane (bench_limit, bench_follow).
    static constexpr int DefaultFillBatchLines = 500;
    static constexpr qsizetype DefaultFillBatchBytes = 128 * 1024;

protected:
    void run() override; // Execute

private:
    void Execute();
    void TailLoop();
    bool CheckChanged();
    // Whether this poll looks the name up for a new file under it (see CheckChanged).
    bool NameWorthChecking(std::int64_t Size);
    void ReadNewText();
    void HandleLine(QByteArrayView Line);
    QString FormatLine(const QString& Line, std::int64_t Number) const;
    void OutputLine(const QString& Line, std::int64_t Number);
    bool PassFilter(const QString& Line);
    void CheckKeyword(const QString& Line, std::int64_t Number);
    void OutputKeywordLine(const QString& Line, std::int64_t Number);
    // Encoding (retailencoding.cpp).
    void SampleEncoding();
    void ApplyEncodingChoice();
    QByteArray TakeText(std::int64_t Offset, const QByteArray& Bytes);
    void SyncEncoding();
    std::int64_t AlignedPosition(std::int64_t Position) const;
    void HandOff();
    void WaitForChange();
    void ReleaseHeldLine();
    void SeekBack(std::int64_t Position);
    void Pause(int Milliseconds);
    TClock::time_point Now() const { return FNow(); }
    void RestartFromBeginning();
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
    // AllOutput (retailfill.cpp): where the last lines to show begin, the stream put there and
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
    std::unique_ptr<platform::TReadStream> FStream;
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

    bool FOutCounter = false;
    bool FOutDateTime = false;
    bool FCheckTimeStamp = false;
    bool FCheckFileSize = false;
    bool FUseKeyword = false;
    bool FUseFilter = false;
    bool FAllOutput = false;
    bool FHideEmptyLines = false;
    std::int32_t FSleepTime = 0;
    TColor FKeywordColor = 0;
    TFontStyles FKeywordStyle = 0;
    // How many of the file's last lines AllOutput shows: the lines a pane holds.
    std::int32_t FMaxLines = DefMaxLines;

    // Each list has its own lock, never held during a hand-off.
    mutable std::mutex FKeywordLock;
    mutable std::mutex FFilterLock;
    QList<QByteArray> FKeywords;
    QList<QByteArray> FFilters;
    // The same as text, as they are matched against the decoded lines.
    QStringList FKeywordTexts;
    QStringList FFilterTexts;

    // The file's encoding: the worker's own decoder, and what it shares with other threads
    // under FEncodingLock (the user's choice, the detected encoding).
    TTailDecoder FDecoder;
    mutable std::mutex FEncodingLock;
    platform::TEncoding FEncodingChoice = platform::TEncoding::Auto;
    platform::TEncoding FEncodingDetected = platform::TEncoding::Auto;
    std::atomic<bool> FEncodingChanged{false};

    std::int64_t FLastSize = 0;
    std::int64_t FPolledSize = -1; // the size the last poll found
    int FPollsWithoutGrowth = 0;   // polls in a row that found that size again
    // What was read, to tell a file rewritten from its beginning.
    TFileFingerprint FFingerprint;
    // The file's last-write time found by the last time test, in nanoseconds: a write within
    // the same second is a change too.
    std::int64_t FLastAge = 0;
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
    int FKeywordPos = 0;
    int FKeywordLen = 0;
    // The time every line is stamped with when not negative (ms since the epoch), instead of
    // the time it is handed over.
    qint64 FFixedStamp = -1;
    // The formatted local date and time of the second FStampSecond (seconds since the epoch).
    mutable qint64 FStampSecond = -1;
    mutable QString FStampText;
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
