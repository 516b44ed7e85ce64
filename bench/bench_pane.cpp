// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the rich-text panes: the cost of one append and the memory a pane needs per
// line, lines per second from a file into the real panes of the main window with 0 %, 10 %
// and 100 % keyword lines, and the longest pause of the user-interface event loop while a
// burst of lines arrives. Prints figures only; --small runs each part once on a small size.

#include "bench/ResidentMemory.h"
#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "tests/support/WindowControls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace {

QString Line80(int I) {
    QString Text = QStringLiteral("%1 ").arg(I, 6, 10, QLatin1Char('0'));
    while (Text.size() < 80)
        Text += QStringLiteral("log text ");
    return Text.left(80);
}

void AppendCostAndMemory(int Lines) {
    TRichEdit Pane;
    Pane.resize(700, 300);
    Pane.show();
    QApplication::processEvents();
    const long long Before = ResidentBytes();
    QElapsedTimer Timer;
    Timer.start();
    for (int I = 0; I < Lines; ++I)
        Pane.AppendLine(Line80(I));
    const double Seconds = Timer.nsecsElapsed() / 1e9;
    QApplication::processEvents();
    const long long After = ResidentBytes();
    std::printf("append: %d lines of 80 chars in %.2f s, %.1f us per line\n", Lines, Seconds,
                Seconds * 1e6 / Lines);
    std::printf("memory: %.0f bytes per line (%.2f bytes per character), %.1f MiB in all\n",
                double(After - Before) / Lines, double(After - Before) / (Lines * 81.0),
                (After - Before) / 1048576.0);
}

// Writes Lines lines, every Every-th carrying the keyword (0: none), and follows the file
// from its start until all have arrived. Also records the longest gap between two turns of
// the event loop meanwhile.
void ThroughTheWindow(int Lines, int Every, const char* Label) {
    QTemporaryDir Dir;
    const QString Name = Dir.filePath(QStringLiteral("bench.log"));
    {
        QFile File(Name);
        if (!File.open(QIODevice::WriteOnly))
            return;
        for (int I = 0; I < Lines; ++I) {
            QByteArray Text = Line80(I).toUtf8();
            if (Every > 0 && I % Every == 0)
                Text.replace(10, 5, "ERROR");
            File.write(Text + "\n");
        }
    }
    TMainForm Form;
    TTailOptions Options;
    Options.CheckFileSize = true;
    Options.SleepTime = 10;
    Options.Priority = 3;
    Options.AllOutput = true;
    Options.OutCounter = true;
    Options.UseKeyword = true;
    Options.Keywords = "ERROR";
    Options.KeywordFlags[0] = true;
    Options.KeywordColor = clRed;
    Options.KeywordStyle = fsBold;
    Form.SetTailOptions(Options);
    Form.show();

    using Clock = std::chrono::steady_clock;
    Clock::time_point Last = Clock::now();
    double LongestGapMs = 0;
    QTimer Tick;
    Tick.setInterval(0);
    QObject::connect(&Tick, &QTimer::timeout, [&] {
        const Clock::time_point Now = Clock::now();
        LongestGapMs =
            std::max(LongestGapMs, std::chrono::duration<double, std::milli>(Now - Last).count());
        Last = Now;
    });

    QElapsedTimer Timer;
    Timer.start();
    Form.TailFile(Name);
    Last = Clock::now();
    Tick.start();
    while (MainEditorOf(Form)->LineCount() < Lines || MainEditorOf(Form)->TextLength() == 0) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        if (Timer.elapsed() > 600000)
            break;
    }
    Tick.stop();
    const double Seconds = Timer.nsecsElapsed() / 1e9;
    std::printf("window, %s keyword lines: %d lines in %.2f s, %.0f lines/s, %d in the lower "
                "pane, longest event-loop gap %.1f ms\n",
                Label, Lines, Seconds, Lines / Seconds, int(SubEditorOf(Form)->Lines().size()),
                LongestGapMs);
    Form.StopTail();
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    platform::SetAnsiCodePage(platform::TCodePage::Utf8);
    const bool Small = argc > 1 && QByteArray(argv[1]) == "--small";
    AppendCostAndMemory(Small ? 2000 : 100000);
    const int Lines = Small ? 100 : 10000;
    ThroughTheWindow(Lines, 0, "0 %");
    ThroughTheWindow(Lines, 10, "10 %");
    ThroughTheWindow(Lines, 1, "100 %");
    return 0;
}
