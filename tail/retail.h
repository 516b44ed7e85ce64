#pragma once

// The worker that follows one file for one tail session.

#include "platform/Files.h"
#include "tail/FileFingerprint.h"
#include "tail/LineSplitter.h"
#include "tail/redefines.h"

#include <QByteArray>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>

// What the worker reaches on the user-interface side. Every call runs on the user-interface
// thread. The main window implements it with its two panes; tests implement it with a recorder.
class TTailSink {
public:
    virtual ~TTailSink() = default;
    // Appends a formatted line as the new last line of the upper pane. Throws when the pane
    // refuses the line (it is full); the worker's loop then ends. The worker waits meanwhile.
    virtual void AddMainLine(const QByteArray& Line) = 0;
    // Appends a formatted keyword line to the lower pane, then marks the keyword in the last
    // line of the lower pane and then of the upper pane. KeywordStart is the 0-based byte
    // offset of the keyword within Line (prefix included), KeywordLen its length in bytes.
    // The worker waits meanwhile.
    virtual void AddSubLine(const QByteArray& Line, int KeywordStart, int KeywordLen, TColor Color,
                            TFontStyles Style) = 0;
    // The file was missing when the loop started: show the warning text. The worker waits.
    virtual void ShowWarning(const QString& Text) = 0;
    // The worker's loop ended by itself (not by Stop): Failure is the failure's text, empty
    // after the missing-file warning. Delivered as a queued call after the worker's loop has
    // ended, and only while the worker still exists and has not been stopped, so the owner
    // may release the worker right here.
    virtual void TailEnded(const QString& Failure) = 0;
};

class TTailThread : public QThread {
public:
    // Opens FileName for shared reading; throws Exception("ファイル %s は開けません") on failure.
    // With CreateSuspended the thread waits for start() (the main window starts it with the
    // priority from platform::ThreadPriorityFor); otherwise it starts at once.
    TTailThread(const QString& FileName, bool CreateSuspended, TTailSink* Sink);
    // Stops the worker and waits for its end on the UI thread, running its pending hand-offs.
    // Must not be called from inside one of this worker's AddMainLine/AddSubLine/ShowWarning.
    ~TTailThread() override;

    void SetOptions(const TTailOptions& Options);
    void AddKeyword(const QByteArray& S);
    void AddFilter(const QByteArray& S);
    // Ends the loop at the top of its next turn; wakes a poll pause. Callable from any thread,
    // also before the thread has been started.
    void Stop();

    // Bytes read per step while taking in new text; lines come out the same for any size.
    void SetChunkSize(std::int64_t Bytes) { FChunkSize = Bytes > 0 ? Bytes : 1; }

    // Longest line handed over whole, in bytes; a longer line comes in pieces of this size.
    void SetMaxLineLength(qsizetype Bytes) { FLineSplitter.SetMaxLineLength(Bytes); }

    // Options the worker ended up with (after Execute's and CheckChanged's adjustments); read
    // them once the thread has ended.
    std::int32_t SleepTime() const { return FSleepTime; }
    bool CheckFileSize() const { return FCheckFileSize; }
    bool CheckTimeStamp() const { return FCheckTimeStamp; }
    QList<QByteArray> Keywords() const;
    QList<QByteArray> Filters() const;

    // Progress, readable from any thread: polls made so far, and the file position up to which
    // every line has been handed over.
    int PollCount() const { return FPollCount.load(); }
    std::int64_t ReadPosition() const { return FReadPosition.load(); }

    static constexpr std::int64_t DefaultChunkSize = 64 * 1024;
    static constexpr qsizetype DefaultMaxLineLength = TLineSplitter::DefaultMaxLineLength;

protected:
    void run() override; // Execute

private:
    void Execute();
    void TailLoop();
    bool CheckChanged();
    void ReadNewText(std::int64_t& Counter);
    void HandleLine(const QByteArray& Line, std::int64_t& Counter);
    QByteArray FormatLine(const QByteArray& Line, std::int64_t Number) const;
    void OutputLine(const QByteArray& Line, std::int64_t Number);
    bool PassFilter(const QByteArray& Line);
    void CheckKeyword(const QByteArray& Line, std::int64_t Number);
    void OutputKeywordLine(const QByteArray& Line, std::int64_t Number);
    void Pause(int Milliseconds);
    void RestartFromBeginning();
    void ReportEnd(const QString& Failure);

    QString FFileName;
    std::unique_ptr<platform::TReadStream> FStream;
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
    std::int32_t FSleepTime = 0;
    TColor FKeywordColor = 0;
    TFontStyles FKeywordStyle = 0;

    // Each list has its own lock, never held during a hand-off.
    mutable std::mutex FKeywordLock;
    mutable std::mutex FFilterLock;
    QList<QByteArray> FKeywords;
    QList<QByteArray> FFilters;

    std::int64_t FLastSize = 0;
    // What was read, to tell a file rewritten from its beginning.
    TFileFingerprint FFingerprint;
    std::int32_t FLastAge = 0;
    std::int64_t FChunkSize = DefaultChunkSize;
    // Cuts what is read into lines; empty between two reads.
    TLineSplitter FLineSplitter;
    QByteArray FMainLine;
    QByteArray FSubLine;
    int FKeywordPos = 0;
    int FKeywordLen = 0;

    std::atomic<int> FPollCount{0};
    std::atomic<std::int64_t> FReadPosition{0};
};
