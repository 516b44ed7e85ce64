// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry of Vantrel: the command line, then the application, the program's settings, a
// window per log named on the command line, and the event loop until the last window closes.

#include "app/CommandLine.h"
#include "gui/Application.h"
#include "mainform/MainForm.h"
#include "mainform/WindowList.h"
#include "platform/PipeStream.h"
#include "settings/SettingsFile.h"
#include "tail/ProgramSettings.h"

#include <cstdio>

namespace {

// Reads the command line with a core application only, so that --help, --version and a wrong
// command line need no display; Qt's platform plugin is loaded only once a window is due.
TCommandLine ReadCommandLine(int& Argc, char** Argv) {
    const QCoreApplication Core(Argc, Argv);
    return ParseCommandLine(QCoreApplication::arguments(), SettingsFileName());
}

void Print(std::FILE* Stream, const QString& Text) {
    std::fputs(Text.toLocal8Bit().constData(), Stream);
    std::fflush(Stream);
}

} // namespace

int main(int argc, char* argv[]) {
    // Before anything opens a descriptor: "-" must never read one of the program's own files.
    platform::ReserveStandardInput();
    const TCommandLine CommandLine = ReadCommandLine(argc, argv);
    switch (CommandLine.Action) {
    case TCommandLine::TAction::Help:
    case TCommandLine::TAction::Version:
        Print(stdout, CommandLine.Text);
        return 0;
    case TCommandLine::TAction::Error:
        Print(stderr, CommandLine.Text + QLatin1Char('\n'));
        return ExitUsage;
    case TCommandLine::TAction::Run:
        break;
    }
    if (!DisplayAvailable(CommandLine)) {
        Print(stderr, NoDisplayText() + QLatin1Char('\n'));
        return ExitNoDisplay;
    }

    TApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/vantrel.png")));
    int Result = 0;
    RunGuarded([&] {
        // The settings file is read once, here; every window shares what it holds and each
        // close writes it.
        TProgramSettings Settings(SettingsFileName());
        RunGuarded([&] { Settings.Load(); });
        TWindowList Windows(Settings);
        // A window per FILE and per command; the program ends when the last window closes.
        for (const TFollowTarget& Target : WindowsToOpen(CommandLine.Targets))
            Windows.Open(Target);
        Result = QApplication::exec();
    });
    return Result;
}
