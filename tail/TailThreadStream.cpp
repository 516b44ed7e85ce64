// SPDX-License-Identifier: GPL-3.0-or-later
// The worker on a stream (standard input, a FIFO): everything that arrives is cut into lines
// and handed over like a file's new text, and the end of the stream ends the loop. A stream has
// no size, time stamp or beginning, so none of the file's change tests apply; the wait between
// reads ends when the stream has something to read, or at once on a stop.

#include "tail/TailThread.h"

#include "platform/SysUtils.h"

TTailThread::TTailThread(std::shared_ptr<platform::TPipeStream> Stream, TTailSink* Sink)
    : FFileName(Stream->Name()), FPipe(std::move(Stream)),
      FWatch(std::make_unique<platform::TFileWatch>(FPipe->Handle())), FSink(Sink) {
    setObjectName(QStringLiteral("TTailThread"));
}

void TTailThread::StreamLoop() {
    FCounter = 1;
    try {
        FReadPosition = FReadEnd = FPipe->Position();
        while (FRunning) {
            ++FPollCount;
            ApplyRules();
            if (ReadStream())
                continue;
            if (FPipe->Ended()) {
                // The writer closed the stream: nothing more can come.
                ReportEnd(QString());
                return;
            }
            WaitForChange();
        }
    } catch (...) {
        ReportEnd(ExceptionText(std::current_exception(),
                                QStringLiteral("追尾中に不明なエラーが発生しました")));
    }
}

bool TTailThread::ReadStream() {
    // What has arrived is read until the stream has nothing more for now; a writer that keeps
    // it full is read on, and its lines go over batch by batch.
    // A new encoding chosen meanwhile applies from this read on; a stream's encoding is told by
    // its first non-ASCII text (or a byte-order mark at its start).
    ApplyEncodingChoice();
    const std::int64_t FirstNumber = FCounter;
    bool Grew = false;
    QByteArrayView Line;
    while (FRunning) {
        const std::int64_t Offset = FPipe->Position();
        const QByteArray Chunk = FPipe->Read(FChunkSize);
        if (Chunk.isEmpty())
            break;
        Grew = true;
        FLineSplitter.Feed(TakeText(Offset, Chunk));
        FReadEnd = FPipe->Position();
        while (FRunning && FLineSplitter.NextLine(Line))
            HandleLine(Line);
    }
    if (!FRunning)
        return false;
    if (FPipe->Ended()) {
        // No more of an unfinished last line can come: it is shown as it stands.
        FHolding = false;
        FLineSplitter.Finish();
        while (FLineSplitter.NextLine(Line))
            HandleLine(Line);
        HandOff();
        FReadPosition = FPipe->Position();
        return false;
    }
    if (Grew)
        FinishPiece(Grew, FirstNumber);
    return Grew;
}
