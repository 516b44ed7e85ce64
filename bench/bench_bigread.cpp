// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for big pieces of text: a file that grows by many megabytes at once and a single
// line of many megabytes without a line break, both followed into a real pane. Run each part
// alone under /usr/bin/time -v to see its peak memory:
//   bench_bigread burst [MB]  |  longline [MB]  |  stop [MB]  |  nul [MB]  |  --small runs each
//   briefly.

#include "pane/RichEdit.h"
#include "platform/CodePage.h"
#include "tail/TailThread.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

namespace {

// Appends into a real pane, as the main window does, and counts what arrives.
class TPaneSink : public TTailSink {
public:
    explicit TPaneSink(TRichEdit* Pane) : FPane(Pane) { FPane->MarkInsertionPoint(); }
    void AddLines(const TTailBatch& Batch) override {
        QList<TPaneLine> PaneLines;
        for (const TTailLine& Line : Batch.Lines) {
            PaneLines.append({Line.MainLine});
            Bytes += Line.MainLine.size();
        }
        if (Batch.Before)
            FPane->InsertLines(PaneLines);
        else
            FPane->AppendLines(PaneLines);
        Lines += PaneLines.size();
    }
    void ShowWarning(const QString& Text) override { Ended = Text; }
    void TailEnded(const QString& Failure) override {
        Ended = Failure.isEmpty() ? QStringLiteral("(ended)") : Failure;
    }
    TRichEdit* FPane;
    qint64 Lines = 0;
    qint64 Bytes = 0;
    QString Ended;
};

long PeakRssKb() {
    QFile Status(QStringLiteral("/proc/self/status"));
    if (!Status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& Line : Status.readAll().split('\n'))
        if (Line.startsWith("VmHWM:"))
            return Line.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

// Follows Path with AllOutput into a fresh pane until Expected bytes have arrived or the
// worker has ended by itself.
void Follow(const QString& Path, const char* What, qint64 Expected) {
    TRichEdit Pane;
    TPaneSink Sink(&Pane);
    TTailOptions Options;
    Options.AllOutput = true;
    Options.CheckFileSize = true;
    Options.SleepTime = 50;
    QElapsedTimer Timer;
    Timer.start();
    {
        TTailThread Worker(Path, &Sink);
        Worker.SetOptions(Options);
        Worker.start();
        while (Sink.Bytes < Expected && Sink.Ended.isEmpty())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::printf("%s: %lld lines, %.1f MB shown in %.2f s; pane holds %d chars; %s; peak RSS "
                "%ld kB\n",
                What, static_cast<long long>(Sink.Lines), Sink.Bytes / 1048576.0,
                Timer.nsecsElapsed() / 1e9, Pane.TextLength(),
                Sink.Ended.isEmpty() ? "worker still following" : qPrintable(Sink.Ended),
                PeakRssKb());
}

void Burst(const QString& Path, int Megabytes) {
    // Lines of 64 KB, so that batches are cut by their byte bound.
    const QByteArray Line = QByteArray(65535, 'x') + '\n';
    {
        QFile File(Path);
        File.open(QIODevice::WriteOnly | QIODevice::Truncate);
        for (int I = 0; I < Megabytes * 16; ++I)
            File.write(Line);
    }
    std::printf("before burst of %d MB: peak RSS %ld kB\n", Megabytes, PeakRssKb());
    Follow(Path, "burst", qint64(Megabytes) * 1048576 - Megabytes * 16);
}

void LongLine(const QString& Path, int Megabytes) {
    {
        QFile File(Path);
        File.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const QByteArray Block(1048576, 'y');
        for (int I = 0; I < Megabytes; ++I)
            File.write(Block);
    }
    std::printf("before single line of %d MB: peak RSS %ld kB\n", Megabytes, PeakRssKb());
    Follow(Path, "single line", qint64(Megabytes) * 1048576);
}

// How long a stop takes in the middle of a big piece of short lines: the batch being handed
// over is finished, the rest of the piece is dropped.
void StopDuringBurst(const QString& Path, int Megabytes) {
    {
        QFile File(Path);
        File.open(QIODevice::WriteOnly | QIODevice::Truncate);
        const QByteArray Line = QByteArray(99, 'z') + '\n';
        QByteArray Block;
        for (int I = 0; I < 10486; ++I)
            Block += Line;
        for (int I = 0; I < Megabytes; ++I)
            File.write(Block);
    }
    TRichEdit Pane;
    TPaneSink Sink(&Pane);
    TTailOptions Options;
    Options.AllOutput = true;
    Options.CheckFileSize = true;
    Options.SleepTime = 50;
    auto Worker = std::make_unique<TTailThread>(Path, &Sink);
    Worker->SetOptions(Options);
    Worker->start();
    while (Sink.Lines < 1000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const qint64 Before = Sink.Lines;
    QElapsedTimer Timer;
    Timer.start();
    Worker.reset();
    std::printf("stop during a %d MB burst of 100-byte lines: took %.2f s, %lld more lines handed "
                "over; pane holds %d chars; peak RSS %ld kB\n",
                Megabytes, Timer.nsecsElapsed() / 1e9, static_cast<long long>(Sink.Lines - Before),
                Pane.TextLength(), PeakRssKb());
}

// A log of 1,000 lines whose last "line" is a region of NUL bytes a writer reserved, shown
// whole (AllOutput): the region as a hole of a sparse file, and written out.
void NulRegion(const QString& Path, int Megabytes) {
    for (const bool Sparse : {true, false}) {
        qint64 Expected = 0;
        {
            QFile File(Path);
            File.open(QIODevice::WriteOnly | QIODevice::Truncate);
            for (int I = 0; I < 1000; ++I) {
                const QByteArray Line = "line " + QByteArray::number(I);
                File.write(Line + '\n');
                Expected += Line.size();
            }
            if (Sparse) {
                File.resize(File.size() + qint64(Megabytes) * 1048576);
            } else {
                const QByteArray Block(1048576, '\0');
                for (int I = 0; I < Megabytes; ++I)
                    File.write(Block);
            }
        }
        const QByteArray What = QByteArray::number(Megabytes) +
                                " MB of NUL bytes after the lines, " +
                                (Sparse ? "a hole" : "written");
        Follow(Path, What.constData(), Expected);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication App(argc, argv);
    platform::SetAnsiCodePage(platform::TCodePage::Utf8);
    const QStringList Args = App.arguments();
    const bool Small = Args.contains(QStringLiteral("--small"));
    const int Size = Args.size() > 2 ? Args.at(2).toInt() : 0;
    QTemporaryDir Dir;
    const QString Path = Dir.filePath(QStringLiteral("big.log"));
    if (Small || Args.value(1) == QStringLiteral("burst"))
        Burst(Path, Small ? 1 : (Size > 0 ? Size : 50));
    if (Small || Args.value(1) == QStringLiteral("longline"))
        LongLine(Path, Small ? 1 : (Size > 0 ? Size : 20));
    if (Small || Args.value(1) == QStringLiteral("stop"))
        StopDuringBurst(Path, Small ? 1 : (Size > 0 ? Size : 50));
    if (Small || Args.value(1) == QStringLiteral("nul"))
        NulRegion(Path, Small ? 1 : (Size > 0 ? Size : 2048));
    return 0;
}
