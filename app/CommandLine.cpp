// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "platform/PipeStream.h"
#include "platform/SysUtils.h"
#include "tail/SshAddress.h"

#include <QCommandLineParser>

namespace {

// The command-line options that every Qt program takes on Linux, hidden from --help; those in
// the first list take a value. They are left in the command line for the application object:
// QGuiApplication and QApplication handle the general ones, the X11 platform -display, -name
// (the window class), -visual, -nograb and -dograb, and -geometry, -title and -icon. The
// other X11 options of Qt's tradition (-sync, -fn, -bg …) are accepted as every Qt program on
// X11 accepts them; Qt 6 leaves them unused.
const char* const QtValueOptions[] = {
    "platform",
    "platformpluginpath",
    "platformtheme",
    "plugin",
    "qwindowgeometry",
    "qwindowicon",
    "qwindowtitle",
    "session",
    "display",
    "geometry",
    "style",
    "stylesheet",
    "qmljsdebugger",
    "name",
    "title",
    "icon",
    "visual",
    "fn",
    "font",
    "bg",
    "background",
    "fg",
    "foreground",
    "btn",
    "button",
    "ncols",
    "im",
    "inputstyle",
};
const char* const QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb",
                                     "sync",    "cmap",        "noxim"};

QCommandLineOption Hidden(QCommandLineOption Option) {
    Option.setFlags(QCommandLineOption::HiddenFromHelp);
    return Option;
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& Arguments, const QString& SettingsFile) {
    QCommandLineParser Parser;
    // Qt's own options are single-dash words (-platform xcb), so "-abc" is one option, not
    // three letters; -h and -v still work as they are one letter long.
    Parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    Parser.setApplicationDescription(
        QStringLiteral("Follows a growing log file and shows its new lines as they arrive."));
    const QCommandLineOption Help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Prints this help and the settings file in use."));
    const QCommandLineOption Version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Prints the version."));
    const QCommandLineOption Command(
        {QStringLiteral("c"), QStringLiteral("command")},
        QStringLiteral("Follows what CMD writes (run by /bin/sh -c) in a window of its own; may "
                       "be given more than once."),
        QStringLiteral("CMD"));
    Parser.addOption(Help);
    Parser.addOption(Version);
    Parser.addOption(Command);
    for (const char* Name : QtValueOptions)
        Parser.addOption(
            Hidden(QCommandLineOption(QLatin1String(Name), QString(), QStringLiteral("value"))));
    for (const char* Name : QtFlagOptions)
        Parser.addOption(Hidden(QCommandLineOption(QLatin1String(Name))));
    Parser.addPositionalArgument(
        QStringLiteral("FILE"),
        QStringLiteral("A file to follow, each in a window of its own; - for standard input; "
                       "ssh://[user@]host[:port]/path for a file on another machine."),
        QStringLiteral("[FILE...]"));

    TCommandLine Result;
    const QString Try = QStringLiteral(" Try 'vantrel --help'.");
    if (!Parser.parse(Arguments)) {
        Result.Action = TCommandLine::TAction::Error;
        Result.Text = QStringLiteral("vantrel: ") + Parser.errorText() + Try;
        return Result;
    }
    if (Parser.isSet(Help)) {
        Result.Action = TCommandLine::TAction::Help;
        Result.Text = Parser.helpText() + QStringLiteral("\nSettings file: ") + SettingsFile +
                      QLatin1Char('\n');
        return Result;
    }
    if (Parser.isSet(Version)) {
        Result.Action = TCommandLine::TAction::Version;
        Result.Text = QStringLiteral("vantrel " VANTREL_VERSION "\n");
        return Result;
    }
    const auto Fail = [&Result, &Try](const QString& Text) {
        Result.Action = TCommandLine::TAction::Error;
        Result.Text = QStringLiteral("vantrel: ") + Text + Try;
        return Result;
    };
    const QStringList Files = Parser.positionalArguments();
    if (Files.count(platform::StandardInputName()) > 1)
        return Fail(QStringLiteral("standard input (-) can be followed only once."));
    for (const QString& File : Files) {
        if (IsSshAddress(File)) {
            try {
                ParseSshAddress(File);
            } catch (const Exception&) {
                return Fail(
                    QStringLiteral("'%1' is no ssh://[user@]host[:port]/path address.").arg(File));
            }
        }
        Result.Targets << TFollowTarget{TFollowTarget::TKind::Name, File};
    }
    for (const QString& Line : Parser.values(Command)) {
        if (Line.trimmed().isEmpty())
            return Fail(QStringLiteral("the command to follow is empty."));
        Result.Targets << TFollowTarget{TFollowTarget::TKind::Command, Line};
    }
    Result.PlatformGiven = Parser.isSet(QStringLiteral("platform"));
    return Result;
}

QList<TFollowTarget> WindowsToOpen(const QList<TFollowTarget>& Targets) {
    return Targets.isEmpty() ? QList<TFollowTarget>{TFollowTarget{}} : Targets;
}

bool DisplayAvailable(const TCommandLine& CommandLine) {
    return CommandLine.PlatformGiven || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString NoDisplayText() {
    return QStringLiteral("vantrel: cannot open a window: no display (DISPLAY and WAYLAND_DISPLAY "
                          "are not set)");
}
