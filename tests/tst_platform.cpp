// Files, message boxes, the hand-off between threads and the priority mapping.

#include "gui/MessageBox.h"
#include "platform/Files.h"
#include "platform/Synchronize.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace platform;

Q_DECLARE_METATYPE(platform::TMsgDlgType)
Q_DECLARE_METATYPE(platform::TMsgDlgBtn)
Q_DECLARE_METATYPE(platform::TMsgDlgButtons)

class TestPlatform : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

private slots:
    void initTestCase() {
        // File times are taken in local time; a zone away from UTC tells the two apart.
        testsupport::UseZoneWithOffset();
        QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 9 * 3600);
    }
    void cleanup() { SetMessageBoxHook(nullptr); }

    void fileExists_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<bool>("Expected");
        QTest::newRow("regular file") << QStringLiteral("file.log") << true;
        QTest::newRow("directory") << QStringLiteral("dir") << false;
        QTest::newRow("missing") << QStringLiteral("missing.log") << false;
        QTest::newRow("empty name") << QString() << false;
    }
    void fileExists() {
        QFETCH(QString, Name);
        QFETCH(bool, Expected);
        testsupport::WriteFile(FDir.filePath(QStringLiteral("file.log")), "x");
        QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("dir")));
        QCOMPARE(FileExists(Name.isEmpty() ? Name : FDir.filePath(Name)), Expected);
    }

    void fileAge() {
        const QString Path = FDir.filePath(QStringLiteral("age.log"));
        testsupport::WriteFile(Path, "x");
        QFile File(Path);
        QVERIFY(File.open(QIODevice::ReadWrite));
        const QDateTime When(QDate(2026, 12, 12), QTime(13, 45, 59));
        QVERIFY(File.setFileTime(When, QFileDevice::FileModificationTime));
        File.close();
        const std::int32_t Expected =
            ((46 * 512 + 12 * 32 + 12) << 16) | (13 * 2048 + 45 * 32 + 29);
        QCOMPARE(FileAge(Path), Expected);
        QCOMPARE(PackDosDateTime(2026, 12, 12, 13, 45, 59), Expected);
        QVERIFY(PackDosDateTime(2026, 12, 12, 13, 46, 0) > Expected);
        QCOMPARE(FileAge(FDir.filePath(QStringLiteral("missing.log"))), -1);
    }

    // The stream follows the file as another writer changes it, through its open descriptor.
    void readStream() {
        const QString Path = FDir.filePath(QStringLiteral("stream.log"));
        testsupport::WriteFile(Path, "abc");
        TReadStream Stream(Path);
        QCOMPARE(Stream.Size(), 3);
        testsupport::AppendToFile(Path, QByteArray("de\0f", 4));
        QCOMPARE(Stream.Size(), 7);
        QCOMPARE(Stream.Read(2), QByteArray("ab"));
        QCOMPARE(Stream.Read(100), QByteArray("cde\0f", 5));
        QCOMPARE(Stream.Position(), 7);
        QCOMPARE(Stream.Read(10), QByteArray());
        Stream.Seek(1);
        QCOMPARE(Stream.Read(1), QByteArray("b"));
        // Removing the name does not disturb a stream that is open.
        QVERIFY(QFile::remove(Path));
        QCOMPARE(Stream.Size(), 7);
    }

    void readStreamRefuses_data() {
        QTest::addColumn<QString>("Name");
        QTest::newRow("missing") << QStringLiteral("missing.log");
        QTest::newRow("directory") << QStringLiteral("dir");
    }
    void readStreamRefuses() {
        QFETCH(QString, Name);
        QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("dir")));
        const QString Path = FDir.filePath(Name);
        QString Message;
        try {
            TReadStream Stream(Path);
        } catch (const Exception& E) {
            Message = E.Message();
        }
        QCOMPARE(Message, QStringLiteral("ファイル %1 は開けません").arg(Path));
    }

    // What a box asks for reaches the hook: the kind's title unless one is given.
    void messageHook_data() {
        QTest::addColumn<TMsgDlgType>("Type");
        QTest::addColumn<QString>("Title");
        QTest::addColumn<QString>("ExpectedTitle");
        QTest::newRow("warning") << TMsgDlgType::Warning << QString() << QStringLiteral("警告");
        QTest::newRow("error") << TMsgDlgType::Error << QString() << QStringLiteral("エラー");
        QTest::newRow("information")
            << TMsgDlgType::Information << QString() << QStringLiteral("情報");
        QTest::newRow("confirmation")
            << TMsgDlgType::Confirmation << QString() << QStringLiteral("確認");
        QTest::newRow("own title")
            << TMsgDlgType::Error << QStringLiteral("Vantrel") << QStringLiteral("Vantrel");
    }
    void messageHook() {
        QFETCH(TMsgDlgType, Type);
        QFETCH(QString, Title);
        QFETCH(QString, ExpectedTitle);
        TMessageBoxRequest Seen{};
        SetMessageBoxHook([&](const TMessageBoxRequest& Request) {
            Seen = Request;
            return TMsgDlgBtn::No;
        });
        const TMsgDlgButtons Buttons{TMsgDlgBtn::Yes, TMsgDlgBtn::No};
        QCOMPARE(MessageDlg(QStringLiteral("text"), Type, Buttons, TMsgDlgBtn::Yes, Title),
                 TMsgDlgBtn::No);
        QCOMPARE(Seen.Title, ExpectedTitle);
        QCOMPARE(Seen.Text, QStringLiteral("text"));
        QCOMPARE(Seen.Type, Type);
        QCOMPARE(Seen.Buttons, Buttons);
        QCOMPARE(Seen.Focus, TMsgDlgBtn::Yes);
    }

    // The real box: captions in order, the focused button as default, Esc as the program
    // says, and the answer of the button pressed.
    void messageBox_data() {
        QTest::addColumn<TMsgDlgButtons>("Buttons");
        QTest::addColumn<TMsgDlgBtn>("Focus");
        QTest::addColumn<QStringList>("Captions");
        QTest::addColumn<QString>("Default");
        QTest::addColumn<QString>("Escape");
        QTest::newRow("OK only") << TMsgDlgButtons{TMsgDlgBtn::OK} << TMsgDlgBtn::OK
                                 << QStringList{QStringLiteral("OK")} << QStringLiteral("OK")
                                 << QStringLiteral("OK");
        QTest::newRow("yes, no, cancel")
            << TMsgDlgButtons{TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel}
            << TMsgDlgBtn::Yes
            << QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)"),
                           QStringLiteral("キャンセル")}
            << QStringLiteral("はい(&Y)") << QStringLiteral("キャンセル");
        QTest::newRow("focus on no")
            << TMsgDlgButtons{TMsgDlgBtn::Yes, TMsgDlgBtn::No} << TMsgDlgBtn::No
            << QStringList{QStringLiteral("はい(&Y)"), QStringLiteral("いいえ(&N)")}
            << QStringLiteral("いいえ(&N)") << QString();
    }
    void messageBox() {
        QFETCH(TMsgDlgButtons, Buttons);
        QFETCH(TMsgDlgBtn, Focus);
        QFETCH(QStringList, Captions);
        QFETCH(QString, Default);
        QFETCH(QString, Escape);
        const TMessageBoxRequest Request{QStringLiteral("確認"), QStringLiteral("<b>x</b>"),
                                         TMsgDlgType::Confirmation, Buttons, Focus};
        auto Box = CreateMessageBox(Request);
        QCOMPARE(Box->windowTitle(), QStringLiteral("確認"));
        QCOMPARE(Box->text(), QStringLiteral("<b>x</b>"));
        QCOMPARE(Box->textFormat(), Qt::PlainText);
        QCOMPARE(Box->icon(), QMessageBox::Question);
        QStringList Shown;
        for (QAbstractButton* Button : Box->buttons())
            Shown << Button->text();
        Shown.sort();
        QStringList Sorted = Captions;
        Sorted.sort();
        QCOMPARE(Shown, Sorted);
        QVERIFY(Box->defaultButton());
        QCOMPARE(Box->defaultButton()->text(), Default);
        QCOMPARE(Box->escapeButton() ? Box->escapeButton()->text() : QString(), Escape);
        Box->show();
        Box->defaultButton()->click();
        QCOMPARE(MessageBoxAnswer(*Box), Focus);
    }

    // Hand-offs made by a worker run on the UI thread, in order; WaitForWorker runs them while
    // it waits, with no event loop.
    void handOffsRunInOrderOnUiThread() {
        QList<int> Order;
        bool AllOnUi = true;
        QThread* Ui = QThread::currentThread();
        std::unique_ptr<QThread> Worker(QThread::create([&] {
            for (int I = 0; I < 50; ++I)
                Synchronize([&, I] {
                    Order << I;
                    AllOnUi = AllOnUi && QThread::currentThread() == Ui;
                });
        }));
        Worker->start();
        WaitForWorker(Worker.get());
        QVERIFY(Worker->isFinished());
        QCOMPARE(Order.size(), 50);
        QVERIFY(std::is_sorted(Order.begin(), Order.end()));
        QVERIFY(AllOnUi);
    }

    void handOffPassesFailureBack() {
        QString Caught;
        std::unique_ptr<QThread> Worker(QThread::create([&] {
            try {
                Synchronize([] { throw Exception(QStringLiteral("失敗")); });
            } catch (const Exception& E) {
                Caught = E.Message();
            }
        }));
        Worker->start();
        QTRY_VERIFY(Worker->isFinished());
        QCOMPARE(Caught, QStringLiteral("失敗"));
    }

    void waitForThreadNeverStarted() {
        std::unique_ptr<QThread> Worker(QThread::create([] {}));
        WaitForWorker(Worker.get());
        QVERIFY(!Worker->isRunning());
    }

    void priorities_data() {
        QTest::addColumn<int>("Priority");
        QTest::addColumn<int>("Expected");
        const QList<QThread::Priority> InOrder{
            QThread::IdlePriority,        QThread::LowestPriority, QThread::LowPriority,
            QThread::NormalPriority,      QThread::HighPriority,   QThread::HighestPriority,
            QThread::TimeCriticalPriority};
        for (int I = 0; I < InOrder.size(); ++I)
            QTest::addRow("%d", I) << I << int(InOrder.at(I));
        QTest::newRow("-1") << -1 << int(QThread::NormalPriority);
        QTest::newRow("7") << 7 << int(QThread::NormalPriority);
    }
    void priorities() {
        QFETCH(int, Priority);
        QFETCH(int, Expected);
        QCOMPARE(int(ThreadPriorityFor(Priority)), Expected);
    }
};

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
