// SPDX-License-Identifier: GPL-3.0-or-later
// Program entry of Vantrel: the command line, then the application, the main window (which
// makes its hidden dialogs), and the event loop until the main window closes.

#include "app/CommandLine.h"
#include "gui/Application.h"
#include "mainform/MainForm.h"
#include "platform/PipeStream.h"
#include "settings/SettingsFile.h"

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
        TMainForm Form;
        // The window follows the FILE the parser found, not the raw arguments, which may hold
        // Qt's own options or "--".
        Form.SetCommandLine(CommandLine.File.isEmpty() ? QStringList()
                                                       : QStringList{CommandLine.File});
        Form.show();
        Result = QApplication::exec();
    });
    return Result;
}
