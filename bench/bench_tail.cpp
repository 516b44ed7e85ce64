// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the tail engine: the line splitter alone, lines per second through the whole worker
// into a recording sink, the hand-off's round trip, and the delay from a write to the line's
// delivery.
// Prints figures only; --small runs each part once on a small size.

#include "platform/Synchronize.h"
#include "tail/LineSplitter.h"
#include "tail/TailThread.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

class TBenchSink : public TTailSink {
public:
    void AddLines(const TTailBatch& Batch) override {
        const Clock::time_point Now = Clock::now();
        for (const TTailLine& Line : Batch.Lines) {
            Lines.push_back(Line.MainLine);
            Arrivals.push_back(Now);
            if (!Line.SubLine.isEmpty())
                SubLines.push_back(Line.SubLine);
        }
    }
    void ShowWarning(const QString& Text) override {
        std::printf("warning: %s\n", qPrintable(Text));
    }
    void TailEnded(const QString& Failure) override {
        std::printf("worker ended: %s\n", qPrintable(Failure));
    }
    std::vector<QString> Lines;
    std::vector<QString> SubLines;
    std::vector<Clock::time_point> Arrivals;
};

// Runs the UI thread's hand-offs until Done holds; every hand-off posts an event, so waiting
// for events leaves the CPU to the worker.
template <typename F> void SpinUntil(F Done) {
    while (!Done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

double Percentile(std::vector<double> Values, double P) {
    std::sort(Values.begin(), Values.end());
    const size_t Index =
        std::min(Values.size() - 1, static_cast<size_t>(P * (Values.size() - 1) + 0.5));
    return Values[Index];
}

void Append(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    if (File.open(QIODevice::WriteOnly | QIODevice::Append))
        File.write(Bytes);
}

void Splitting(int MiB) {
    QByteArray Log;
    for (int I = 0; Log.size() < qsizetype(MiB) * 1024 * 1024; ++I)
        Log += "2026-12-12 12:00:00 INFO request " + QByteArray::number(I) +
               " handled in 12 ms ERROR-free\r\n";
    TLineSplitter Splitter;
    QByteArrayView Line;
    qint64 Lines = 0;
    QElapsedTimer Timer;
    Timer.start();
    // In the worker's read size, the lines taken as views as the worker does.
    for (qsizetype At = 0; At < Log.size(); At += TTailThread::DefaultChunkSize) {
        Splitter.Feed(QByteArrayView(Log).sliced(
            At, std::min<qsizetype>(TTailThread::DefaultChunkSize, Log.size() - At)));
        while (Splitter.NextLine(Line))
            ++Lines;
    }
    Splitter.Finish();
    while (Splitter.NextLine(Line))
        ++Lines;
    const double Seconds = Timer.nsecsElapsed() / 1e9;
    std::printf("line splitter: %.1f MiB in 64 KiB pieces, %lld lines in %.3f s = %.0f MiB/s,"
                " %.1f M lines/s\n",
                Log.size() / 1048576.0, static_cast<long long>(Lines), Seconds,
                Log.size() / 1048576.0 / Seconds, Lines / Seconds / 1e6);
}

void Throughput(const QString& Path, int Count) {
    QByteArray Content;
    for (int I = 1; I <= Count; ++I)
        Content += "2026-12-12 12:00:00 INFO request " + QByteArray::number(I) +
                   " handled in 12 ms ERROR-free\n";
    QFile File(Path);
    File.open(QIODevice::WriteOnly | QIODevice::Truncate);
    File.write(Content);
    File.close();

    TTailOptions Options;
    Options.AllOutput = true;
    Options.OutCounter = true;
    Options.OutDateTime = true;
    Options.CheckFileSize = true;
    Options.SleepTime = 100;
    Options.UseKeyword = true;
    Options.Keywords = "WARN,\"request 7\""; // quoted: an unquoted blank separates entries
    Options.KeywordFlags[0] = Options.KeywordFlags[1] = true;
    TBenchSink Sink;
    QElapsedTimer Timer;
    {
        TTailThread Worker(Path, &Sink);
        Worker.SetOptions(Options);
        Timer.start();
        Worker.start();
        SpinUntil([&] { return Sink.Lines.size() >= static_cast<size_t>(Count); });
    }
    const double Seconds = Timer.nsecsElapsed() / 1e9;
    // Lines go over in batches with a 1 ms pause after each, so the engine's own cost shows.
    std::printf("throughput: %d lines (AllOutput, number, time, keywords) in %.2f s = %.0f lines/s"
                " (batches of %d lines); %zu keyword lines\n",
                Count, Seconds, Count / Seconds, TTailThread::DefaultBatchLines,
                Sink.SubLines.size());
}

void HandOffRoundTrip(int Count) {
    std::vector<double> Micro;
    Micro.reserve(static_cast<size_t>(Count));
    int Runs = 0;
    std::unique_ptr<QThread> Worker(QThread::create([&] {
        for (int I = 0; I < Count; ++I) {
            const auto Start = Clock::now();
            platform::Synchronize([&] { ++Runs; });
            Micro.push_back(
                std::chrono::duration<double, std::micro>(Clock::now() - Start).count());
        }
    }));
    // The end of the thread posts an event too, so the wait below wakes for it.
    QObject::connect(
        Worker.get(), &QThread::finished, QCoreApplication::instance(), [] {},
        Qt::QueuedConnection);
    Worker->start();
    SpinUntil([&] { return Worker->isFinished(); });
    Worker->wait();
    std::printf("hand-off round trip over %d calls: median %.1f us, p99 %.1f us\n", Runs,
                Percentile(Micro, 0.5), Percentile(Micro, 0.99));
}

void DetectionLatency(const QString& Path, int Writes) {
    QFile File(Path);
    File.open(QIODevice::WriteOnly | QIODevice::Truncate);
    File.close();
    TTailOptions Options;
    Options.CheckFileSize = true;
    Options.SleepTime = 100;
    TBenchSink Sink;
    std::vector<double> Milli;
    TTailThread Worker(Path, &Sink);
    Worker.SetOptions(Options);
    Worker.start();
    while (Worker.PollCount() < 1)
        QThread::msleep(1);
    for (int I = 0; I < Writes; ++I) {
        // Writes fall at different points of the poll pause.
        QThread::msleep(static_cast<unsigned long>((I * 37) % 100));
        const auto Written = Clock::now();
        Append(Path, "line " + QByteArray::number(I) + '\n');
        SpinUntil([&] { return Sink.Lines.size() > static_cast<size_t>(I); });
        Milli.push_back(
            std::chrono::duration<double, std::milli>(Sink.Arrivals.back() - Written).count());
    }
    std::printf(
        "change detection at SleepTime 100 ms over %d writes: median %.1f ms, max %.1f ms\n",
        Writes, Percentile(Milli, 0.5), *std::max_element(Milli.begin(), Milli.end()));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication App(argc, argv);
    const bool Small = App.arguments().contains(QStringLiteral("--small"));
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("bench.log"));
    Splitting(Small ? 1 : 64);
    Throughput(Path, Small ? 300 : 100000);
    HandOffRoundTrip(Small ? 500 : 20000);
    DetectionLatency(Path, Small ? 5 : 50);
    return 0;
}
