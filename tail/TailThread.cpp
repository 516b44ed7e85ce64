// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/TailThread.h"

#include "platform/Synchronize.h"
#include "platform/SysUtils.h"
#include "platform/ThreadPriority.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <climits>

namespace {

const QString MissingFileWarning = QStringLiteral("指定されたファイルが見つかりません。");

// How much longer than the poll pause a wait may last while notifications see every change.
constexpr std::int64_t SafetyPollFactor = 10;

} // namespace

TTailThread::TTailThread(const QString& FileName, TTailSink* Sink, TOpen Open)
    : FFileName(FileName),
      FFile(Open == TOpen::Now ? std::make_unique<TFileChangeState>(FileName) : nullptr),
      FWaiting(Open == TOpen::WhenItAppears),
      FWatch(std::make_unique<platform::TFileWatch>(FileName)), FSink(Sink) {
    // Named, so that the thread can be told apart in top -H or a debugger.
    setObjectName(QStringLiteral("TTailThread"));
}

TTailThread::~TTailThread() {
    Stop();
    platform::WaitForWorker(this);
}

void TTailThread::SetChecks(const TTailOptions& Options) {
    // Neither test chosen tests the size. Kept here too for a file opened only once it appears.
    FCheckFileSize = Options.CheckFileSize || !Options.CheckTimeStamp;
    FCheckTimeStamp = Options.CheckTimeStamp;
    if (FFile)
        FFile->SetChecks(FCheckFileSize, FCheckTimeStamp);
}

void TTailThread::SetOptions(const TTailOptions& Options) {
    SetChecks(Options);
    FSleepTime = Options.SleepTime;
    FAllOutput = Options.AllOutput;
    FMaxLines = Options.MaxLines > 0 ? Options.MaxLines : DefMaxLines;
    SetRules(std::make_shared<const TLineRules>(LineRulesFrom(Options)));
}

void TTailThread::SetRules(std::shared_ptr<const TLineRules> Rules) {
    std::lock_guard Lock(FRulesLock);
    FNextRules = std::move(Rules);
    FRulesChanged = true;
}

void TTailThread::ApplyOptions(const TTailOptions& Options) {
    {
        std::lock_guard Lock(FRulesLock);
        FNextRules = std::make_shared<const TLineRules>(LineRulesFrom(Options));
        FNextOptions = Options;
        FOptionsChanged = true;
        FRulesChanged = true;
    }
    // A wait under the old interval ends now; the next one takes the new interval.
    FWatch->Wake();
}

void TTailThread::ApplyRules() {
    if (!FRulesChanged.exchange(false))
        return;
    std::lock_guard Lock(FRulesLock);
    FFormatter.SetRules(std::move(FNextRules));
    if (!FOptionsChanged)
        return;
    // Options applied to the running worker: its change tests, interval and priority.
    FOptionsChanged = false;
    SetChecks(FNextOptions);
    FSleepTime = FNextOptions.SleepTime > 0 ? FNextOptions.SleepTime : 1000;
    const QThread::Priority Priority = platform::ThreadPriorityFor(FNextOptions.Priority);
    if (Priority != QThread::InheritPriority)
        platform::ApplyCurrentThreadPriority(Priority);
}

void TTailThread::SetBatchLimits(int Lines, qsizetype Bytes) {
    FBatchLines = std::max(1, Lines);
    FBatchByteLimit = std::max<qsizetype>(1, Bytes);
}

void TTailThread::SetFillBatchLimits(int Lines, qsizetype Bytes) {
    FFillBatchLines = std::max(1, Lines);
    FFillBatchBytes = std::max<qsizetype>(1, Bytes);
}

void TTailThread::SetChangeNotification(bool On) {
    if (FPipe)
        return;
    FWatch = std::make_unique<platform::TFileWatch>(FFileName, On);
    if (!FRunning)
        FWatch->Wake();
}

void TTailThread::Stop() {
    {
        std::lock_guard Lock(FPauseLock);
        FRunning = false;
    }
    FPauseWake.notify_all();
    FWatch->Wake();
}

void TTailThread::run() {
    FThreadId = platform::CurrentThreadId();
    // Qt's priorities mean nothing to a normal thread on Linux; the thread takes what its
    // priority means there (idle scheduling, or a nice value of its own).
    platform::ApplyCurrentThreadPriority(priority());
    Execute();
}

void TTailThread::Execute() {
    ApplyRules();
    if (FSleepTime <= 0)
        FSleepTime = 1000;
    TailLoop();
}

void TTailThread::TailLoop() {
    if (FPipe) {
        StreamLoop();
        return;
    }
    if (FWaiting) {
        if (!WaitForFile())
            return;
    } else if (!platform::FileExists(FFileName)) {
        if (!FRunning)
            return; // stopped before it ran: no warning for a session already over
        try {
            platform::Synchronize([this] {
                if (FRunning && FSink)
                    FSink->ShowWarning(MissingFileWarning);
            });
        } catch (...) {
            // The warning could not be shown; the end is still reported below.
        }
        ReportEnd(QString());
        return;
    }
    FCounter = 1;
    try {
        SampleEncoding();
        ApplyEncodingChoice();
        // Existing content is skipped by moving to the end, never by reading it; only its first
        // bytes are kept, to tell a rewrite later.
        TFillPlan Fill;
        if (!FAllOutput) {
            FFile->SkipTo(AlignedPosition(Stream().Size()));
        } else {
            // A file longer than a pane holds is shown from where its last pane's worth of
            // lines begins; a long one shows its newest lines first (TailThreadFill.cpp).
            Fill = StartAtLastLines();
        }
        FReadPosition = FReadEnd = Stream().Position();
        if (Fill.Split > Fill.Start)
            FillNewestFirst(Fill);
        while (FRunning) {
            ApplyRules();
            if (CheckChanged())
                ReadNewText();
            else
                WaitForChange();
        }
        // Stopped: whatever was read and not handed over is dropped.
        FReadPosition = Stream().Position();
    } catch (...) {
        ReportEnd(ExceptionText(std::current_exception(),
                                QStringLiteral("追尾中に不明なエラーが発生しました")));
    }
}

bool TTailThread::WaitForFile() {
    // Waiting costs what idle following costs: the folder's notifications tell of the name's
    // creation, so the timed look-up is only a safety net where they see every change. A link
    // whose target is missing gets its file elsewhere, unseen by the folder: it is polled.
    const bool Notified = FWatch->SeesFolderChanges() && !QFileInfo(FFileName).isSymLink();
    while (FRunning) {
        // Options applied meanwhile take effect while waiting too (the interval among them).
        ApplyRules();
        const std::int64_t Poll =
            Notified ? std::int64_t{FSleepTime} * SafetyPollFactor : std::int64_t{FSleepTime};
        ++FPollCount;
        if (platform::FileExists(FFileName)) {
            try {
                FFile = std::make_unique<TFileChangeState>(FFileName);
            } catch (...) {
                ReportEnd(ExceptionText(std::current_exception(), QString()));
                return false;
            }
            FFile->SetChecks(FCheckFileSize, FCheckTimeStamp);
            FWatch->Rewatch();
            // Everything the file holds is new: it is read from its start.
            FAllOutput = true;
            FWaiting = false;
            PostToSink([](TTailSink& Sink) { Sink.SourceAppeared(); });
            return true;
        }
        FWatch->Wait(static_cast<int>(std::min<std::int64_t>(Poll, INT_MAX)));
    }
    return false;
}

void TTailThread::WaitForChange() {
    if (!FHolding) {
        // Where notifications tell of every change, the timed poll is only a safety net and runs
        // a tenth as often, which is most of what an idle follower costs; elsewhere it is what
        // finds the changes.
        const std::int64_t Poll = FWatch->SeesEveryChange()
                                      ? std::int64_t{FSleepTime} * SafetyPollFactor
                                      : std::int64_t{FSleepTime};
        FWatch->Wait(static_cast<int>(std::min<std::int64_t>(Poll, INT_MAX)));
        return;
    }
    // An unfinished last line waits for more of itself while its bytes keep coming within the
    // grace, but never longer than a poll pause in all; then it is shown as it is.
    const auto Grace = std::chrono::milliseconds(std::min(FLineGrace, FSleepTime));
    const auto Limit = std::chrono::milliseconds(FSleepTime);
    const TClock::time_point At = Now();
    const TClock::time_point Due = std::min(FHeldGrew + Grace, FHeldSince + Limit);
    if (At >= Due) {
        ReleaseHeldLine();
        return;
    }
    FWatch->Wait(static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(Due - At).count()));
}

bool TTailThread::CheckChanged() {
    ++FPollCount;
    const TFilePoll Poll = FFile->Poll(FWatch->SeesEveryChange(), CodeUnit());
    if (Poll.MovedBack) {
        // What is read again must not join a line held from before: that line is shown first,
        // as it would have been had it not waited. The text read from here on is a new one: a
        // line end that ended the last read does not go on in it.
        ReleaseHeldLine();
        FLineSplitter.Clear();
        FReadPosition = FReadEnd = Stream().Position();
    }
    switch (Poll.Change) {
    case TFileChange::Rotated:
        // The new file is watched, and it may be written in another encoding than the old one.
        FWatch->Rewatch();
        FDecoder.Restart();
        FDecoder.Forget();
        FAnsi.Reset();
        SampleEncoding();
        break;
    case TFileChange::Shorter:
    case TFileChange::Rewritten:
        FDecoder.Restart();
        FAnsi.Reset();
        break;
    default:
        break;
    }
    return Poll.Read;
}

void TTailThread::ReadNewText() {
    // The piece runs from the position to the end as it is now; it is read in bounded chunks,
    // and the splitter joins a line cut by a chunk boundary, so the lines are those of a single
    // read. Lines go over in batches; a stop takes effect between two batches, and the rest of
    // the piece is not read.
    // A new encoding chosen meanwhile applies from this read on.
    ApplyEncodingChoice();
    platform::TReadStream& File = Stream();
    std::int64_t Remaining = File.Size() - File.Position();
    const std::int64_t FirstNumber = FCounter;
    bool Grew = false;
    QByteArrayView Line;
    while (Remaining > 0 && FRunning) {
        const std::int64_t Offset = File.Position();
        // A hole of a sparse file (a region a writer reserved) reads as NUL bytes, which are no
        // text: it is passed over unread, however large.
        if (const std::int64_t Hole =
                std::min(AlignedPosition(File.DataFrom(Offset)) - Offset, Remaining);
            Hole > 0) {
            FFile->ReadHole(Offset, Hole);
            File.Seek(Offset + Hole);
            FReadEnd = File.Position();
            Remaining -= Hole;
            Grew = true;
            continue;
        }
        const QByteArray Chunk = File.Read(std::min(Remaining, ChunkSizeAt(Offset)));
        if (Chunk.isEmpty())
            break; // the file became shorter meanwhile
        Remaining -= Chunk.size();
        Grew = true;
        // The bytes as they were read, before the splitter drops NUL bytes.
        FFile->Read(Offset, Chunk);
        FLineSplitter.Feed(TakeText(Offset, Chunk));
        FReadEnd = File.Position();
        while (FRunning && FLineSplitter.NextLine(Line))
            HandleLine(Line);
    }
    if (!FRunning)
        return;
    FinishPiece(Grew, FirstNumber);
}

std::int64_t TTailThread::ChunkSizeAt(std::int64_t Offset) const {
    // The first read at the file's start takes a whole byte-order mark.
    return Offset == 0 ? std::max<std::int64_t>(FChunkSize, 4) : FChunkSize;
}

void TTailThread::FinishPiece(bool Grew, std::int64_t FirstNumber) {
    if (FLineSplitter.PendingSize() > 0) {
        // The piece ends inside a line, which a writer may be finishing in its next write: the
        // line waits briefly for its end (WaitForChange) instead of being cut here.
        const TClock::time_point At = Now();
        if (!FHolding || FCounter != FirstNumber)
            FHeldSince = At; // a new line is held (the one before has ended)
        if (Grew || !FHolding)
            FHeldGrew = At;
        FHolding = true;
        HandOff();
        return;
    }
    // The piece ends with a line end: every line of it is out. The splitter still knows that a
    // CR ended it, so an LF that begins the next piece completes that CR LF rather than making
    // an empty line of its own, as when both were read at once.
    FHolding = false;
    HandOff();
    FReadPosition = SourcePosition();
}

void TTailThread::ReleaseHeldLine() {
    if (!FHolding)
        return;
    // The unfinished line is shown as a line of its own; its rest comes later as another.
    FHolding = false;
    FLineSplitter.Finish();
    QByteArrayView Line;
    while (FLineSplitter.NextLine(Line))
        HandleLine(Line, true);
    HandOff();
    FReadPosition = SourcePosition();
}

std::int64_t TTailThread::SourcePosition() const {
    return FPipe ? FPipe->Position() : FFile->Stream().Position();
}

void TTailThread::HandleLine(QByteArrayView Line, bool Unfinished) {
    ApplyRules();
    // Filters and keywords match the decoded text without its escape sequences: a match is a
    // run of whole characters, in every encoding, and a colour sequence never breaks one.
    FColors.clear();
    const QString Text = FAnsi.Take(FDecoder.Decode(Line), Unfinished,
                                    FFormatter.Rules().AnsiColors ? &FColors : nullptr);
    TTailLine& Entry = FBatch.Lines.emplace_back();
    if (FFormatter.Format(Text, FCounter, Entry, FColors))
        FBatchBytes += Entry.MainLine.size() + Entry.SubLine.size();
    else
        FBatch.Lines.removeLast();
    ++FCounter;
    if (FBatch.Lines.size() >= FBatchLines || FBatchBytes >= FBatchByteLimit)
        HandOff();
}

void TTailThread::HandOff() {
    // A stop drops what is not handed over yet; the batch under way is always finished.
    if (FBatch.Lines.isEmpty() || !FRunning)
        return;
    platform::Synchronize([this] {
        if (FSink)
            FSink->AddLines(FBatch);
    });
    FBatch.Lines.clear();
    FBatchBytes = 0;
    // A moment for the user-interface thread to paint and take input before the next batch.
    Pause(1);
}

void TTailThread::Pause(int Milliseconds) {
    std::unique_lock Lock(FPauseLock);
    FPauseWake.wait_for(Lock, std::chrono::milliseconds(Milliseconds),
                        [this] { return !FRunning; });
}

void TTailThread::ReportEnd(const QString& Failure) {
    // Queued rather than waited for: the owner may release this worker inside TailEnded.
    PostToSink([Failure](TTailSink& Sink) { Sink.TailEnded(Failure); });
}

void TTailThread::PostToSink(std::function<void(TTailSink&)> Call) {
    QCoreApplication* App = QCoreApplication::instance();
    if (App == nullptr || FSink == nullptr)
        return;
    QPointer<TTailThread> Self(this);
    TTailSink* Sink = FSink;
    QMetaObject::invokeMethod(
        App,
        [Self, Sink, Call = std::move(Call)] {
            if (Self && Self->FRunning)
                Call(*Sink);
        },
        Qt::QueuedConnection);
}
