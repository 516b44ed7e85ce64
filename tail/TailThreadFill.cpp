// SPDX-License-Identifier: GPL-3.0-or-later
// AllOutput: a file longer than a pane holds is shown from where its last pane's worth of lines
// begins, and a long one shows its newest lines first, so that the end of a big file is in view
// at once; the lines above them are filled in afterwards.

#include "tail/LastLines.h"
#include "tail/TailThread.h"

#include <QDateTime>
#include <QScopeGuard>
#include <utility>

TTailThread::TFillPlan TTailThread::StartAtLastLines() {
    TFillPlan Plan;
    Plan.Number = FCounter;
    platform::TReadStream& File = Stream();
    const std::int64_t Size = File.Size();
    const bool Numbered = FFormatter.Rules().OutCounter;
    const platform::TEncoding Encoding = FLineSplitter.Encoding();
    const qsizetype MaxLineLength = FLineSplitter.MaxLineLength();
    // Where the last pane's worth of lines begins, found by reading backwards; the lines keep
    // their numbers in the file.
    const TLastLines Last =
        FindLastLines(File, Size, FMaxLines, Numbered, MaxLineLength, Encoding, FRunning);
    if (!FRunning)
        return Plan;
    Plan.Start = Plan.Split = Last.Start;
    Plan.Number += Last.LinesBefore;
    if (FFillSplit > 0 && FFillSplit < FMaxLines) {
        const std::int64_t Split = StartOfLastLines(File, Size, FFillSplit, Encoding, FRunning);
        if (Split > Plan.Start && FRunning)
            Plan.Split = Split;
    }
    if (Plan.Split > 0)
        FFile->SkipTo(Plan.Split);
    FCounter = Plan.Number;
    // The lines shown first go on from the lines above them, counted forward (cheap: a few
    // megabytes at most).
    if (Plan.Split > Plan.Start && Numbered)
        FCounter += CountLines(File, Plan.Start, Plan.Split, MaxLineLength, Encoding, FRunning);
    return Plan;
}

void TTailThread::FillNewestFirst(const TFillPlan& Plan) {
    FFilling = true;
    const auto Done = qScopeGuard([this] {
        FFilling = false;
        FFormatter.SetClock({});
    });
    const qint64 Began = QDateTime::currentMSecsSinceEpoch();
    // The newest lines, up to the end as it is now, as any read takes them.
    ReadNewText();
    // An unfinished last line waits for its end as usual (a poll pause at most), so that it is
    // shown before the lines above are filled in.
    const TClock::time_point Until = Now() + std::chrono::milliseconds(FSleepTime);
    while (FRunning && FHolding && Now() < Until) {
        if (CheckChanged())
            ReadNewText();
        else
            WaitForChange();
    }
    // A file rewritten meanwhile is being read again from its beginning: nothing to fill in.
    if (Stream().Position() < Plan.Split)
        return;
    // The lines above carry the time the fill began, so that the time stamps never go back
    // from the top of the pane to its bottom.
    FFormatter.SetClock([Began] { return Began; });
    FillAbove(Plan);
}

void TTailThread::FillAbove(const TFillPlan& Plan) {
    // The lines from Start to Split go over in Before batches, numbered from the region's
    // first line; the counter, the batch limits and the splitter of the lines that follow are
    // put back afterwards. A stop drops the rest, as during any backlog.
    const std::int64_t Next = FCounter;
    const int Lines = FBatchLines;
    const qsizetype Bytes = FBatchByteLimit;
    // The region above has escape sequences of its own: its styles start plain and end there.
    TAnsiParser Below = std::exchange(FAnsi, TAnsiParser());
    const auto Restore = qScopeGuard([&] {
        FAnsi = std::move(Below);
        FCounter = Next;
        FBatchLines = Lines;
        FBatchByteLimit = Bytes;
        FBatch.Lines.clear();
        FBatchBytes = 0;
        FBatch.Before = false;
    });
    FCounter = Plan.Number;
    FBatchLines = FFillBatchLines;
    FBatchByteLimit = FFillBatchBytes;
    FBatch.Before = true;
    // The region begins at a line start: no escape or character of the last read goes on here.
    FDecoder.Restart();
    TLineSplitter Splitter(FLineSplitter.MaxLineLength());
    QByteArrayView Line;
    for (std::int64_t At = Plan.Start; At < Plan.Split && FRunning;) {
        // A hole of a sparse file holds no text (see ReadNewText).
        if (const std::int64_t Data = std::min(AlignedPosition(Stream().DataFrom(At)), Plan.Split);
            Data > At) {
            At = Data;
            continue;
        }
        const QByteArray Chunk = Stream().ReadAt(At, std::min(Plan.Split - At, ChunkSizeAt(At)));
        if (Chunk.isEmpty())
            break; // the file became shorter meanwhile
        const QByteArray Text = TakeText(At, Chunk);
        if (Splitter.Encoding() != FDecoder.Encoding())
            Splitter.SetEncoding(FDecoder.Encoding());
        Splitter.Feed(Text);
        At += Chunk.size();
        while (FRunning && Splitter.NextLine(Line))
            HandleLine(Line);
    }
    if (!FRunning)
        return;
    Splitter.Finish();
    while (Splitter.NextLine(Line))
        HandleLine(Line);
    HandOff();
}
