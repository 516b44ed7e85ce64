// SPDX-License-Identifier: GPL-3.0-or-later
// The encoding the tail worker reads its file in: the user's choice taken over from any
// thread, the detection from the file's bytes, and the splitter kept in step with both.

#include "tail/TailThread.h"

using platform::TEncoding;

namespace {

bool IsUtf16(TEncoding Encoding) {
    return Encoding == TEncoding::Utf16LE || Encoding == TEncoding::Utf16BE;
}

} // namespace

void TTailThread::SetEncoding(TEncoding Choice) {
    std::lock_guard Lock(FEncodingLock);
    FEncodingChoice = Choice;
    FEncodingChanged = true;
}

TEncoding TTailThread::Encoding() const {
    std::lock_guard Lock(FEncodingLock);
    return FEncodingChoice == TEncoding::Auto ? FEncodingDetected : FEncodingChoice;
}

void TTailThread::SampleEncoding() {
    // The first and the last bytes of the file, as they stand when the session begins.
    const platform::TReadStream& File = Stream();
    const std::int64_t Size = File.Size();
    const QByteArray Head = File.ReadAt(0, TTailDecoder::SampleBytes);
    QByteArray Tail;
    if (Size > TTailDecoder::SampleBytes)
        Tail = File.ReadAt(
            std::max<std::int64_t>(TTailDecoder::SampleBytes, Size - TTailDecoder::SampleBytes),
            TTailDecoder::SampleBytes);
    FDecoder.DetectFrom(Head, Tail);
    SyncEncoding();
}

void TTailThread::ApplyEncodingChoice() {
    if (!FEncodingChanged.exchange(false))
        return;
    TEncoding Choice;
    {
        std::lock_guard Lock(FEncodingLock);
        Choice = FEncodingChoice;
    }
    const TEncoding Next = Choice == TEncoding::Auto ? FDecoder.Detected() : Choice;
    // A line held for its end was cut in bytes or in UTF-16 code units; when that changes, it
    // is shown as it stands before the new encoding cuts what comes next.
    if (IsUtf16(Next) != IsUtf16(FDecoder.Encoding()))
        ReleaseHeldLine();
    FDecoder.SetChoice(Choice);
    SyncEncoding();
}

QByteArray TTailThread::TakeText(std::int64_t Offset, const QByteArray& Bytes) {
    QByteArray Text = FDecoder.Take(Offset, Bytes);
    SyncEncoding();
    return Text;
}

void TTailThread::SyncEncoding() {
    if (FLineSplitter.Encoding() != FDecoder.Encoding())
        FLineSplitter.SetEncoding(FDecoder.Encoding());
    {
        std::lock_guard Lock(FEncodingLock);
        if (FEncodingDetected == FDecoder.Detected())
            return;
        FEncodingDetected = FDecoder.Detected();
    }
    // Queued, as the worker need not wait for the status bar.
    PostToSink([](TTailSink& Sink) { Sink.EncodingChanged(); });
}

int TTailThread::CodeUnit() const {
    // UTF-16 is read in code units of two bytes from the file's start.
    return IsUtf16(FDecoder.Encoding()) ? 2 : 1;
}

std::int64_t TTailThread::AlignedPosition(std::int64_t Position) const {
    return Position - Position % CodeUnit();
}
