// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for several logs in one program:
//   - opening N windows that each follow a file of their own: the time per window and the
//     resident memory each adds;
//   - one line appended to every file at once: how long until every window shows its line;
//   - the CPU the idle windows take over two seconds;
//   - a command's output: from the open to its first line, and how long closing a window takes
//     when its command ends at SIGTERM and when it ignores it (the grace, then SIGKILL).
// Prints figures only. --small opens 3 windows; --windows N sets the number (30 unless given).

#include "bench/ResidentMemory.h"
#include "mainform/MainForm.h"
#include "mainform/WindowList.h"
#include "platform/CodePage.h"
#include "tail/ProgramSettings.h"
#include "tests/support/WindowControls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

double CpuSeconds() {
    rusage Usage{};
    getrusage(RUSAGE_SELF, &Usage);
    return Usage.ru_utime.tv_sec + Usage.ru_stime.tv_sec +
           (Usage.ru_utime.tv_usec + Usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop until Done() or Seconds have passed; false on the time running out.
template <class TDone> bool Spin(TDone Done, double Seconds = 30) {
    QElapsedTimer Timer;
    Timer.start();
    while (!Done()) {
        if (Timer.elapsed() > Seconds * 1000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void Append(const QString& Path, const QByteArray& Bytes) {
    QFile File(Path);
    if (File.open(QIODevice::Append))
        File.write(Bytes);
}

double CloseMilliseconds(TMainForm* Window) {
    QElapsedTimer Timer;
    Timer.start();
    const QPointer<TMainForm> Watch(Window);
    Window->close();
    Spin([&] { return Watch.isNull(); });
    return Timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    platform::SetAnsiCodePage(platform::TCodePage::Utf8);
    const QStringList Arguments = QCoreApplication::arguments();
    int Count = Arguments.contains(QStringLiteral("--small")) ? 3 : 30;
    if (const qsizetype At = Arguments.indexOf(QStringLiteral("--windows"));
        At >= 0 && At + 1 < Arguments.size())
        Count = std::max(1, Arguments.at(At + 1).toInt());

    QTemporaryDir Dir;
    TProgramSettings Settings(Dir.filePath(QStringLiteral("vantrel.ini")));
    Settings.Load();
    TTailOptions Options = Settings.Tail().Options;
    Options.SleepTime = 1000;
    Settings.SetTailOptions(Options);
    TWindowList Windows(Settings);

    QStringList Logs;
    for (int I = 0; I < Count; ++I) {
        Logs << Dir.filePath(QStringLiteral("log%1.log").arg(I));
        Append(Logs.last(), "existing\n");
    }
    // The first window pays for fonts and the like; it is not counted.
    TMainForm* Warm = Windows.Open();
    QCoreApplication::processEvents();
    const long long Before = ResidentBytes();
    QElapsedTimer Timer;
    Timer.start();
    QList<TMainForm*> Open;
    for (const QString& Log : Logs)
        Open << Windows.Open({TFollowTarget::TKind::Name, Log});
    const double OpenMs = Timer.nsecsElapsed() / 1e6;
    Spin([&] {
        for (const TMainForm* Window : Open)
            if (!Window->TailThread() || Window->TailThread()->PollCount() < 1)
                return false;
        return true;
    });
    std::printf("windows: %d, open %.1f ms per window, %.1f MiB resident per window\n", Count,
                OpenMs / Count, (ResidentBytes() - Before) / 1048576.0 / Count);

    Timer.restart();
    for (const QString& Log : Logs)
        Append(Log, "a new line\n");
    const bool Shown = Spin([&] {
        for (const TMainForm* Window : Open)
            if (!MainEditorOf(Window)->toPlainText().contains(QStringLiteral("a new line")))
                return false;
        return true;
    });
    std::printf("one line in every file: all %d windows show it after %.1f ms%s\n", Count,
                Timer.nsecsElapsed() / 1e6, Shown ? "" : " (not all did)");

    const double CpuBefore = CpuSeconds();
    Timer.restart();
    QEventLoop Idle;
    QTimer::singleShot(2000, &Idle, &QEventLoop::quit);
    Idle.exec();
    std::printf("idle: %.2f %% of one core for %d windows\n",
                100.0 * (CpuSeconds() - CpuBefore) / (Timer.nsecsElapsed() / 1e9), Count);

    Timer.restart();
    TMainForm* Command =
        Windows.Open({TFollowTarget::TKind::Command, QStringLiteral("echo first; exec sleep 600")});
    Spin([&] { return MainEditorOf(Command)->toPlainText().contains(QStringLiteral("first")); });
    std::printf("command: first line %.1f ms after the open\n", Timer.nsecsElapsed() / 1e6);
    std::printf("command: closing its window takes %.1f ms (ends at SIGTERM)\n",
                CloseMilliseconds(Command));
    TMainForm* Stubborn = Windows.Open(
        {TFollowTarget::TKind::Command, QStringLiteral("trap '' TERM; echo ready; sleep 600")});
    Spin([&] { return MainEditorOf(Stubborn)->toPlainText().contains(QStringLiteral("ready")); });
    std::printf("command: closing its window takes %.1f ms (ignores SIGTERM)\n",
                CloseMilliseconds(Stubborn));
    Q_UNUSED(Warm);
    return 0;
}
