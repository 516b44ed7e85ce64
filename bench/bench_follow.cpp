// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for following a busy log through the real main window, each beside a reference
// measured in the same run:
//   - lines per second from a file into the shown panes, beside inserting the same formatted
//     lines straight into two shown panes in edit blocks of 1,000 lines (the ceiling), and
//     the longest gap between two turns of the event loop during that burst;
//   - how long a stop takes during the burst, and a close with 50,000 lines waiting;
//   - the delay from a write to the line in the pane at SleepTime 1000, beside tail -F;
//   - the CPU an idle session costs, beside tail -F polling once a second.
// Prints figures only. --small runs each part briefly; --lines N sets the burst's size.

#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "settings/SettingsFile.h"
#include "tests/support/WindowControls.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point Start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - Start).count();
}

// Line I of the burst: 80 characters, every tenth with the keyword.
QByteArray Line80(int I) {
    QByteArray Text = QByteArray::number(I).rightJustified(6, '0') + ' ';
    while (Text.size() < 80)
        Text += "log text ";
    Text.truncate(80);
    if (I % 10 == 0)
        Text.replace(10, 5, "ERROR");
    return Text;
}

void WriteLines(const QString& Path, int First, int Count, QIODevice::OpenMode Mode) {
    QFile File(Path);
    if (!File.open(Mode))
        return;
    QByteArray Block;
    for (int I = First; I < First + Count; ++I)
        Block += Line80(I) + '\n';
    File.write(Block);
}

TTailOptions BurstOptions() {
    TTailOptions Options;
    Options.CheckFileSize = true;
    Options.SleepTime = 1000;
    Options.Priority = 3;
    Options.OutCounter = true;
    Options.OutDateTime = true;
    Options.UseKeyword = true;
    Options.Keywords = "ERROR";
    Options.KeywordFlags[0] = true;
    Options.KeywordColor = clRed;
    Options.KeywordStyle = fsBold;
    return Options;
}

// A main window as the user sees it: shown, painted, with room for the whole burst.
void ShowWindow(TMainForm& Form, const TTailOptions& Options) {
    Form.SetTailOptions(Options);
    Form.resize(1000, 750);
    Form.show();
    QElapsedTimer Wait;
    Wait.start();
    while (!(Form.windowHandle() && Form.windowHandle()->isExposed()) && Wait.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::processEvents();
    // The burst with its prefixes is larger than a pane holds by default.
    MainEditorOf(Form)->SetCapacity(64 * 1024 * 1024);
    SubEditorOf(Form)->SetCapacity(64 * 1024 * 1024);
}

// Records the longest time between two turns of the event loop while it lives.
class TGapMeter {
public:
    TGapMeter() {
        FTick.setInterval(0);
        QObject::connect(&FTick, &QTimer::timeout, [this] {
            const Clock::time_point Now = Clock::now();
            Longest =
                std::max(Longest, std::chrono::duration<double, std::milli>(Now - FLast).count());
            FLast = Now;
        });
        FLast = Clock::now();
        FTick.start();
    }
    double Longest = 0;

private:
    QTimer FTick;
    Clock::time_point FLast;
};

// Runs the event loop until Done holds or Ms milliseconds have passed, sleeping while there is
// nothing to do (a heartbeat timer bounds each wait).
template <typename F> void RunUntil(F Done, int Ms) {
    QTimer Heartbeat;
    Heartbeat.start(20);
    QElapsedTimer Timer;
    Timer.start();
    while (!Done() && Timer.elapsed() < Ms)
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// Runs the event loop for Ms milliseconds without waking it.
void RunFor(int Ms) {
    QEventLoop Loop;
    QTimer::singleShot(Ms, &Loop, &QEventLoop::quit);
    Loop.exec();
}

bool Shown(const TMainForm& Form, int Lines) {
    return MainEditorOf(Form)->TextLength() > 0 && MainEditorOf(Form)->LineCount() >= Lines;
}

// Inserts the burst's lines, formatted as the worker formats them, straight into two shown
// panes in edit blocks of 1,000 lines, the keyword marked; the event loop runs after each
// block so that the panes are laid out and painted as they grow.
double Ceiling(int Lines) {
    TMainForm Form;
    ShowWindow(Form, BurstOptions());
    const QString Stamp =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz > "));
    QStringList Formatted;
    for (int I = 0; I < Lines; ++I)
        Formatted << QStringLiteral("[%1] ").arg(I + 1, 5, 10, QLatin1Char('0')) + Stamp +
                         QString::fromLatin1(Line80(I));
    QTextCharFormat Mark;
    Mark.setForeground(QColor(255, 0, 0));
    Mark.setFontWeight(QFont::Bold);
    const int Prefix = static_cast<int>(Formatted.first().size()) - 80;

    auto Insert = [&](TRichEdit* Pane, int From, int To, bool KeywordsOnly) {
        QTextDocument* Doc = Pane->document();
        Doc->setUndoRedoEnabled(false);
        QTextCursor Cursor(Doc);
        Cursor.beginEditBlock();
        Cursor.movePosition(QTextCursor::End);
        for (int I = From; I < To; ++I) {
            const bool Keyword = I % 10 == 0;
            if (KeywordsOnly && !Keyword)
                continue;
            if (!Doc->isEmpty())
                Cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            const QString& Text = Formatted.at(I);
            if (Keyword) {
                Cursor.insertText(Text.left(Prefix + 10), QTextCharFormat());
                Cursor.insertText(Text.mid(Prefix + 10, 5), Mark);
                Cursor.insertText(Text.mid(Prefix + 15), QTextCharFormat());
            } else {
                Cursor.insertText(Text, QTextCharFormat());
            }
        }
        Cursor.endEditBlock();
        Doc->setUndoRedoEnabled(true);
        Pane->setTextCursor(Cursor);
    };
    QElapsedTimer Timer;
    Timer.start();
    for (int From = 0; From < Lines; From += 1000) {
        const int To = std::min(Lines, From + 1000);
        Insert(MainEditorOf(Form), From, To, false);
        Insert(SubEditorOf(Form), From, To, true);
        QApplication::processEvents();
    }
    QApplication::processEvents();
    return Lines / (Timer.nsecsElapsed() / 1e9);
}

struct TBurst {
    double Rate = 0;
    double LongestGapMs = 0;
    int SubLines = 0;
};

// Follows an empty log, and once the follower waits for it, writes the burst's lines to it in
// one write, as a busy writer does between two of the follower's reads.
void StartBurst(TMainForm& Form, const QString& Path, int Lines) {
    WriteLines(Path, 0, 0, QIODevice::WriteOnly | QIODevice::Truncate);
    Form.TailFile(Path);
    RunUntil([&] { return Form.TailThread() && Form.TailThread()->PollCount() >= 1; }, 10000);
    WriteLines(Path, 0, Lines, QIODevice::WriteOnly | QIODevice::Append);
}

TBurst EndToEnd(const QString& Path, int Lines) {
    TMainForm Form;
    ShowWindow(Form, BurstOptions());
    TBurst Result;
    QElapsedTimer Timer;
    {
        StartBurst(Form, Path, Lines);
        // The worker runs from here; its lines reach the panes only through the event loop.
        Timer.start();
        TGapMeter Gaps;
        while (!Shown(Form, Lines) && Timer.elapsed() < 900000)
            QApplication::processEvents(QEventLoop::WaitForMoreEvents);
        Result.LongestGapMs = Gaps.Longest;
    }
    Result.Rate = Lines / (Timer.nsecsElapsed() / 1e9);
    Result.SubLines = SubEditorOf(Form)->LineCount();
    Form.StopTail();
    return Result;
}

// Stops the session once a tenth of the burst is shown.
void StopDuringBurst(const QString& Path, int Lines) {
    TMainForm Form;
    ShowWindow(Form, BurstOptions());
    StartBurst(Form, Path, Lines);
    RunUntil([&] { return Shown(Form, Lines / 10); }, 900000);
    const int Before = MainEditorOf(Form)->LineCount();
    const Clock::time_point Start = Clock::now();
    ControlOf<TAction>(Form, "TailEndCmd")->Execute();
    const double Ms = MsSince(Start);
    std::printf("stop during the burst (at line %d of %d): %.1f ms, %d more lines shown "
                "(goal <= 100 ms)\n",
                Before, Lines, Ms, MainEditorOf(Form)->LineCount() - Before);
}

// Closes the window while 50,000 lines wait to be shown; the settings must still be saved.
void CloseWithBacklog(const QString& Folder, int Waiting) {
    const QString Path = Folder + QStringLiteral("/close.log");
    const QString Settings = Folder + QStringLiteral("/close.ini");
    QFile::remove(Settings);
    SetSettingsFileName(Settings);
    WriteLines(Path, 0, 10, QIODevice::WriteOnly | QIODevice::Truncate);
    TMainForm Form;
    ShowWindow(Form, BurstOptions());
    Form.TailFile(Path);
    RunUntil([&] { return Form.TailThread() && Form.TailThread()->PollCount() >= 1; }, 10000);
    WriteLines(Path, 10, Waiting, QIODevice::WriteOnly | QIODevice::Append);
    RunUntil([&] { return Shown(Form, 1); }, 10000);
    const Clock::time_point Start = Clock::now();
    Form.close();
    const double Ms = MsSince(Start);
    std::printf("close with %d lines waiting: %.1f ms, %d shown, settings %s (goal <= 1 s)\n",
                Waiting, Ms, MainEditorOf(Form)->LineCount(),
                QFileInfo::exists(Settings) ? "saved" : "NOT saved");
    SetSettingsFileName(QString());
}

// A tail -F of its own on a file, reading its output on a thread and noting when each line
// came.
class TTailProcess {
public:
    explicit TTailProcess(const QStringList& Arguments) {
        int Pipe[2];
        if (::pipe(Pipe) != 0)
            return;
        posix_spawn_file_actions_t Actions;
        posix_spawn_file_actions_init(&Actions);
        posix_spawn_file_actions_adddup2(&Actions, Pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&Actions, Pipe[0]);
        std::vector<QByteArray> Bytes;
        Bytes.push_back("tail");
        for (const QString& A : Arguments)
            Bytes.push_back(QFile::encodeName(A));
        std::vector<char*> Argv;
        for (QByteArray& B : Bytes)
            Argv.push_back(B.data());
        Argv.push_back(nullptr);
        if (posix_spawnp(&FPid, "tail", &Actions, nullptr, Argv.data(), environ) != 0)
            FPid = -1;
        posix_spawn_file_actions_destroy(&Actions);
        ::close(Pipe[1]);
        FRead = Pipe[0];
        FReader = std::thread([this] {
            QByteArray Pending;
            char Buffer[4096];
            for (;;) {
                const ssize_t N = ::read(FRead, Buffer, sizeof Buffer);
                if (N <= 0)
                    return;
                const Clock::time_point Now = Clock::now();
                Pending.append(Buffer, N);
                qsizetype End;
                while ((End = Pending.indexOf('\n')) >= 0) {
                    std::lock_guard Lock(FLock);
                    FLines.push_back({Pending.left(End), Now});
                    Pending.remove(0, End + 1);
                }
            }
        });
    }
    ~TTailProcess() {
        if (FPid > 0) {
            ::kill(FPid, SIGTERM);
            ::waitpid(FPid, nullptr, 0);
        }
        if (FReader.joinable())
            FReader.join();
        ::close(FRead);
    }
    bool Running() const { return FPid > 0; }
    pid_t Pid() const { return FPid; }
    // When Line came, if it has.
    bool Arrival(const QByteArray& Line, Clock::time_point& At) {
        std::lock_guard Lock(FLock);
        for (const auto& [Text, Time] : FLines)
            if (Text == Line) {
                At = Time;
                return true;
            }
        return false;
    }

private:
    pid_t FPid = -1;
    int FRead = -1;
    std::thread FReader;
    std::mutex FLock;
    std::vector<std::pair<QByteArray, Clock::time_point>> FLines;
};

double Median(std::vector<double> Values) {
    std::sort(Values.begin(), Values.end());
    return Values.empty() ? 0 : Values[Values.size() / 2];
}

double Max(const std::vector<double>& Values) {
    return Values.empty() ? 0 : *std::max_element(Values.begin(), Values.end());
}

void DetectionLatency(const QString& Folder, int Writes) {
    const QString Path = Folder + QStringLiteral("/latency.log");
    WriteLines(Path, 0, 1, QIODevice::WriteOnly | QIODevice::Truncate);
    TMainForm Form;
    TTailOptions Options;
    Options.CheckFileSize = true;
    Options.SleepTime = 1000;
    Options.Priority = 3;
    ShowWindow(Form, Options);
    QByteArray Expected;
    Clock::time_point Arrived;
    QObject::connect(MainEditorOf(Form), &TRichEdit::Change, [&] {
        if (MainEditorOf(Form)->document()->lastBlock().text().toUtf8() == Expected)
            Arrived = Clock::now();
    });
    Form.TailFile(Path);
    RunUntil([&] { return Form.TailThread() && Form.TailThread()->PollCount() >= 1; }, 10000);
    TTailProcess Tail({QStringLiteral("-F"), QStringLiteral("-n"), QStringLiteral("0"), Path});
    RunFor(300); // tail has set up its watch
    std::vector<double> Pane, Reference;
    for (int I = 0; I < Writes; ++I) {
        // Writes fall at different points of the poll pause.
        RunFor(100 + (I * 137) % 1000);
        Expected = "write " + QByteArray::number(I);
        Arrived = {};
        const Clock::time_point Written = Clock::now();
        {
            QFile File(Path);
            File.open(QIODevice::WriteOnly | QIODevice::Append);
            File.write(Expected + '\n');
        }
        RunUntil([&] { return Arrived != Clock::time_point(); }, 10000);
        Pane.push_back(std::chrono::duration<double, std::milli>(Arrived - Written).count());
        Clock::time_point TailAt;
        while (!Tail.Arrival(Expected, TailAt) &&
               std::chrono::duration<double>(Clock::now() - Written).count() < 10)
            QThread::msleep(1);
        if (Tail.Arrival(Expected, TailAt))
            Reference.push_back(
                std::chrono::duration<double, std::milli>(TailAt - Written).count());
    }
    std::printf("detection at SleepTime 1000 over %d writes, write to line in the pane: median "
                "%.1f ms, max %.1f ms; tail -F: median %.1f ms, max %.1f ms (goal: median <= "
                "5 ms, max <= 100 ms)\n",
                Writes, Median(Pane), Max(Pane), Median(Reference), Max(Reference));
    Form.StopTail();
}

// CPU time a thread or process has run, in seconds, from its scheduler statistics.
double CpuSeconds(const QString& SchedStat) {
    QFile File(SchedStat);
    if (!File.open(QIODevice::ReadOnly))
        return -1;
    return File.readAll().split(' ').value(0).toDouble() / 1e9;
}

double ProcessCpuSeconds() {
    rusage Usage{};
    ::getrusage(RUSAGE_SELF, &Usage);
    return Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec +
           (Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
}

QString ThreadStat(std::int64_t Id) {
    return QStringLiteral("/proc/self/task/%1/schedstat").arg(Id);
}

// Takes lines and nothing else: a follower without a window.
class TQuietSink : public TTailSink {
public:
    void AddLines(const TTailBatch&) override {}
    void ShowWarning(const QString&) override {}
    void TailEnded(const QString&) override {}
};

// An idle session: the window's follower, whose waits end on notifications, and a follower
// without them (as on a network file system, where only its timed poll finds changes), beside
// tail -F polling the same file once a second.
void IdleCost(const QString& Folder, int Seconds) {
    const QString Path = Folder + QStringLiteral("/idle.log");
    WriteLines(Path, 0, 100, QIODevice::WriteOnly | QIODevice::Truncate);
    TMainForm Form;
    TTailOptions Options;
    Options.CheckFileSize = true;
    Options.SleepTime = 1000;
    Options.Priority = 3;
    ShowWindow(Form, Options);
    Form.TailFile(Path);
    TQuietSink Sink;
    TTailThread Polling(Path, &Sink);
    Polling.SetOptions(Options);
    Polling.SetChangeNotification(false);
    Polling.start();
    TTailProcess Tail({QStringLiteral("---disable-inotify"), QStringLiteral("-s"),
                       QStringLiteral("1"), QStringLiteral("-F"), QStringLiteral("-n"),
                       QStringLiteral("0"), Path});
    RunFor(500);
    const QString TailStat = QStringLiteral("/proc/%1/schedstat").arg(Tail.Pid());
    const QString WorkerStat = ThreadStat(Form.TailThread()->ThreadId());
    const QString PollingStat = ThreadStat(Polling.ThreadId());
    const double Worker0 = CpuSeconds(WorkerStat);
    const double Polling0 = CpuSeconds(PollingStat);
    const double Process0 = ProcessCpuSeconds();
    const double Tail0 = CpuSeconds(TailStat);
    RunFor(Seconds * 1000);
    const double Worker = CpuSeconds(WorkerStat) - Worker0;
    const double PollingCpu = CpuSeconds(PollingStat) - Polling0;
    const double Process = ProcessCpuSeconds() - Process0;
    const double TailCpu = CpuSeconds(TailStat) - Tail0;
    auto Ratio = [TailCpu](double Cpu) { return TailCpu > 0 ? Cpu / TailCpu : 0.0; };
    std::printf("idle for %d s: worker thread %.4f s CPU, tail -F ---disable-inotify -s 1 %.4f s "
                "CPU (%.2fx, goal <= 1x); without notifications (network file system) %.4f s "
                "(%.2fx); whole program with its window and both followers %.3f s\n",
                Seconds, Worker, TailCpu, Ratio(Worker), PollingCpu, Ratio(PollingCpu), Process);
    Polling.Stop();
    Form.StopTail();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setQuitOnLastWindowClosed(false);
    platform::SetAnsiCodePage(platform::TCodePage::Utf8);
    const QStringList Args = Application.arguments();
    const bool Small = Args.contains(QStringLiteral("--small"));
    const qsizetype LinesAt = Args.indexOf(QStringLiteral("--lines"));
    int Lines = Small ? 2000 : 100000;
    if (LinesAt > 0 && LinesAt + 1 < Args.size())
        Lines = Args.at(LinesAt + 1).toInt();
    const QStringList Only = Args.filter(QStringLiteral("--only="));
    auto Wanted = [&](const char* Part) {
        return Only.isEmpty() || Only.first().mid(7).split(',').contains(QLatin1String(Part));
    };

    QTemporaryDir Dir;
    SetSettingsFileName(Dir.filePath(QStringLiteral("bench.ini")));
    const QString Burst = Dir.filePath(QStringLiteral("burst.log"));

    if (Wanted("burst")) {
        const double Top = Ceiling(Lines);
        const TBurst Result = EndToEnd(Burst, Lines);
        std::printf("burst of %d lines of 80 chars (number, time, 10 %% keyword lines, %d in "
                    "the lower pane): %.0f lines/s into the shown panes; inserting them straight "
                    "in blocks of 1,000: %.0f lines/s; ratio %.2f (goal >= 0.5)\n",
                    Lines, Result.SubLines, Result.Rate, Top, Result.Rate / Top);
        std::printf("longest event-loop gap during the burst: %.1f ms (goal <= 50 ms)\n",
                    Result.LongestGapMs);
    }
    if (Wanted("stop"))
        StopDuringBurst(Burst, Lines);
    if (Wanted("close"))
        CloseWithBacklog(Dir.path(), Small ? 5000 : 50000);
    if (Wanted("latency"))
        DetectionLatency(Dir.path(), Small ? 5 : 50);
    if (Wanted("idle"))
        IdleCost(Dir.path(), Small ? 3 : 60);
    return 0;
}
