// SPDX-License-Identifier: GPL-3.0-or-later
// The tail session without a window: a view that records what the session tells it, against
// real files, FIFOs and standard input followed by a real worker. Hand-offs run while the
// QTRY_* waits spin the event loop.

#include "platform/PipeStream.h"
#include "platform/SysUtils.h"
#include "tail/FollowSession.h"
#include "tests/support/RecordingView.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using testsupport::TFifoWriter;

namespace {

using testsupport::TRecordingView;

// Binds a Unix socket at Path; the descriptor, or -1.
int BindSocket(const QString& Path) {
    const int Handle = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    const QByteArray Native = QFile::encodeName(Path);
    if (Handle < 0 || Native.size() >= qsizetype(sizeof Address.sun_path))
        return -1;
    std::copy(Native.begin(), Native.end(), Address.sun_path);
    if (::bind(Handle, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) != 0) {
        ::close(Handle);
        return -1;
    }
    return Handle;
}

TTailOptions QuickOptions() {
    TTailOptions Options;
    Options.CheckFileSize = true;
    Options.SleepTime = 20;
    return Options;
}

} // namespace

class TestFollowSession : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> FDir;
    QString FLog;
    std::unique_ptr<TRecordingView> FView;
    std::unique_ptr<TFollowSession> FSession;

    // The worker has taken its starting position: what is appended from now on is new.
    void WaitUntilFollowing() {
        QVERIFY(FSession->TailThread());
        QTRY_VERIFY(FSession->TailThread()->PollCount() >= 1);
    }

private slots:
    void init() {
        FDir = std::make_unique<QTemporaryDir>();
        QVERIFY(FDir->isValid());
        FLog = FDir->filePath(QStringLiteral("app.log"));
        testsupport::WriteFile(FLog, "existing\n");
        FView = std::make_unique<TRecordingView>();
        FSession = std::make_unique<TFollowSession>(*FView);
        FSession->SetTailOptions(QuickOptions());
    }
    void cleanup() {
        FSession.reset();
        FView.reset();
        FDir.reset();
    }

    // Standard input that has ended: following ends by itself and says so; a resume warns and
    // changes nothing, since standard input can give nothing more.
    void standardInputThatHasEnded() {
        testsupport::TStandardInputPipe Input;
        QVERIFY(Input.Ready());
        FSession->Open(platform::StandardInputName());
        QCOMPARE(FView->Calls,
                 (QStringList{"idle", "opened 標準入力", "clear", "starting", "following"}));
        QVERIFY(Input.Write("only\nlast without end"));
        Input.Close();
        QTRY_COMPARE(FView->Calls.last(), QStringLiteral("ended"));
        QCOMPARE(FView->Lines.MainLines, (QList<QByteArray>{"only", "last without end"}));
        QVERIFY(!FSession->Following());

        FView->Calls.clear();
        FSession->Resume();
        QCOMPARE(FView->Calls,
                 QStringList{"warning 標準入力は終わりに達しているので、追尾を再開できません。"});
        QVERIFY(!FSession->Following());
        QCOMPARE(FSession->TailFileName(), platform::StandardInputName());
    }

    // A name that cannot be followed is refused before anything changes, with the system's
    // reason on a second line: the file followed so far goes on being followed by the same
    // worker, and the view hears nothing.
    void refusalLeavesTheSession_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        const QString Device =
            QStringLiteral("デバイスまたはソケットは追尾できません。"
                           "追尾できるのは通常のファイル、名前付きパイプと標準入力です");
        QTest::newRow("folder") << "folder" << qt_error_string(EISDIR);
        QTest::newRow("socket") << "socket" << Device;
        QTest::newRow("device") << "device" << Device;
        QTest::newRow("under a regular file") << "under a file" << qt_error_string(ENOTDIR);
        QTest::newRow("folder missing") << "folder missing" << QString();
        QTest::newRow("unreadable") << "unreadable" << qt_error_string(EACCES);
    }
    void refusalLeavesTheSession() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        FSession->Open(FLog);
        WaitUntilFollowing();
        const TTailThread* Worker = FSession->TailThread();
        FView->Calls.clear();

        QString Name = FDir->filePath(kind);
        int Socket = -1;
        std::optional<testsupport::TUnprivileged> Unprivileged;
        if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(Name));
        } else if (kind == QLatin1String("socket")) {
            Socket = BindSocket(Name);
            QVERIFY(Socket >= 0);
        } else if (kind == QLatin1String("device")) {
            Name = QStringLiteral("/dev/null");
        } else if (kind == QLatin1String("under a file")) {
            Name = FLog + QStringLiteral("/app.log");
        } else if (kind == QLatin1String("folder missing")) {
            Name = FDir->filePath(QStringLiteral("no folder/app.log"));
            reason = QStringLiteral("フォルダ %1 が存在しません").arg(FDir->filePath("no folder"));
        } else {
            testsupport::WriteFile(Name, "secret\n");
            QVERIFY(::chmod(QFile::encodeName(Name).constData(), 0) == 0);
            QVERIFY(::chmod(QFile::encodeName(FDir->path()).constData(), 0755) == 0);
            Unprivileged.emplace();
            QVERIFY(Unprivileged->Ready());
        }
        try {
            FSession->Open(Name);
            QFAIL("the name was taken up");
        } catch (const Exception& Refusal) {
            QCOMPARE(ExceptionText(Refusal),
                     QStringLiteral("ファイル %1 は開けません\n%2").arg(Name, reason));
        }
        Unprivileged.reset();
        if (Socket >= 0)
            ::close(Socket);
        QVERIFY(FView->Calls.isEmpty());
        QCOMPARE(FSession->TailFileName(), FLog);
        QCOMPARE(FSession->TailThread(), Worker);
        testsupport::AppendToFile(FLog, "still followed\n");
        QTRY_COMPARE(FView->Lines.MainLines, QList<QByteArray>{"still followed"});
    }

    // A file not there yet is waited for under its name, and once it appears it is read from
    // its start whatever AllOutput says, each line once.
    void missingFileFollowedOnceItAppears_data() {
        QTest::addColumn<bool>("allOutput");
        QTest::newRow("AllOutput on") << true;
        QTest::newRow("AllOutput off") << false;
    }
    void missingFileFollowedOnceItAppears() {
        QFETCH(bool, allOutput);
        TTailOptions Options = QuickOptions();
        Options.AllOutput = allOutput;
        FSession->SetTailOptions(Options);
        const QString Later = FDir->filePath(QStringLiteral("later.log"));
        FSession->Open(Later);
        QCOMPARE(FView->Calls,
                 (QStringList{"idle", "opened " + Later, "clear", "starting", "waiting"}));
        QCOMPARE(FSession->TailFileName(), Later);
        QVERIFY(FSession->Following());
        QTRY_VERIFY(FSession->TailThread()->PollCount() >= 1);

        testsupport::WriteFile(Later, "one\ntwo\n");
        QTRY_COMPARE(FView->Lines.MainLines, (QList<QByteArray>{"one", "two"}));
        QTRY_COMPARE(FView->Calls.last(), QStringLiteral("following"));
        testsupport::AppendToFile(Later, "three\n");
        QTRY_COMPARE(FView->Lines.MainLines, (QList<QByteArray>{"one", "two", "three"}));
    }

    // Stopping while waiting ends the wait; a resume waits again. Once the file has appeared it
    // is a file like any other: gone while stopped, it is not waited for.
    void stopAndResumeWhileWaiting() {
        const QString Later = FDir->filePath(QStringLiteral("later.log"));
        FSession->Open(Later);
        FView->Calls.clear();
        FSession->Stop();
        QCOMPARE(FView->Calls, QStringList{"idle"});
        QVERIFY(!FSession->Following());

        FView->Calls.clear();
        FSession->Resume();
        QCOMPARE(FView->Calls, (QStringList{"starting", "waiting"}));
        testsupport::WriteFile(Later, "after the resume\n");
        QTRY_COMPARE(FView->Lines.MainLines, QList<QByteArray>{"after the resume"});
        QTRY_COMPARE(FView->Calls.last(), QStringLiteral("following"));

        FSession->Stop();
        QVERIFY(QFile::remove(Later));
        FView->Calls.clear();
        FSession->Resume();
        QCOMPARE(FView->Calls,
                 QStringList{"warning ファイルが開かれていないか、既に存在しません."});
        QVERIFY(!FSession->Following());
    }

    // A resume that fails to start leaves the options as they were: AllOutput, off for the
    // resume alone, is on again, and the next file opened shows what it holds.
    void failedStartRestoresAllOutput() {
        TTailOptions Options = QuickOptions();
        Options.AllOutput = true;
        FSession->SetTailOptions(Options);
        FSession->Open(FLog);
        QTRY_COMPARE(FView->Lines.MainLines, QList<QByteArray>{"existing"});
        FSession->Stop();

        FView->RefuseStart = true;
        bool Failed = false;
        try {
            FSession->Resume();
        } catch (const Exception&) {
            Failed = true;
        }
        QVERIFY(Failed);
        QVERIFY(!FSession->Following());
        QVERIFY(FSession->TailOptions() == Options);

        FView->RefuseStart = false;
        FSession->Open(FLog);
        QTRY_COMPARE(FView->Lines.MainLines, QList<QByteArray>{"existing"});
    }

    // A FIFO removed and made anew under its name while following was stopped: the resume
    // opens the new one, which a writer can reach, not the old one that nobody can.
    void fifoMadeAnewWhileStopped() {
        const QString Fifo = FDir->filePath(QStringLiteral("pipe"));
        const QByteArray Native = QFile::encodeName(Fifo);
        QCOMPARE(::mkfifo(Native.constData(), 0600), 0);
        FSession->Open(Fifo);
        FSession->Stop();
        QVERIFY(QFile::remove(Fifo));
        QCOMPARE(::mkfifo(Native.constData(), 0600), 0);

        FView->Calls.clear();
        FSession->Resume();
        QCOMPARE(FView->Calls, (QStringList{"starting", "following"}));
        TFifoWriter Writer(Fifo);
        QVERIFY(Writer.Ready());
        QVERIFY(Writer.Write("into the new FIFO\n"));
        QTRY_COMPARE(FView->Lines.MainLines, QList<QByteArray>{"into the new FIFO"});
    }

    // Nothing to resume: no file opened yet, or the file followed is gone. A warning, and
    // nothing starts.
    void resumeWithoutAFile_data() {
        QTest::addColumn<bool>("opened");
        QTest::newRow("nothing opened") << false;
        QTest::newRow("file removed while stopped") << true;
    }
    void resumeWithoutAFile() {
        QFETCH(bool, opened);
        if (opened) {
            FSession->Open(FLog);
            FSession->Stop();
            QVERIFY(QFile::remove(FLog));
        }
        FView->Calls.clear();
        FSession->Resume();
        QCOMPARE(FView->Calls,
                 QStringList{"warning ファイルが開かれていないか、既に存在しません."});
        QVERIFY(!FSession->Following());
    }
};

QTEST_GUILESS_MAIN(TestFollowSession)
#include "tst_followsession.moc"
