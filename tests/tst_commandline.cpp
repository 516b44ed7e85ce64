// SPDX-License-Identifier: GPL-3.0-or-later
// The program's command line, run as the real program without a display: what --help and
// --version print, the one-line errors of a wrong command line and of a missing display, and
// their exit statuses. A command line that would open the window ends at the display check,
// which shows that it was accepted.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

namespace {

// A build-time macro gives the path of the program under test, and Run starts it directly.
const QString Program = QStringLiteral(VANTREL_BINARY);

// The defaults describe a run that did not finish: Run returns them unchanged when the process
// outlasts its wait, so Crashed fails the test.
struct TRun {
    int Status = -1;
    bool Crashed = true;
    QString Out;
    QString Err;
};

// Runs the program with Arguments in an environment without a display; Set adds variables.
TRun Run(const QString& Binary, const QStringList& Arguments,
         const QList<QPair<QString, QString>>& Set = {}) {
    // Removing the platform and display variables leaves Qt with no display. Removing
    // XDG_CONFIG_HOME makes the settings path that --help prints depend only on what Set supplies.
    QProcessEnvironment Environment = QProcessEnvironment::systemEnvironment();
    for (const char* Name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY", "XDG_CONFIG_HOME"})
        Environment.remove(QLatin1String(Name));
    // Set is applied after the removals, so it can put back one of the removed variables, as the
    // installed-copy test does with XDG_CONFIG_HOME.
    for (const auto& [Name, Value] : Set)
        Environment.insert(Name, Value);
    QProcess Process;
    Process.setProcessEnvironment(Environment);
    Process.start(Binary, Arguments);
    TRun Result;
    // waitForFinished waits up to 60000 ms; on a timeout the defaults are returned.
    if (!Process.waitForFinished(60000))
        return Result;
    Result.Status = Process.exitCode();
    Result.Crashed = Process.exitStatus() != QProcess::NormalExit;
    Result.Out = QString::fromLocal8Bit(Process.readAllStandardOutput());
    Result.Err = QString::fromLocal8Bit(Process.readAllStandardError());
    return Result;
}

// The pattern is anchored at both ends so it must match the whole output, and dots match newlines
// so ".*" can span the help's lines. An empty pattern therefore requires empty output.
bool Matches(const QString& Pattern, const QString& Text) {
    return QRegularExpression(QLatin1Char('^') + Pattern + QLatin1Char('$'),
                              QRegularExpression::DotMatchesEverythingOption)
        .match(Text)
        .hasMatch();
}

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out"); // patterns of the whole output
        QTest::addColumn<QString>("err");

        // A copy run from outside a bin folder names vantrel.ini beside its binary. The path is
        // escaped so that its dots and slashes match literally.
        const QString Beside = QRegularExpression::escape(QFileInfo(Program).absolutePath() +
                                                          QStringLiteral("/vantrel.ini"));
        const QString Help = QStringLiteral(R"(Usage: \S*vantrel \[options\] \[FILE...\]\n.*)"
                                            R"(  -h, --help .*  -v, --version .*FILE .*)"
                                            R"(\nSettings file: )") +
                             Beside + QStringLiteral(R"(\n)");
        const QString Version =
            QStringLiteral("vantrel ") + QRegularExpression::escape(VANTREL_VERSION) + "\\n";
        // A command line that would open the window fails here with status 1, which shows it was
        // accepted. Malformed command lines instead get status 2 with TryHelp appended.
        const QString NoDisplay =
            QStringLiteral(R"(vantrel: cannot open a window: no display [^\n]*\n)");
        const QString TryHelp = QStringLiteral(R"( Try 'vantrel --help'\.\n)");

        QTest::newRow("--help") << QStringList{"--help"} << 0 << Help << "";
        QTest::newRow("-h") << QStringList{"-h"} << 0 << Help << "";
        QTest::newRow("--version") << QStringList{"--version"} << 0 << Version << "";
        QTest::newRow("-v") << QStringList{"-v"} << 0 << Version << "";
        // Qt's own options, including -platform and its value, are taken before --help is handled,
        // and the exit status is still 0.
        QTest::newRow("Qt's own options before --help")
            << QStringList{"-platform", "offscreen", "-style=fusion", "-reverse", "--help"} << 0
            << Help << "";
        QTest::newRow("a file") << QStringList{"app.log"} << 1 << "" << NoDisplay;
        QTest::newRow("- for standard input") << QStringList{"-"} << 1 << "" << NoDisplay;
        QTest::newRow("Qt's own options and a file")
            << QStringList{"-style", "fusion", "-qwindowtitle", "log", "app.log"} << 1 << ""
            << NoDisplay;
        QTest::newRow("X11 options and a file")
            << QStringList{"-name", "tail1",  "-nograb", "-sync",     "-dograb",     "-visual",
                           "0x21",  "-title", "log",     "-geometry", "800x600+0+0", "-icon",
                           "x.png", "-fn",    "fixed",   "app.log"}
            << 1 << "" << NoDisplay;
        QTest::newRow("X11 options, long forms")
            << QStringList{"--nograb", "--name=tail1", "-"} << 1 << "" << NoDisplay;
        // After "--", an argument starting with "-" is taken as a file name, not an option.
        QTest::newRow("a file named like an option, after --")
            << QStringList{"--", "-app.log"} << 1 << "" << NoDisplay;
        QTest::newRow("two files") << QStringList{"a.log", "b.log"} << 1 << "" << NoDisplay;
        QTest::newRow("a command") << QStringList{"-c", "journalctl -f"} << 1 << "" << NoDisplay;
        QTest::newRow("command without its line")
            << QStringList{"--command"} << 2 << ""
            << R"(vantrel: Missing value after '--command'\.)" + TryHelp;
        QTest::newRow("malformed ssh address")
            << QStringList{"ssh://host"} << 2 << ""
            << R"(vantrel: 'ssh://host' is no ssh://\[user@\]host\[:port\]/path address\.)" +
                   TryHelp;
        // The message names the option without its leading dashes.
        QTest::newRow("unknown option") << QStringList{"--follow", "app.log"} << 2 << ""
                                        << R"(vantrel: Unknown option 'follow'\.)" + TryHelp;
        QTest::newRow("Qt's option without its value")
            << QStringList{"-platform"} << 2 << ""
            << R"(vantrel: Missing value after '-platform'\.)" + TryHelp;
    }
    // A crash is checked first, printing standard error, so a crash is not reported as a wrong
    // status.
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        const TRun Result = Run(Program, arguments);
        QVERIFY2(!Result.Crashed, qPrintable(Result.Err));
        QCOMPARE(Result.Status, status);
        QVERIFY2(Matches(out, Result.Out), qPrintable(Result.Out));
        QVERIFY2(Matches(err, Result.Err), qPrintable(Result.Err));
    }

    // An installed copy (in a bin folder) names the file under the XDG configuration folder,
    // and --help creates nothing.
    void helpNamesTheSettingsFileOfAnInstalledCopy() {
        // The binary runs from a temporary usr/bin folder so that it takes the installed-copy path
        // for its settings file.
        QTemporaryDir Temp;
        QVERIFY(QDir().mkpath(Temp.filePath(QStringLiteral("usr/bin"))));
        const QString Installed = Temp.filePath(QStringLiteral("usr/bin/vantrel"));
        // A hard link runs the same binary under the new path; a copy where links fail.
        if (::link(QFile::encodeName(Program).constData(),
                   QFile::encodeName(Installed).constData()) != 0)
            QVERIFY(QFile::copy(Program, Installed));

        // Config is never created, and the test checks at the end that --help did not create it
        // either.
        const QString Config = Temp.filePath(QStringLiteral("cfg"));
        TRun Result = Run(Installed, {QStringLiteral("--help")},
                          {{QStringLiteral("XDG_CONFIG_HOME"), Config}});
        QCOMPARE(Result.Status, 0);
        QVERIFY2(Result.Out.endsWith(QStringLiteral("\nSettings file: ") + Config +
                                     QStringLiteral("/vantrel/vantrel.ini\n")),
                 qPrintable(Result.Out));

        // In this run XDG_CONFIG_HOME is absent, having been removed by Run, so the settings path
        // falls back to HOME/.config.
        const QString Home = Temp.filePath(QStringLiteral("home"));
        Result = Run(Installed, {QStringLiteral("--help")}, {{QStringLiteral("HOME"), Home}});
        QCOMPARE(Result.Status, 0);
        QVERIFY2(Result.Out.endsWith(QStringLiteral("\nSettings file: ") + Home +
                                     QStringLiteral("/.config/vantrel/vantrel.ini\n")),
                 qPrintable(Result.Out));
        // Neither folder exists after the two runs, so printing help wrote nothing to disk.
        QVERIFY(!QFileInfo::exists(Config));
        QVERIFY(!QFileInfo::exists(Home));
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
