// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the pane's line limit:
//   - the memory a pane takes per line of 80 characters and per character of long lines, which
//     sizes the default limit (DefMaxLines) and the character bound (Capacity);
//   - a follower left running: 1,000,000 lines appended to a log through the worker into the
//     real panes of the main window at the default limit, with the resident memory every
//     100,000 lines and the time per line of each stretch, which stay flat once the panes are
//     full;
//   - how long a log of a gigabyte, and one of 1,000,000 lines, take with AllOutput on to show
//     their last line (the newest lines come first) and to fill in the lines above it;
//   - a full pane in the real window taking a busy writer: the longest pause of the event loop,
//     how late an event posted every 0.3 s is handled, whether the pane keeps up, and the
//     memory per line of the full panes.
// Prints figures only. --small runs each part on a small size; --lines N sets the follower's
// lines, --keywords P the share of keyword lines in percent (10 unless given), --maxlines N the
// panes' limit for the full-pane part (the default limit unless given), --only PART one part
// alone (memory, drops, follow, end, end1m or full).

#include "bench/ResidentMemory.h"
#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "settings/SettingsFile.h"
#include "tail/TailSettings.h"
#include "tests/support/WindowControls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <limits>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

double MiB(long long Bytes) {
    return Bytes / 1048576.0;
}

// Line I: its number, then log text up to Length characters; Percent of the lines carry the
// keyword ERROR.
QByteArray LogLine(long long I, int Length, int Percent) {
    QByteArray Text = QByteArray::number(I).rightJustified(8, '0') + ' ';
    while (Text.size() < Length)
        Text += "log text ";
    Text.truncate(Length);
    if (Percent > 0 && I % 100 < Percent)
        Text.replace(10, 5, "ERROR");
    return Text;
}

// Runs the event loop until Done holds or Ms milliseconds have passed.
template <typename F> bool RunUntil(F Done, int Ms) {
    QTimer Heartbeat;
    Heartbeat.start(20);
    QElapsedTimer Timer;
    Timer.start();
    while (!Done()) {
        if (Timer.elapsed() > Ms)
            return false;
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void ShowWindow(TMainForm& Form, const TTailOptions& Options) {
    Form.SetTailOptions(Options);
    Form.resize(1000, 750);
    Form.show();
    RunUntil([&] { return Form.windowHandle() && Form.windowHandle()->isExposed(); }, 5000);
    QApplication::processEvents();
}

TTailOptions FollowOptions(int Percent) {
    TTailOptions Options = DefaultTailOptions();
    Options.SleepTime = 100;
    Options.OutCounter = true;
    Options.OutDateTime = true;
    Options.UseKeyword = Percent > 0;
    Options.Keywords = "ERROR";
    Options.KeywordFlags[0] = true;
    return Options;
}

// A pane's memory for Lines lines of Length characters each: bytes per line and per character.
void PaneMemory(int Lines, int Length) {
    TRichEdit Pane;
    Pane.resize(700, 300);
    Pane.SetMaxLines(Lines + 1);
    Pane.SetCapacity(std::numeric_limits<int>::max());
    Pane.show();
    QApplication::processEvents();
    const long long Before = ResidentBytes();
    QList<TPaneLine> Batch;
    for (int I = 0; I < Lines; ++I) {
        Batch.append({QString::fromLatin1(LogLine(I, Length, 0))});
        if (Batch.size() == 200 || I == Lines - 1) {
            Pane.AppendLines(Batch);
            Batch.clear();
        }
    }
    QApplication::processEvents();
    const long long After = ResidentBytes();
    std::printf("pane memory, %d lines of %d characters: %.0f bytes per line, %.2f bytes per "
                "character, %.1f MiB in all\n",
                Lines, Length, double(After - Before) / Lines,
                double(After - Before) / (double(Lines) * (Length + 1)), MiB(After - Before));
    std::fflush(stdout);
}

// A shown pane at its limit of Limit lines: twice as many lines of 80 characters appended in
// batches of 300, as the worker hands them over, so that every batch after the first half drops
// as many old lines. The memory per line the full pane holds, and the longest batch.
void FullPaneMemory(int Limit) {
    TRichEdit Pane;
    Pane.resize(700, 300);
    Pane.SetMaxLines(Limit);
    Pane.show();
    QApplication::processEvents();
    const long long Before = ResidentBytes();
    double Longest = 0;
    QElapsedTimer Timer;
    for (int I = 0; I < 2 * Limit; I += 300) {
        QList<TPaneLine> Batch;
        for (int J = I; J < std::min(2 * Limit, I + 300); ++J)
            Batch.append({QString::fromLatin1(LogLine(J, 80, 0))});
        Timer.start();
        Pane.AppendLines(Batch);
        Longest = std::max(Longest, Timer.nsecsElapsed() / 1e6);
        QApplication::processEvents();
    }
    const long long After = ResidentBytes();
    std::printf("full pane of %d lines of 80 characters (%d appended): %.0f bytes per line held "
                "(%.1f MiB), longest batch of 300 lines %.1f ms\n",
                Pane.LineCount(), 2 * Limit, double(After - Before) / Pane.LineCount(),
                MiB(After - Before), Longest);
    std::fflush(stdout);
}

// Appends Lines lines of 80 characters to a shown pane in batches of 200 at the default limit:
// the time per line for each 100,000 lines, in the appends and (in brackets) in all, painting
// included, which stays flat once the pane is full; and the longest batch that dropped old
// lines beside the longest that did not.
void PaneDrops(int Lines) {
    TRichEdit Pane;
    Pane.resize(700, 300);
    Pane.show();
    QApplication::processEvents();
    QElapsedTimer Timer;
    QElapsedTimer Wall;
    Wall.start();
    double Stretch = 0, LongestDrop = 0, LongestOther = 0;
    int Drops = 0;
    QObject::connect(&Pane, &TRichEdit::LinesDropped, [&Drops] { ++Drops; });
    std::printf("pane at its limit (%d lines), us per line for each 100,000 of %d lines:",
                Pane.MaxLines(), Lines);
    for (int I = 0; I < Lines; I += 200) {
        QList<TPaneLine> Batch;
        for (int J = I; J < I + 200; ++J)
            Batch.append({QString::fromLatin1(LogLine(J, 80, 0))});
        const int DropsBefore = Drops;
        Timer.start();
        Pane.AppendLines(Batch);
        const double Ms = Timer.nsecsElapsed() / 1e6;
        double& Longest = Drops > DropsBefore ? LongestDrop : LongestOther;
        Longest = std::max(Longest, Ms);
        Stretch += Ms;
        QApplication::processEvents();
        if ((I + 200) % 100000 == 0) {
            std::printf(" %.1f (%.1f)", Stretch / 100, Wall.nsecsElapsed() / 1e8);
            Stretch = 0;
            Wall.restart();
        }
    }
    std::printf("\n  %d drops; longest batch that dropped lines %.1f ms, longest other %.1f ms\n",
                Drops, LongestDrop, LongestOther);
    std::fflush(stdout);
}

// Follows a log while Lines lines are appended to it in blocks, each block written once the
// one before has been shown; prints the memory and the time per line every Step lines.
void Follower(long long Lines, int Percent, long long Step) {
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("follow.log"));
    {
        QFile Empty(Name);
        if (!Empty.open(QIODevice::WriteOnly))
            return;
    }
    TMainForm Form;
    ShowWindow(Form, FollowOptions(Percent));
    Form.TailFile(Name);
    RunUntil([&] { return Form.TailThread() && Form.TailThread()->PollCount() > 0; }, 5000);
    std::printf("follower: %lld lines of 80 characters, %d %% keyword lines, limit %d lines "
                "per pane\n",
                Lines, Percent, MainEditorOf(Form)->MaxLines());
    std::printf("  %10s %12s %12s %12s %12s\n", "lines", "memory MiB", "upper lines", "lower lines",
                "us per line");
    const long long Start = ResidentBytes();
    std::printf("  %10d %12.1f %12d %12d %12s\n", 0, MiB(Start), 0, 0, "");
    std::fflush(stdout);
    const long long Block = std::min<long long>(10000, Step);
    QFile File(Name);
    if (!File.open(QIODevice::Append))
        return;
    QElapsedTimer Timer;
    Timer.start();
    long long Written = 0;
    double First = 0, Last = 0;
    while (Written < Lines && Form.TailThread()) {
        QByteArray Text;
        for (long long I = Written; I < std::min(Lines, Written + Block); ++I)
            Text += LogLine(I, 80, Percent) + '\n';
        File.write(Text);
        File.flush();
        Written = std::min(Lines, Written + Block);
        const std::int64_t Size = File.size();
        if (!RunUntil(
                [&] { return !Form.TailThread() || Form.TailThread()->ReadPosition() >= Size; },
                600000))
            break;
        if (Written % Step == 0 || Written == Lines) {
            const double Us = Timer.nsecsElapsed() / 1e3 / double(Step);
            if (First == 0)
                First = Us;
            Last = Us;
            std::printf("  %10lld %12.1f %12d %12d %12.1f\n", Written, MiB(ResidentBytes()),
                        MainEditorOf(Form)->LineCount(), SubEditorOf(Form)->LineCount(), Us);
            std::fflush(stdout);
            Timer.restart();
        }
    }
    std::printf("  following %s; time per line first %.1f us, last %.1f us\n",
                Form.TailThread() ? "went on" : "STOPPED", First, Last);
    Form.StopTail();
}

// The longest time between two turns of the event loop, from its making until Stop.
class TGapMeter {
public:
    TGapMeter() {
        QObject::connect(&FTick, &QTimer::timeout, [this] {
            FLongest = std::max(FLongest, FGap.nsecsElapsed() / 1e6);
            FGap.restart();
        });
        FGap.start();
        FTick.start(0);
    }
    // Stops measuring; the longest gap in milliseconds.
    double Stop() {
        FTick.stop();
        return FLongest;
    }

private:
    QTimer FTick;
    QElapsedTimer FGap;
    double FLongest = 0;
};

// Writes a log of Lines lines of 80 characters, and reads it once, so that what is measured on
// it is the program and not the disk.
void WriteLog(const QString& Name, long long Lines, int Percent) {
    {
        QFile File(Name);
        if (!File.open(QIODevice::WriteOnly))
            return;
        QByteArray Text;
        for (long long I = 0; I < Lines; ++I) {
            Text += LogLine(I, 80, Percent) + '\n';
            if (Text.size() > 8 * 1024 * 1024) {
                File.write(Text);
                Text.clear();
            }
        }
        File.write(Text);
    }
    QFile File(Name);
    if (File.open(QIODevice::ReadOnly))
        while (!File.read(16 * 1024 * 1024).isEmpty()) {
        }
}

// A log of Lines lines (Percent of them keyword lines) in Dir, and the window shown with the
// follower's options, AllOutput on and panes of MaxLines lines; returns the log's name.
QString ShowWithLog(TMainForm& Form, const QTemporaryDir& Dir, long long Lines, int Percent,
                    int MaxLines) {
    const QString Name = Dir.filePath(QStringLiteral("shown.log"));
    WriteLog(Name, Lines, Percent);
    TTailOptions Options = FollowOptions(Percent);
    Options.AllOutput = true;
    Options.MaxLines = MaxLines;
    ShowWindow(Form, Options);
    return Name;
}

// A log of Lines lines opened with AllOutput: the time until the pane shows its first lines,
// until the file's last line is in view, and until the lines above it are all filled in (the
// pane holds the limit's worth, numbered as their place in the file), with the longest pause
// of the event loop meanwhile.
void BigFileEnd(long long Lines) {
    QTemporaryDir Dir;
    TMainForm Form;
    const QString Name = ShowWithLog(Form, Dir, Lines, 0, DefMaxLines);
    TRichEdit* Pane = MainEditorOf(Form);
    const QString LastLine = QStringLiteral("[%1] ").arg(Lines);
    const long long Expected = std::min<long long>(Lines, Pane->MaxLines());
    QElapsedTimer Timer;
    double First = -1, Last = -1;
    // Each change of the pane: when the first text came, and when the last line was in view.
    const QMetaObject::Connection Watch = QObject::connect(Pane, &TRichEdit::Change, [&] {
        if (First < 0 && Pane->TextLength() > 0)
            First = Timer.nsecsElapsed() / 1e9;
        if (Last < 0 && Pane->document()->lastBlock().text().startsWith(LastLine) &&
            Pane->ViewAtEnd())
            Last = Timer.nsecsElapsed() / 1e9;
    });
    Timer.start();
    Form.TailFile(Name);
    // The longest time the event loop did not come round while the pane was filled.
    TGapMeter Gaps;
    const bool Filled = RunUntil(
        [&] {
            return Pane->LineCount() >= Expected && Form.TailThread() &&
                   !Form.TailThread()->Filling();
        },
        600000);
    const double Complete = Timer.nsecsElapsed() / 1e9;
    const double LongestGap = Gaps.Stop();
    QObject::disconnect(Watch);
    std::printf("AllOutput on a log of %lld lines (%.0f MB): first lines shown after %.2f s, the "
                "last line in view after %.2f s, %d lines filled in after %.2f s%s; longest pause "
                "of the event loop %.0f ms\n",
                Lines, Lines * 81 / 1e6, First, Last, Pane->LineCount(), Complete,
                Filled ? "" : " (NOT COMPLETE)", LongestGap);
    std::printf("  first line: %s  last line: %s\n",
                qPrintable(Pane->document()->firstBlock().text().left(36)),
                qPrintable(Pane->document()->lastBlock().text().left(36)));
    std::fflush(stdout);
    Form.StopTail();
}

// Events posted to the window from another thread at a steady pace, as a user's clicks and
// keys arrive: how long each waited before the window handled it.
class TProbe {
public:
    explicit TProbe(QObject* Receiver, int EveryMs)
        : FThread([this, Receiver, EveryMs] {
              while (!FStop.load()) {
                  const auto Posted = std::chrono::steady_clock::now();
                  QMetaObject::invokeMethod(
                      Receiver,
                      [this, Posted] {
                          const auto Now = std::chrono::steady_clock::now();
                          std::lock_guard Lock(FLock);
                          FWaits.push_back(
                              std::chrono::duration<double, std::milli>(Now - Posted).count());
                      },
                      Qt::QueuedConnection);
                  std::this_thread::sleep_for(std::chrono::milliseconds(EveryMs));
              }
          }) {}
    ~TProbe() { Stop(); }
    void Stop() {
        FStop = true;
        if (FThread.joinable())
            FThread.join();
    }
    // The median and the longest wait, in milliseconds.
    std::pair<double, double> Waits() {
        std::lock_guard Lock(FLock);
        std::vector<double> Sorted = FWaits;
        std::sort(Sorted.begin(), Sorted.end());
        if (Sorted.empty())
            return {0, 0};
        return {Sorted[Sorted.size() / 2], Sorted.back()};
    }

private:
    std::atomic<bool> FStop{false};
    std::mutex FLock;
    std::vector<double> FWaits;
    std::thread FThread;
};

// The real window with both panes full (a log of MaxLines lines shown whole, 10 % keyword
// lines), then a writer that appends Rate lines per second to the log for Seconds seconds: the
// longest pause of the event loop, how late an event posted every 0.3 s was handled, how long
// after the writer's last line the pane showed it, and the memory of the full panes per line
// they hold.
void FullPaneWriter(int MaxLines, int Rate, int Seconds) {
    QTemporaryDir Dir;
    TMainForm Form;
    const QString Name = ShowWithLog(Form, Dir, MaxLines, 10, MaxLines);
    TRichEdit* Pane = MainEditorOf(Form);
    // A limit above the default needs room for its characters too (the 64 Mi characters a pane
    // holds are about 550,000 of these lines with their prefixes).
    if (MaxLines > DefMaxLines) {
        Pane->SetCapacity(std::numeric_limits<int>::max());
        SubEditorOf(Form)->SetCapacity(std::numeric_limits<int>::max());
    }
    const long long Start = ResidentBytes();
    QElapsedTimer Timer;
    Timer.start();
    Form.TailFile(Name);
    RunUntil(
        [&] {
            return Pane->LineCount() >= MaxLines && Form.TailThread() &&
                   !Form.TailThread()->Filling() &&
                   Form.TailThread()->ReadPosition() >= QFile(Name).size();
        },
        900000);
    QApplication::processEvents();
    const double FillSeconds = Timer.nsecsElapsed() / 1e9;
    const long long Full = ResidentBytes();
    const int Held = Pane->LineCount() + SubEditorOf(Form)->LineCount();
    std::printf("full panes (limit %d): %d + %d lines shown in %.1f s, %.0f bytes per line held "
                "(%.1f MiB)\n",
                MaxLines, Pane->LineCount(), SubEditorOf(Form)->LineCount(), FillSeconds,
                double(Full - Start) / Held, MiB(Full - Start));
    std::fflush(stdout);

    // The writer: a block every 10 ms, as a busy program writes.
    std::atomic<long long> Written{MaxLines};
    std::atomic<bool> Done{false};
    std::thread Writer([&] {
        QFile File(Name);
        if (!File.open(QIODevice::Append)) {
            Done = true;
            return;
        }
        const int PerBlock = std::max(1, Rate / 100);
        const auto Begin = std::chrono::steady_clock::now();
        for (int Block = 0; Block < Seconds * 100; ++Block) {
            QByteArray Text;
            const long long First = Written.load();
            for (long long I = First; I < First + PerBlock; ++I)
                Text += LogLine(I, 80, 10) + '\n';
            File.write(Text);
            File.flush();
            Written = First + PerBlock;
            std::this_thread::sleep_until(Begin + std::chrono::milliseconds(10 * (Block + 1)));
        }
        Done = true;
    });
    TProbe Probe(&Form, 300);
    Timer.restart();
    TGapMeter Gaps;
    RunUntil([&] { return Done.load(); }, 900000);
    const double WriteSeconds = Timer.nsecsElapsed() / 1e9;
    const QString LastLine = QString::fromLatin1(LogLine(Written.load() - 1, 80, 10));
    RunUntil([&] { return Pane->document()->lastBlock().text().endsWith(LastLine); }, 900000);
    const double Behind = Timer.nsecsElapsed() / 1e9 - WriteSeconds;
    const double LongestGap = Gaps.Stop();
    Probe.Stop();
    Writer.join();
    QApplication::processEvents();
    const auto [MedianWait, LongestWait] = Probe.Waits();
    const long long After = ResidentBytes();
    const int HeldAfter = Pane->LineCount() + SubEditorOf(Form)->LineCount();
    std::printf("  writer at %d lines/s for %d s (%lld lines): longest pause of the event loop "
                "%.1f ms; an event posted every 0.3 s waited %.1f ms (median), %.1f ms at most; "
                "the last line shown %.2f s after it was written (%.0f lines/s); memory %.0f "
                "bytes per line held (%.1f MiB)\n",
                Rate, Seconds, Written.load() - MaxLines, LongestGap, MedianWait, LongestWait,
                Behind, (Written.load() - MaxLines) / (WriteSeconds + Behind),
                double(After - Start) / HeldAfter, MiB(After - Start));
    std::fflush(stdout);
    Form.StopTail();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    platform::SetAnsiCodePage(platform::TCodePage::Utf8);
    QTemporaryDir SettingsDir;
    SetSettingsFileName(SettingsDir.filePath(QStringLiteral("vantrel.ini")));
    bool Small = false;
    long long Lines = 1000000;
    int Percent = 10;
    int MaxLines = DefMaxLines;
    QByteArray Only; // memory, drops, follow, end, end1m or full: that part alone
    for (int I = 1; I < argc; ++I) {
        const QByteArray Arg = argv[I];
        if (Arg == "--small")
            Small = true;
        else if (Arg == "--lines" && I + 1 < argc)
            Lines = QByteArray(argv[++I]).toLongLong();
        else if (Arg == "--keywords" && I + 1 < argc)
            Percent = QByteArray(argv[++I]).toInt();
        else if (Arg == "--maxlines" && I + 1 < argc)
            MaxLines = QByteArray(argv[++I]).toInt();
        else if (Arg == "--only" && I + 1 < argc)
            Only = argv[++I];
    }
    auto Runs = [&Only](const char* Part) { return Only.isEmpty() || Only == Part; };
    if (Small) {
        PaneMemory(2000, 80);
        FullPaneMemory(2000);
        PaneMemory(100, 2000);
        PaneDrops(2000);
        Follower(3000, Percent, 1000);
        BigFileEnd(12345);
        FullPaneWriter(2000, 2000, 1);
        return 0;
    }
    if (Runs("memory")) {
        PaneMemory(100000, 80);
        FullPaneMemory(MaxLines);
        PaneMemory(20000, 1000);
        PaneMemory(200, 100000);
    }
    if (Runs("drops"))
        PaneDrops(600000);
    if (Runs("follow")) {
        Follower(Lines, Percent, 100000);
        if (Percent != 100)
            Follower(Lines / 2, 100, 100000);
    }
    if (Runs("end"))
        BigFileEnd(1000000000LL / 81);
    if (Runs("end1m"))
        BigFileEnd(1000000);
    if (Runs("full"))
        FullPaneWriter(MaxLines, 20000, 10);
    return 0;
}
