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
#include <sys/stat.h>

using testsupport::TFifoWriter;

namespace {

using testsupport::TRecordingView;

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

    // A socket or device given to follow is refused before anything changes: the file followed
    // so far goes on being followed by the same worker, and the view hears nothing.
    void refusedDeviceLeavesTheSession() {
        FSession->Open(FLog);
        WaitUntilFollowing();
        const TTailThread* Worker = FSession->TailThread();
        FView->Calls.clear();

        const QString Device = QStringLiteral("/dev/null");
        try {
            FSession->Open(Device);
            QFAIL("a device was taken up");
        } catch (const Exception& Refusal) {
            QCOMPARE(ExceptionText(Refusal), DeviceNotFollowedText(Device));
        }
        QVERIFY(FView->Calls.isEmpty());
        QCOMPARE(FSession->TailFileName(), FLog);
        QCOMPARE(FSession->TailThread(), Worker);
        testsupport::AppendToFile(FLog, "still followed\n");
        QTRY_COMPARE(FView->Lines.MainLines, QList<QByteArray>{"still followed"});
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
