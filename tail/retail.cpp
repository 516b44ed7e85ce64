#include "tail/retail.h"

#include "platform/Synchronize.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <algorithm>
#include <chrono>

namespace {

const QString MissingFileWarning = QStringLiteral("指定されたファイルが見つかりません。");

QString FailureText(std::exception_ptr Failure) {
    try {
        std::rethrow_exception(Failure);
    } catch (const Exception& E) {
        return E.Message();
    } catch (const std::exception& E) {
        return QString::fromLocal8Bit(E.what());
    } catch (...) {
        return QStringLiteral("追尾中に不明なエラーが発生しました");
    }
}

} // namespace

TTailThread::TTailThread(const QString& FileName, bool CreateSuspended, TTailSink* Sink)
    : FFileName(FileName), FStream(std::make_unique<platform::TReadStream>(FileName)), FSink(Sink) {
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
    FKeywordColor = Options.KeywordColor;
    FKeywordStyle = Options.KeywordStyle;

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

void TTailThread::Stop() {
    {
        std::lock_guard Lock(FPauseLock);
        FRunning = false;
    }
    FPauseWake.notify_all();
}

void TTailThread::run() {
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
    std::int64_t Counter = 1;
    try {
        // Existing content is skipped by moving to the end, never by reading it; only its first
        // bytes are kept, to tell a rewrite later.
        if (!FAllOutput) {
            FStream->Seek(FStream->Size());
            FFingerprint.TakeFrom(*FStream);
        }
        FReadPosition = FStream->Position();
        while (FRunning) {
            if (CheckChanged())
                ReadNewText(Counter);
            else
                Pause(FSleepTime);
        }
    } catch (...) {
        ReportEnd(FailureText(std::current_exception()));
    }
}

bool TTailThread::CheckChanged() {
    ++FPollCount;
    if (!FCheckTimeStamp && !FCheckFileSize)
        FCheckFileSize = true;
    std::int64_t Size = FStream->Size();
    // Once everything of the open file has been read, a new file under the name (the log was
    // rotated) is followed from its beginning, so the lines written to it are shown too.
    if (Size <= FStream->Position() && FStream->Replaced(FFileName)) {
        try {
            FStream = std::make_unique<platform::TReadStream>(FFileName);
            Size = FStream->Size();
            RestartFromBeginning();
            FLastAge = 0;
        } catch (const Exception&) {
            // Not readable yet (still being created): the next poll tries again.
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
        const std::int32_t Age = platform::FileAge(FFileName);
        if (Age > FLastAge) {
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
            const std::int64_t Resume = FFingerprint.ResumeAt(*FStream);
            if (Resume < FStream->Position()) {
                FStream->Seek(Resume);
                FReadPosition = Resume;
            }
        }
    }
    return Changed;
}

void TTailThread::RestartFromBeginning() {
    FStream->Seek(0);
    FLastSize = 0;
    FReadPosition = 0;
    FFingerprint.Clear();
}

void TTailThread::ReadNewText(std::int64_t& Counter) {
    // The piece runs from the position to the end as it is now; it is read in bounded chunks,
    // and the splitter joins a line cut by a chunk boundary, so the lines are those of a single
    // read. Only the piece's true end makes the text after its last line end a line of its own
    // (one not finished yet).
    std::int64_t Remaining = FStream->Size() - FStream->Position();
    QByteArrayView Line;
    while (Remaining > 0) {
        const std::int64_t Offset = FStream->Position();
        const QByteArray Chunk = FStream->Read(std::min(Remaining, FChunkSize));
        if (Chunk.isEmpty())
            break; // the file became shorter meanwhile
        Remaining -= Chunk.size();
        // The bytes as they were read, before the splitter drops NUL bytes.
        FFingerprint.Read(Offset, Chunk);
        FLineSplitter.Feed(Chunk);
        while (FLineSplitter.NextLine(Line))
            HandleLine(Line.toByteArray(), Counter);
    }
    FLineSplitter.Finish();
    while (FLineSplitter.NextLine(Line))
        HandleLine(Line.toByteArray(), Counter);
    FReadPosition = FStream->Position();
}

void TTailThread::HandleLine(const QByteArray& Line, std::int64_t& Counter) {
    if (!FUseFilter || PassFilter(Line)) {
        OutputLine(Line, Counter);
        if (FUseKeyword)
            CheckKeyword(Line, Counter);
    }
    ++Counter;
    Pause(1);
}

QByteArray TTailThread::FormatLine(const QByteArray& Line, std::int64_t Number) const {
    QByteArray Prefix;
    if (FOutCounter)
        Prefix = '[' + QByteArray::number(Number).rightJustified(5, '0') + "] ";
    if (FOutDateTime)
        Prefix += QDateTime::currentDateTime()
                      .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz > "))
                      .toLatin1();
    return Prefix + Line;
}

void TTailThread::OutputLine(const QByteArray& Line, std::int64_t Number) {
    if (Line.isEmpty())
        return;
    FMainLine = FormatLine(Line, Number);
    platform::Synchronize([this] {
        if (FSink)
            FSink->AddMainLine(FMainLine);
    });
}

void TTailThread::Pause(int Milliseconds) {
    std::unique_lock Lock(FPauseLock);
    FPauseWake.wait_for(Lock, std::chrono::milliseconds(Milliseconds),
                        [this] { return !FRunning; });
}

void TTailThread::ReportEnd(const QString& Failure) {
    // Queued rather than waited for: the owner may release this worker inside TailEnded. A
    // worker that was stopped or released meanwhile reports nothing.
    QCoreApplication* App = QCoreApplication::instance();
    if (App == nullptr || FSink == nullptr)
        return;
    QPointer<TTailThread> Self(this);
    TTailSink* Sink = FSink;
    QMetaObject::invokeMethod(
        App,
        [Self, Sink, Failure] {
            if (Self && Self->FRunning)
                Sink->TailEnded(Failure);
        },
        Qt::QueuedConnection);
}
