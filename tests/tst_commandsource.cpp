// SPDX-License-Identifier: GPL-3.0-or-later
// Following a program's output through a session without a window: a command run by /bin/sh
// (its output and errors, its end and exit status, a resume that runs it again, a stop that
// leaves it running with its output waiting, and no process left behind by a close), and a file
// on another machine through a fake ssh first on PATH that records its arguments and runs the
// far side's tail here.

#include "platform/SysUtils.h"
#include "tail/CommandSource.h"
#include "tail/FollowSession.h"
#include "tail/SshAddress.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <csignal>
#include <functional>
#include <sys/types.h>

using testsupport::TRecordingView;

namespace {

// True while process Pid exists and has not ended (a zombie waiting for its parent counts as
// ended).
bool Alive(pid_t Pid) {
    if (Pid <= 0 || ::kill(Pid, 0) != 0)
        return false;
    QFile Stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (!Stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray Text = Stat.readAll();
    const qsizetype Close = Text.lastIndexOf(')');
    return Close < 0 || Text.mid(Close + 2, 1) != "Z";
}

TTailOptions QuickOptions() {
    TTailOptions Options;
    Options.CheckFileSize = true;
    Options.SleepTime = 20;
    return Options;
}

const TCommandSource* CommandOf(const TFollowSession& Session) {
    return dynamic_cast<const TCommandSource*>(Session.Source());
}

// A stand-in for ssh: records its arguments one a line, refuses the host "down.example" as
// ssh does (its message on standard error, status 255), and otherwise runs the far side's
// command here.
const char* const FakeSsh = R"(#!/bin/sh
printf '%s\n' "$@" > "$FAKE_SSH_LOG"
for Last; do :; done
case " $* " in
*" down.example "*)
    echo "ssh: connect to host down.example port 22: Connection refused" >&2
    exit 255 ;;
esac
exec /bin/sh -c "$Last"
)";

} // namespace

class TestCommandSource : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TRecordingView> FView;
    std::unique_ptr<TFollowSession> FSession;
    QByteArray FPath;

    QString Lines() const { return QString::fromUtf8(FView->Lines.MainLines.join('|')); }

private slots:
    void initTestCase() { FPath = qgetenv("PATH"); }
    void init() {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        FView = std::make_unique<TRecordingView>();
        FSession = std::make_unique<TFollowSession>(*FView);
        FSession->SetTailOptions(QuickOptions());
        // The fake ssh comes first on PATH.
        const QString Ssh = FDir->filePath(QStringLiteral("ssh"));
        testsupport::WriteFile(Ssh, FakeSsh);
        QVERIFY(QFile::setPermissions(Ssh, QFile::ReadOwner | QFile::ExeOwner));
        qputenv("PATH", QFile::encodeName(FDir->path()) + ':' + FPath);
        qputenv("FAKE_SSH_LOG", QFile::encodeName(FDir->filePath(QStringLiteral("ssh.args"))));
    }
    void cleanup() {
        FSession.reset();
        FView.reset();
        FDir.reset();
        qputenv("PATH", FPath);
    }

    // Output and errors arrive as lines of one stream; the end shows the exit status; a resume
    // runs the command again, its lines after the first run's.
    void commandEndsWithItsStatusAndRunsAgainOnResume() {
        FSession->OpenCommand(QStringLiteral("echo out; echo err >&2; printf 'no end'; exit 3"));
        QCOMPARE(FView->Calls.mid(1, 2), (QStringList{"opened echo out; echo err >&2; printf "
                                                      "'no end'; exit 3",
                                                      "clear"}));
        QTRY_COMPARE(FView->Calls.last(), QStringLiteral("ended"));
        QCOMPARE(Lines(), QStringLiteral("out|err|no end"));
        QCOMPARE(FSession->EndText(), QStringLiteral("終了コード 3"));
        QVERIFY(!FSession->Following());

        FSession->Resume();
        QVERIFY(FSession->Following());
        QVERIFY(FSession->EndText().isEmpty());
        QTRY_COMPARE(FView->Calls.last(), QStringLiteral("ended"));
        QCOMPARE(Lines(), QStringLiteral("out|err|no end|out|err|no end"));
        QCOMPARE(FSession->EndText(), QStringLiteral("終了コード 3"));
    }

    // A stop leaves the command running, its output waiting in the pipe; the resume reads on
    // from where the stop left, nothing lost and nothing shown twice.
    void stopLeavesTheCommandRunningWithItsOutputWaiting() {
        const auto Marker = [this](const char* Name) {
            return FDir->filePath(QString::fromLatin1(Name));
        };
        // Each step waits for a file the test makes, and says when it has written.
        FSession->OpenCommand(
            QStringLiteral("echo 1; until [ -e '%1' ]; do sleep 0.02; done; echo 2; echo 3; "
                           ": > '%2'; until [ -e '%3' ]; do sleep 0.02; done")
                .arg(Marker("go"), Marker("wrote"), Marker("end")));
        QTRY_COMPARE(Lines(), QStringLiteral("1"));
        const pid_t Pid = CommandOf(*FSession)->Pid();
        FSession->Stop();
        testsupport::WriteFile(Marker("go"), "");
        QTRY_VERIFY(QFile::exists(Marker("wrote")));
        QVERIFY(Alive(Pid));
        QCOMPARE(Lines(), QStringLiteral("1"));
        FSession->Resume();
        QTRY_COMPARE(Lines(), QStringLiteral("1|2|3"));
        QCOMPARE(CommandOf(*FSession)->Pid(), Pid); // read on, not run again
        testsupport::WriteFile(Marker("end"), "");
        QTRY_COMPARE(FView->Calls.last(), QStringLiteral("ended"));
        QCOMPARE(FSession->EndText(), QStringLiteral("終了コード 0"));
    }

    // Whatever ends the session's hold on a command ends the command and every process it
    // started, even one that ignores SIGTERM; none is left behind.
    void nothingIsLeftBehind_data() {
        QTest::addColumn<std::function<void(TFollowSession&, const QString&)>>("End");
        QTest::addColumn<bool>("IgnoreTerm");
        using TEnd = std::function<void(TFollowSession&, const QString&)>;
        const TEnd Close = [](TFollowSession& Session, const QString&) { Session.Close(); };
        const TEnd OpenOther = [](TFollowSession& Session, const QString& Other) {
            Session.Open(Other);
        };
        const TEnd Stopped = [](TFollowSession& Session, const QString&) {
            Session.Stop();
            Session.Close();
        };
        QTest::newRow("closed") << Close << false;
        QTest::newRow("another file opened") << OpenOther << false;
        QTest::newRow("closed while stopped") << Stopped << false;
        QTest::newRow("closed, SIGTERM ignored") << Close << true;
    }
    void nothingIsLeftBehind() {
        QFETCH(std::function<void(TFollowSession&, const QString&)>, End);
        QFETCH(bool, IgnoreTerm);
        const QString Other = FDir->filePath(QStringLiteral("other.log"));
        testsupport::WriteFile(Other, "");
        // The command starts a child of its own and names it.
        FSession->OpenCommand(QStringLiteral("%1 sleep 600 & echo $!; wait")
                                  .arg(IgnoreTerm ? QStringLiteral("trap '' TERM;") : QString()));
        QTRY_COMPARE(FView->Lines.MainLines.size(), 1);
        const pid_t Shell = CommandOf(*FSession)->Pid();
        const pid_t Child = FView->Lines.MainLines.first().toInt();
        QVERIFY(Alive(Shell));
        QVERIFY(Alive(Child));
        End(*FSession, Other);
        QVERIFY(!Alive(Shell));
        QTRY_VERIFY(!Alive(Child));
    }

    // The session's own end (the window closing) ends the command as well.
    void destroyingTheSessionEndsTheCommand() {
        FSession->OpenCommand(QStringLiteral("echo started; exec sleep 600"));
        QTRY_COMPARE(Lines(), QStringLiteral("started"));
        const pid_t Pid = CommandOf(*FSession)->Pid();
        FSession.reset();
        QVERIFY(!Alive(Pid));
    }

    void sshAddresses_data() {
        QTest::addColumn<QString>("Address");
        QTest::addColumn<QString>("Expected"); // user|host|port|path, or "error"
        QTest::newRow("host and path") << "ssh://web1/var/log/app.log"
                                       << "|web1|0|/var/log/app.log";
        QTest::newRow("user and port") << "ssh://ops@web1:2222/var/log/app.log"
                                       << "ops|web1|2222|/var/log/app.log";
        QTest::newRow("letter case of the scheme") << "SSH://web1/x.log"
                                                   << "|web1|0|/x.log";
        QTest::newRow("IPv6 host") << "ssh://[::1]:22/x.log"
                                   << "|::1|22|/x.log";
        QTest::newRow("path with blanks") << "ssh://h/a b/c'd.log"
                                          << "|h|0|/a b/c'd.log";
        QTest::newRow("no path") << "ssh://web1"
                                 << "error";
        QTest::newRow("root alone") << "ssh://web1/"
                                    << "error";
        QTest::newRow("no host") << "ssh:///var/log/x.log"
                                 << "error";
        QTest::newRow("port not a number") << "ssh://web1:ssh/x.log"
                                           << "error";
        QTest::newRow("port out of range") << "ssh://web1:70000/x.log"
                                           << "error";
        QTest::newRow("host taken for an option") << "ssh://-oProxyCommand=x/x.log"
                                                  << "error";
        QTest::newRow("user taken for an option") << "ssh://-x@web1/x.log"
                                                  << "error";
        QTest::newRow("blank in the host") << "ssh://we b1/x.log"
                                           << "error";
    }
    void sshAddresses() {
        QFETCH(QString, Address);
        QFETCH(QString, Expected);
        QString Got;
        try {
            const TSshAddress Parsed = ParseSshAddress(Address);
            Got = QStringLiteral("%1|%2|%3|%4")
                      .arg(Parsed.User, Parsed.Host, QString::number(Parsed.Port), Parsed.Path);
        } catch (const Exception& Failure) {
            QVERIFY(Failure.Message().contains(Address));
            Got = QStringLiteral("error");
        }
        QCOMPARE(Got, Expected);
    }

    // ssh is run in batch mode with the user and port of the address, tail -F on the far side
    // with the path as one quoted word; the file's new lines arrive, also across a rotation
    // there; a resume connects again for new lines only.
    void sshFollowsTheFarFileAcrossRotation() {
        const QString Log = FDir->filePath(QStringLiteral("far app.log"));
        testsupport::WriteFile(Log, "old\n");
        const QString Address = QStringLiteral("ssh://ops@web1:2222") + Log;
        FSession->Open(Address);
        QCOMPARE(FView->Calls.at(1), QStringLiteral("opened ") + Address);
        const QString Args = FDir->filePath(QStringLiteral("ssh.args"));
        QTRY_VERIFY(QFile::exists(Args) && !testsupport::ReadFile(Args).isEmpty());
        QCOMPARE(QString::fromUtf8(testsupport::ReadFile(Args)).split('\n', Qt::SkipEmptyParts),
                 (QStringList{"-T", "-o", "BatchMode=yes", "-o", "ServerAliveInterval=15", "-o",
                              "ServerAliveCountMax=3", "-p", "2222", "-l", "ops", "--", "web1",
                              QStringLiteral("tail -n 0 -F -- '%1' 2>&1").arg(Log)}));
        // tail -n 0 skips what the file holds; what is added arrives.
        QTRY_VERIFY(Alive(CommandOf(*FSession)->Pid()));
        testsupport::AppendToFile(Log, "one\n");
        QTRY_VERIFY(FView->Lines.MainLines.contains("one"));
        QVERIFY(!FView->Lines.MainLines.contains("old"));

        // Rotation on the far side: the file moved away and made anew under its name.
        QVERIFY(QFile::rename(Log, Log + QStringLiteral(".1")));
        testsupport::WriteFile(Log, "after rotation\n");
        QTRY_VERIFY_WITH_TIMEOUT(FView->Lines.MainLines.contains("after rotation"), 15000);

        FSession->Stop();
        FSession->Close();
        QTRY_VERIFY(FSession->Source() == nullptr);
    }

    // With AllOutput the first start shows the far file's last lines, as many as a pane keeps.
    void sshAllOutputAsksForTheLastLines() {
        const QString Log = FDir->filePath(QStringLiteral("app.log"));
        testsupport::WriteFile(Log, "a\nb\n");
        TTailOptions Options = QuickOptions();
        Options.AllOutput = true;
        Options.MaxLines = 5000;
        FSession->SetTailOptions(Options);
        FSession->Open(QStringLiteral("ssh://web1") + Log);
        QTRY_COMPARE(Lines(), QStringLiteral("a|b"));
        QVERIFY(testsupport::ReadFile(FDir->filePath(QStringLiteral("ssh.args")))
                    .contains("tail -n 5000 -F"));
    }

    // A connection that fails ends the session with ssh's reason; a resume tries again.
    void sshConnectionFailureGivesSshsReason() {
        FSession->Open(QStringLiteral("ssh://down.example/var/log/app.log"));
        QTRY_COMPARE(FView->Calls.last(), QStringLiteral("ended"));
        QCOMPARE(FSession->EndText(),
                 QStringLiteral("ssh: connect to host down.example port 22: Connection refused"));
        QVERIFY(FView->Lines.MainLines.isEmpty());
        QFile::remove(FDir->filePath(QStringLiteral("ssh.args")));
        FSession->Resume();
        QTRY_COMPARE(FView->Calls.last(), QStringLiteral("ended"));
        QVERIFY(QFile::exists(FDir->filePath(QStringLiteral("ssh.args"))));
    }

    // No ssh at all: the open says why, and nothing changes.
    void sshMissingSaysWhy() {
        qputenv("PATH", QFile::encodeName(FDir->filePath(QStringLiteral("empty"))));
        QString Failure;
        try {
            FSession->Open(QStringLiteral("ssh://web1/x.log"));
        } catch (const Exception& Error) {
            Failure = Error.Message();
        }
        QVERIFY2(Failure.startsWith(QStringLiteral("ssh を開始できません: ")), qPrintable(Failure));
        QVERIFY(!FSession->Following());
        QVERIFY(FSession->TailFileName().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestCommandSource)
#include "tst_commandsource.moc"
