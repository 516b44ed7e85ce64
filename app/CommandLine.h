// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's command line, read before any window exists so that --help, --version and a
// wrong command line work without a display:
//   vantrel [-h | --help] [-v | --version] [-c | --command CMD]... [FILE]...
// Each FILE and each CMD opens a window of its own: FILE is a file or FIFO to follow, "-"
// standard input, or ssh://[user@]host[:port]/path a file on another machine; CMD a command
// line whose output is followed. The options that every Qt program takes (-platform, -style,
// -display, and on X11 -name, -nograb, -sync …) are accepted and left to the application
// object.

#include "mainform/WindowList.h"

#include <QList>
#include <QString>
#include <QStringList>

struct TCommandLine {
    enum class TAction {
        Run,     // open the window, following File when it is not empty
        Help,    // print Text on standard output and end with status 0
        Version, // likewise
        Error,   // print Text (one line) on standard error and end with ExitUsage
    };
    TAction Action = TAction::Run;
    // What the windows follow, one window each: the FILEs in order, then the commands.
    QList<TFollowTarget> Targets;
    QString Text;
    // -platform was given, so Qt does not need DISPLAY or WAYLAND_DISPLAY to choose one.
    bool PlatformGiven = false;
};

// Exit statuses besides 0: a wrong command line, and no display to open the window on.
constexpr int ExitUsage = 2;
constexpr int ExitNoDisplay = 1;

// Reads Arguments (the program's name first, as QCoreApplication::arguments() gives them).
// "-" given twice, an empty command and a malformed ssh:// address are errors. --help names
// SettingsFile, the settings file this run uses. Needs a QCoreApplication for the program's
// name.
TCommandLine ParseCommandLine(const QStringList& Arguments, const QString& SettingsFile);

// The windows to open for Targets: one each (a file that does not exist yet is waited for in its
// window, and one that cannot be followed says why there), and an empty one when there is none.
QList<TFollowTarget> WindowsToOpen(const QList<TFollowTarget>& Targets);

// True when Qt can choose a platform to open windows on: QT_QPA_PLATFORM or -platform names
// one, or DISPLAY or WAYLAND_DISPLAY names a display. Without one, Qt's platform plugin would
// abort the program with a core dump.
bool DisplayAvailable(const TCommandLine& CommandLine);

// The one line printed on standard error when no display is available.
QString NoDisplayText();
