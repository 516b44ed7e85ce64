#include "tail/retail.h"

#include "platform/Synchronize.h"
#include "platform/SysUtils.h"
#include "platform/ThreadPriority.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <chrono>
#include <climits>

namespace {

const QString MissingFileWarning = QStringLiteral("指定されたファイルが見つかりません。");

// How much longer than the poll pause a wait may last while notifications see every change.
constexpr std::int64_t SafetyPollFactor = 10;
// Without notifications, every this many polls without growth look the name up for a new file.
constexpr int PollsPerNameCheck = 5;

} // namespace

TTailThread::TTailThread(const QString& FileName, bool CreateSuspended, TTailSink* Sink)
    : FFileName(FileName), FStream(std::make_unique<platform::TReadStream>(FileName)),
      FWatch(std::make_unique<platform::TFileWatch>(FileName)), FSink(Sink) {
    // Named, so that the thread can be told apart in top -H or a debugger.
    setObjectName(QStringLiteral("TTailThread"));
    if (!CreateSuspended)
        start();
}

TTailThread::~TTailThread() {
    Stop();
    platform::WaitForWorker(this);
}

void TTailThread::SetOptions(const TTailOptions& Options) {
    FOutCounter = Options.OutCounter;
    FOutDateTime = Options.OutDateTime;
    FCheckTimeStamp = Options.CheckTimeStamp;
    FCheckFileSize = Options.CheckFileSize;
    FSleepTime = Options.SleepTime;
    FUseKeyword = Options.UseKeyword;
    FUseFilter = Options.UseFilter;
    FAllOutput = Options.AllOutput;
    FHideEmptyLines = Options.HideEmptyLines;
    FKeywordColor = Options.KeywordColor;
    FKeywordStyle = Options.KeywordStyle;
    FMaxLines = Options.MaxLines > 0 ? Options.MaxLines : DefMaxLines;

    // Only the first 256 entries can be checked; later ones are never looked at.
    const QList<QByteArray> Keywords = CommaTextToList(Options.Keywords);
    for (qsizetype I = 0; I < std::min<qsizetype>(Keywords.size(), MaxKeywordFlags); ++I)
        if (Options.KeywordFlags[static_cast<size_t>(I)])
            AddKeyword(Keywords.at(I));
    const QList<QByteArray> Filters = CommaTextToList(Options.Filter);
    for (qsizetype I = 0; I < std::min<qsizetype>(Filters.size(), MaxKeywordFlags); ++I)
        if (Options.FilterFlags[static_cast<size_t>(I)])
            AddFilter(Filters.at(I));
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
    FLastSize = 0;
    FLastAge = 0;
    if (FSleepTime <= 0)
        FSleepTime = 1000;
    TailLoop();
}

void TTailThread::TailLoop() {
    if (FPipe) {
        StreamLoop();
        return;
    }
    if (!platform::FileExists(FFileName)) {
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
            FStream->Seek(AlignedPosition(FStream->Size()));
            FFingerprint.TakeFrom(*FStream);
        } else {
            // A file longer than a pane holds is shown from where its last pane's worth of
            // lines begins; a long one shows its newest lines first (retailfill.cpp).
            Fill = StartAtLastLines();
        }
        FReadPosition = FReadEnd = FStream->Position();
        if (Fill.Split > Fill.Start)
            FillNewestFirst(Fill);
        while (FRunning) {
            if (CheckChanged())
                ReadNewText();
            else
                WaitForChange();
        }
        // Stopped: whatever was read and not handed over is dropped.
        FReadPosition = FStream->Position();
    } catch (...) {
        ReportEnd(ExceptionText(std::current_exception(),
                                QStringLiteral("追尾中に不明なエラーが発生しました")));
    }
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
    if (!FCheckTimeStamp && !FCheckFileSize)
        FCheckFileSize = true;
    std::int64_t Size = FStream->Size();
    // Once everything of the open file has been read, a new file under the name (the log was
    // rotated) is followed from its beginning, so the lines written to it are shown too.
    if (Size <= FStream->Position() && NameWorthChecking(Size) && FStream->Replaced(FFileName)) {
        std::unique_ptr<platform::TReadStream> Next;
        try {
            Next = std::make_unique<platform::TReadStream>(FFileName);
        } catch (const Exception&) {
            // Not readable yet (still being created): the next poll tries again.
        }
        if (Next) {
            // A line of the old file still waiting for its end has it no more.
            ReleaseHeldLine();
            FStream = std::move(Next);
            FWatch->Rewatch();
            Size = FStream->Size();
            RestartFromBeginning();
            FLastAge = 0;
            // The new file may be written in another encoding than the old one.
            FDecoder.Forget();
            SampleEncoding();
        }
    }
    // A file that became shorter than what was read has been emptied or rewritten: read it
    // again from its beginning, so the lines written since are shown.
    if (Size < FStream->Position())
        RestartFromBeginning();
    bool Changed = false;
    if (FCheckFileSize && Size > FLastSize) {
        FLastSize = Size;
        Changed = true;
    } else if (FCheckTimeStamp) {
        // The whole last-write time: a second write within the same second (or the same two
        // seconds of a packed date and time) is found too. Any other time than the last one
        // found is a change, also an earlier one (the clock was set back).
        const std::int64_t Age = platform::FileWriteTime(FFileName);
        if (Age != FLastAge) {
            FLastAge = Age;
            Changed = true;
        }
    }
    // Emptied and written again up to or beyond the old position between two polls: the file
    // no longer begins as it did, so it is read again from its beginning. A change that only
    // touches the end (a closing mark overwritten by the next record) keeps the position.
    if (Changed) {
        if (FFingerprint.Rewritten(*FStream)) {
            RestartFromBeginning();
            FLastSize = Size;
        } else {
            const std::int64_t Resume = AlignedPosition(FFingerprint.ResumeAt(*FStream));
            if (Resume < FStream->Position())
                SeekBack(Resume);
        }
    }
    return Changed;
}

bool TTailThread::NameWorthChecking(std::int64_t Size) {
    if (Size != FPolledSize) {
        FPolledSize = Size;
        FPollsWithoutGrowth = 0;
    } else {
        ++FPollsWithoutGrowth;
    }
    // Where notifications see every change, a wake is worth the look. Otherwise the name is
    // looked up once the file has kept its size for a few polls, as tail -F does: a rotated log
    // stops growing first, and an idle poll costs one fstat instead of two lookups.
    return FWatch->SeesEveryChange() || FPollsWithoutGrowth % PollsPerNameCheck == 0;
}

void TTailThread::SeekBack(std::int64_t Position) {
    // What is read again must not join a line held from before: that line is shown first, as
    // it would have been had it not waited.
    ReleaseHeldLine();
    // The text read from here on is a new one: a line end that ended the last read does not
    // go on in it.
    FLineSplitter.Clear();
    FStream->Seek(Position);
    FReadPosition = FReadEnd = Position;
}

void TTailThread::RestartFromBeginning() {
    SeekBack(0);
    FLastSize = 0;
    FFingerprint.Clear();
    FDecoder.Restart();
}

void TTailThread::ReadNewText() {
    // The piece runs from the position to the end as it is now; it is read in bounded chunks,
    // and the splitter joins a line cut by a chunk boundary, so the lines are those of a single
    // read. Lines go over in batches; a stop takes effect between two batches, and the rest of
    // the piece is not read.
    // A new encoding chosen meanwhile applies from this read on.
    ApplyEncodingChoice();
    std::int64_t Remaining = FStream->Size() - FStream->Position();
    const std::int64_t FirstNumber = FCounter;
    bool Grew = false;
    QByteArrayView Line;
    while (Remaining > 0 && FRunning) {
        const std::int64_t Offset = FStream->Position();
        // A hole of a sparse file (a region a writer reserved) reads as NUL bytes, which are no
        // text: it is passed over unread, however large.
        if (const std::int64_t Hole =
                std::min(AlignedPosition(FStream->DataFrom(Offset)) - Offset, Remaining);
            Hole > 0) {
            FFingerprint.ReadHole(Offset, Hole);
            FStream->Seek(Offset + Hole);
            FReadEnd = FStream->Position();
            Remaining -= Hole;
            Grew = true;
            continue;
        }
        const QByteArray Chunk = FStream->Read(std::min(Remaining, ChunkSizeAt(Offset)));
        if (Chunk.isEmpty())
            break; // the file became shorter meanwhile
        Remaining -= Chunk.size();
        Grew = true;
        // The bytes as they were read, before the splitter drops NUL bytes.
        FFingerprint.Read(Offset, Chunk);
        FLineSplitter.Feed(TakeText(Offset, Chunk));
        FReadEnd = FStream->Position();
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
        HandleLine(Line);
    HandOff();
    FReadPosition = SourcePosition();
}

std::int64_t TTailThread::SourcePosition() const {
    return FPipe ? FPipe->Position() : FStream->Position();
}

void TTailThread::HandleLine(QByteArrayView Line) {
    // Filters and keywords match the decoded text: a match is a run of whole characters, in
    // every encoding.
    const QString Text = FDecoder.Decode(Line);
    if (!FUseFilter || PassFilter(Text)) {
        OutputLine(Text, FCounter);
        if (FUseKeyword)
            CheckKeyword(Text, FCounter);
    }
    ++FCounter;
    if (FBatch.Lines.size() >= FBatchLines || FBatchBytes >= FBatchByteLimit)
        HandOff();
}

QString TTailThread::FormatLine(const QString& Line, std::int64_t Number) const {
    QString Prefix;
    if (FOutCounter)
        Prefix = u'[' + QString::number(Number).rightJustified(5, u'0') + QLatin1String("] ");
    if (FOutDateTime) {
        // Each line's own time, to the millisecond. The local date and time of the second is
        // formatted once per second; a burst formats thousands of lines in one.
        const qint64 Now = FFixedStamp >= 0 ? FFixedStamp : QDateTime::currentMSecsSinceEpoch();
        const qint64 Second = Now >= 0 ? Now / 1000 : (Now - 999) / 1000;
        if (Second != FStampSecond) {
            FStampSecond = Second;
            FStampText = QDateTime::fromMSecsSinceEpoch(Second * 1000)
                             .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
        }
        Prefix += FStampText + u'.' + QString::number(Now - Second * 1000).rightJustified(3, u'0') +
                  QLatin1String(" > ");
    }
    return Prefix.isEmpty() ? Line : Prefix + Line;
}

void TTailThread::OutputLine(const QString& Line, std::int64_t Number) {
    // An empty line is shown as a line (with its prefixes) unless empty lines are hidden.
    if (Line.isEmpty() && FHideEmptyLines)
        return;
    TTailLine& Entry = FBatch.Lines.emplace_back();
    Entry.MainLine = FormatLine(Line, Number);
    FBatchBytes += Entry.MainLine.size();
}

void TTailThread::HandOff() {
    // A stop drops what is not handed over yet; the batch under way is always finished.
    if (FBatch.Lines.isEmpty() || !FRunning)
        return;
    FBatch.KeywordColor = FKeywordColor;
    FBatch.KeywordStyle = FKeywordStyle;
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
