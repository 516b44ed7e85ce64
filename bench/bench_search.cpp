// SPDX-License-Identifier: GPL-3.0-or-later
// Search and save on a large pane: F3 and Shift+F3 for a hit near the end, a hit near the top
// and no hit, and saving the pane as text and as RTF. Prints figures; --small for a quick run.

#include "dialogs/FindDialog.h"
#include "gui/DialogHooks.h"
#include "gui/MessageBox.h"
#include "pane/RichEdit.h"
#include "platform/FileWrite.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

namespace {

struct TTimes {
    double First; // milliseconds of the first run
    double Rest;  // mean milliseconds of the runs after it
};

// Times Repeats runs of Step, Prepare running untimed before each. The first run is given
// apart: it includes laying out the pane's text, which later runs find done.
TTimes Measure(int Repeats, const std::function<void()>& Prepare,
               const std::function<void()>& Step) {
    TTimes Times{0, 0};
    for (int I = 0; I < Repeats; ++I) {
        Prepare();
        QElapsedTimer Timer;
        Timer.start();
        Step();
        const double Ms = Timer.nsecsElapsed() / 1e6;
        if (I == 0)
            Times.First = Ms;
        else
            Times.Rest += Ms / (Repeats - 1);
    }
    return Times;
}

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication Application(argc, argv);
    const bool Small = Application.arguments().contains(QStringLiteral("--small"));
    const int LineCount = Small ? 2000 : 100000;
    const int Repeats = Small ? 2 : 6;

    TRichEdit Pane;
    Pane.resize(800, 600);
    QStringList Lines;
    Lines.reserve(LineCount);
    for (int I = 0; I < LineCount; ++I)
        Lines << QStringLiteral("[%1] 2026/12/12 12:00:00.000 > 処理 %2 を実行しました status=ok")
                     .arg(I, 5, 10, QLatin1Char('0'))
                     .arg(I);
    Lines[LineCount - 10] += QStringLiteral(" needle-end");
    Lines[10] += QStringLiteral(" needle-top");
    Pane.setPlainText(Lines.join(QLatin1Char('\n')));

    int Boxes = 0;
    dialoghooks::MessageDlg.Set([&Boxes](const platform::TMessageBoxRequest&) {
        ++Boxes;
        return platform::TMsgDlgBtn::OK;
    });
    TdlgFind Dialog;
    Dialog.ShowFor(&Pane);
    const int End = Pane.TextLength();
    auto Search = [&](const QString& Keyword, int Caret, bool Forward) {
        const QString Label =
            QStringLiteral("%1 %2").arg(Forward ? "F3      " : "Shift+F3", Keyword);
        const TTimes Ms = Measure(
            Repeats,
            [&] {
                Dialog.txtKeyword->setEditText(Keyword);
                Pane.SetSelStart(Caret);
            },
            [&] { Forward ? Dialog.FindNext() : Dialog.FindPrev(); });
        std::printf("%-24s first %9.2f ms, then %9.2f ms per search (selection %d+%d)\n",
                    qPrintable(Label), Ms.First, Ms.Rest, Pane.SelStart(), Pane.SelLength());
    };
    std::printf("pane: %d lines, %d units\n", LineCount, End);
    Search(QStringLiteral("needle-end"), 0, true);
    Search(QStringLiteral("absent"), 0, true);
    Search(QStringLiteral("needle-end"), End, false);
    Search(QStringLiteral("needle-top"), End, false);
    Search(QStringLiteral("absent"), End, false);
    std::printf("message boxes: %d\n", Boxes);

    QTemporaryDir Dir;
    QByteArray Text, Rtf;
    const TTimes TextMs = Measure(
        Repeats, [] {},
        [&] {
            Text = Pane.StreamOutText();
            platform::WriteWholeFile(Dir.filePath(QStringLiteral("pane.txt")), Text);
        });
    const TTimes RtfMs = Measure(
        Repeats, [] {},
        [&] {
            Rtf = Pane.StreamOutRtf();
            platform::WriteWholeFile(Dir.filePath(QStringLiteral("pane.rtf")), Rtf);
        });
    std::printf("save as text             first %9.2f ms, then %9.2f ms (%lld bytes)\n",
                TextMs.First, TextMs.Rest, static_cast<long long>(Text.size()));
    std::printf("save as RTF              first %9.2f ms, then %9.2f ms (%lld bytes)\n",
                RtfMs.First, RtfMs.Rest, static_cast<long long>(Rtf.size()));
    return Text.isEmpty() || Rtf.isEmpty() ? 1 : 0;
}
