// SPDX-License-Identifier: GPL-3.0-or-later
// Files, waiting for a file to change, the hand-off between threads, the priority mapping and
// the memory figures.

#include "platform/FileWatch.h"
#include "platform/Files.h"
#include "platform/MemoryStatus.h"
#include "platform/PipeStream.h"
#include "platform/Synchronize.h"
#include "platform/ThreadPriority.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

Q_DECLARE_METATYPE(std::exception_ptr)

using namespace platform;

class TestPlatform : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;

private slots:
    void initTestCase() {
        // File times are taken in local time; a zone away from UTC tells the two apart.
        testsupport::UseZoneWithOffset();
        QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 9 * 3600);
    }

    void fileExists_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<bool>("Expected");
        QTest::newRow("regular file") << QStringLiteral("file.log") << true;
        QTest::newRow("link to a regular file") << QStringLiteral("link.log") << true;
        QTest::newRow("directory") << QStringLiteral("dir") << false;
        // Only regular files are followed or read as settings; a pipe is never one.
        QTest::newRow("named pipe") << QStringLiteral("pipe") << false;
        QTest::newRow("missing") << QStringLiteral("missing.log") << false;
        QTest::newRow("empty name") << QString() << false;
    }
    void fileExists() {
        QFETCH(QString, Name);
        QFETCH(bool, Expected);
        testsupport::WriteFile(FDir.filePath(QStringLiteral("file.log")), "x");
        QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("dir")));
        const QString Pipe = FDir.filePath(QStringLiteral("pipe"));
        QVERIFY(QFile::exists(Pipe) || ::mkfifo(QFile::encodeName(Pipe).constData(), 0600) == 0);
        const QString Link = FDir.filePath(QStringLiteral("link.log"));
        QVERIFY(QFile::exists(Link) ||
                QFile::link(FDir.filePath(QStringLiteral("file.log")), Link));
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

    // The refusal gives the system's reason on a second line.
    void readStreamRefuses_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<int>("Error");
        QTest::newRow("missing") << QStringLiteral("missing.log") << ENOENT;
        QTest::newRow("directory") << QStringLiteral("dir") << EISDIR;
    }
    void readStreamRefuses() {
        QFETCH(QString, Name);
        QFETCH(int, Error);
        QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("dir")));
        const QString Path = FDir.filePath(Name);
        QString Message;
        try {
            TReadStream Stream(Path);
        } catch (const Exception& E) {
            Message = E.Message();
        }
        QCOMPARE(Message,
                 QStringLiteral("ファイル %1 は開けません\n%2").arg(Path, qt_error_string(Error)));
    }

    // A pipe stream reads what has arrived without waiting, tells no end while its FIFO has
    // had no writer, and tells the end once the writer has closed and all was read.
    void pipeStream() {
        const QString Fifo = FDir.filePath(QStringLiteral("stream.fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
        TPipeStream Stream(Fifo);
        QCOMPARE(Stream.Read(100), QByteArray());
        QVERIFY(!Stream.Ended());
        {
            testsupport::TFifoWriter Writer(Fifo);
            QVERIFY(Writer.Write("abc"));
            QCOMPARE(Stream.Read(2), QByteArray("ab"));
            QCOMPARE(Stream.Read(100), QByteArray("c"));
            QCOMPARE(Stream.Read(100), QByteArray());
            QVERIFY(!Stream.Ended());
            QVERIFY(Writer.Write("d"));
        }
        QCOMPARE(Stream.Read(100), QByteArray("d"));
        QCOMPARE(Stream.Read(100), QByteArray());
        QVERIFY(Stream.Ended());
        QCOMPARE(Stream.Position(), 4);
    }

    void pipeStreamRefuses_data() {
        QTest::addColumn<QString>("Name");
        QTest::newRow("missing") << QStringLiteral("missing.fifo");
        QTest::newRow("regular file") << QStringLiteral("plain.log");
        QTest::newRow("directory") << QStringLiteral("dir");
    }
    void pipeStreamRefuses() {
        QFETCH(QString, Name);
        QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("dir")));
        testsupport::WriteFile(FDir.filePath(QStringLiteral("plain.log")), "x\n");
        const QString Path = FDir.filePath(Name);
        QVERIFY(!IsStreamName(Path));
        QString Message;
        try {
            TPipeStream Stream(Path);
        } catch (const Exception& E) {
            Message = E.Message();
        }
        QCOMPARE(Message, QStringLiteral("ファイル %1 は開けません").arg(Path));
    }

    // Started with standard input closed, the program puts /dev/null there, so that "-" never
    // reads a descriptor the program opened for itself; an open standard input is left as it
    // is.
    void reserveStandardInput() {
        const int Saved = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
        QVERIFY(Saved >= 0);
        const auto Restore = qScopeGuard([Saved] {
            ::dup2(Saved, STDIN_FILENO);
            ::close(Saved);
        });
        struct stat Null {};
        QCOMPARE(::stat("/dev/null", &Null), 0);
        const auto IsNull = [&Null] {
            struct stat Info {};
            return ::fstat(STDIN_FILENO, &Info) == 0 && S_ISCHR(Info.st_mode) &&
                   Info.st_rdev == Null.st_rdev;
        };
        testsupport::TStandardInputPipe Pipe;
        ReserveStandardInput();
        QVERIFY(!IsNull());
        ::close(STDIN_FILENO);
        ReserveStandardInput();
        QVERIFY(IsNull());
        TPipeStream Input(QStringLiteral("-"));
        QCOMPARE(Input.Read(100), QByteArray());
        QVERIFY(Input.Ended());
    }

    // The text a failure shows: the program's own message as made (Japanese included), the
    // library's text of another standard exception, the caller's text for anything else.
    void exceptionText_data() {
        QTest::addColumn<std::exception_ptr>("Failure");
        QTest::addColumn<QString>("Expected");
        QTest::newRow("own") << std::make_exception_ptr(
                                    Exception(QStringLiteral("ファイル a.log は開けません")))
                             << QStringLiteral("ファイル a.log は開けません");
        QTest::newRow("standard") << std::make_exception_ptr(std::runtime_error("disk full"))
                                  << QStringLiteral("disk full");
        QTest::newRow("other") << std::make_exception_ptr(42) << QStringLiteral("不明");
        QTest::newRow("none") << std::exception_ptr() << QStringLiteral("不明");
    }
    void exceptionText() {
        QFETCH(std::exception_ptr, Failure);
        QFETCH(QString, Expected);
        QCOMPARE(ExceptionText(Failure, QStringLiteral("不明")), Expected);
        try {
            if (Failure)
                std::rethrow_exception(Failure);
        } catch (const std::exception& E) {
            QCOMPARE(ExceptionText(E), Expected);
        } catch (...) {
        }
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

    void meminfo_data() {
        QTest::addColumn<QByteArray>("Text");
        QTest::addColumn<quint64>("Total");
        QTest::addColumn<int>("Load");
        QTest::newRow("available") << QByteArray("MemTotal:  1000 kB\nMemFree: 10 kB\n"
                                                 "MemAvailable:   250 kB\n")
                                   << quint64(1024000) << 75;
        QTest::newRow("all free") << QByteArray("MemTotal: 2000 kB\nMemAvailable: 2000 kB\n")
                                  << quint64(2048000) << 0;
        QTest::newRow("old kernel without MemAvailable")
            << QByteArray("MemTotal: 1000 kB\nMemFree: 100 kB\nBuffers: 100 kB\nCached: 300 kB\n")
            << quint64(1024000) << 50;
        QTest::newRow("unreadable") << QByteArray("garbage\n") << quint64(0) << 0;
        QTest::newRow("more available than total")
            << QByteArray("MemTotal: 100 kB\nMemAvailable: 500 kB\n") << quint64(102400) << 0;
    }
    void meminfo() {
        QFETCH(QByteArray, Text);
        QFETCH(quint64, Total);
        QFETCH(int, Load);
        const platform::TMemoryStatus Status = platform::ParseMemInfo(Text);
        QCOMPARE(quint64(Status.TotalPhys), Total);
        QCOMPARE(Status.MemoryLoad, Load);
    }

    void systemFiguresAreSane() {
        const platform::TMemoryStatus Status = platform::GlobalMemoryStatus();
        QVERIFY(Status.TotalPhys > 0);
        QVERIFY(Status.MemoryLoad >= 0 && Status.MemoryLoad <= 100);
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

    // What ends a wait for a change of the file: a write, a change of its attributes, a new
    // file under its name (rotation), Wake; not a change of another file in its folder, and
    // nothing without notification.
    void fileWatch_data() {
        QTest::addColumn<QString>("Action");
        QTest::addColumn<bool>("Notify");
        QTest::addColumn<platform::TFileWatch::TWakeReason>("Expected");
        // Whether every change is still seen afterwards, on a local file system.
        QTest::addColumn<bool>("SeesAll");
        using R = platform::TFileWatch::TWakeReason;
        QTest::newRow("nothing") << "none" << true << R::TimedOut << true;
        QTest::newRow("append") << "append" << true << R::Changed << true;
        QTest::newRow("time stamp") << "touch" << true << R::Changed << true;
        QTest::newRow("moved away, created anew") << "rotate" << true << R::Changed << true;
        QTest::newRow("deleted") << "delete" << true << R::Changed << false;
        QTest::newRow("folder moved away") << "move folder" << true << R::Changed << false;
        QTest::newRow("other file in the folder") << "other" << true << R::TimedOut << true;
        QTest::newRow("wake") << "wake" << true << R::Woken << true;
        QTest::newRow("append, notification off") << "append" << false << R::TimedOut << false;
        QTest::newRow("wake, notification off") << "wake" << false << R::Woken << false;
    }
    void fileWatch() {
        QFETCH(QString, Action);
        QFETCH(bool, Notify);
        QFETCH(platform::TFileWatch::TWakeReason, Expected);
        QFETCH(bool, SeesAll);
        QTemporaryDir Top;
        QVERIFY(QDir(Top.path()).mkdir(QStringLiteral("logs")));
        const QString Folder = Top.filePath(QStringLiteral("logs"));
        const QString Path = Folder + QStringLiteral("/watched.log");
        testsupport::WriteFile(Path, "first\n");
        platform::TFileWatch Watch(Path, Notify);
        QCOMPARE(Watch.Notifying(), Notify);
        // The test folders lie on a local disk or in memory, where notifications see all.
        struct statfs FileSystem {};
        QCOMPARE(::statfs(QFile::encodeName(Folder).constData(), &FileSystem), 0);
        const bool Local =
            platform::ReportsEveryChange(static_cast<std::uint32_t>(FileSystem.f_type));
        QCOMPARE(Watch.SeesEveryChange(), Notify && Local);
        QCOMPARE(Watch.Wait(0), platform::TFileWatch::TWakeReason::TimedOut);
        if (Action == QLatin1String("append")) {
            testsupport::AppendToFile(Path, "more\n");
        } else if (Action == QLatin1String("touch")) {
            QFile File(Path);
            QVERIFY(File.open(QIODevice::ReadWrite));
            QVERIFY(File.setFileTime(QDateTime::currentDateTime().addSecs(-100),
                                     QFileDevice::FileModificationTime));
        } else if (Action == QLatin1String("rotate")) {
            QVERIFY(QFile::rename(Path, Path + QStringLiteral(".1")));
            QCOMPARE(Watch.Wait(0), platform::TFileWatch::TWakeReason::Changed);
            testsupport::WriteFile(Path, "new\n");
        } else if (Action == QLatin1String("delete")) {
            QVERIFY(QFile::remove(Path));
        } else if (Action == QLatin1String("other")) {
            testsupport::WriteFile(Folder + QStringLiteral("/other.log"), "x\n");
        } else if (Action == QLatin1String("move folder")) {
            QVERIFY(QDir(Top.path()).rename(QStringLiteral("logs"), QStringLiteral("old")));
        } else if (Action == QLatin1String("wake")) {
            Watch.Wake();
        }
        // A change waits in the queue: the wait ends at once, well before its timeout.
        const int Timeout = Expected == platform::TFileWatch::TWakeReason::TimedOut ? 50 : 600000;
        QCOMPARE(Watch.Wait(Timeout), Expected);
        QCOMPARE(Watch.SeesEveryChange(), SeesAll && Local);
        if (Action == QLatin1String("rotate")) {
            // The new file is watched once asked to.
            Watch.Rewatch();
            testsupport::AppendToFile(Path, "on\n");
            QCOMPARE(Watch.Wait(600000), platform::TFileWatch::TWakeReason::Changed);
            QCOMPARE(Watch.SeesEveryChange(), Local);
        }
    }

    // A name that links to a file on a file system whose changes inotify does not all see
    // (procfs stands in for a network file system here) is polled, whatever its folder is.
    void linkToAFileElsewhereIsPolled() {
        QTemporaryDir Dir;
        const QString Link = Dir.filePath(QStringLiteral("linked.log"));
        QVERIFY(QFile::link(QStringLiteral("/proc/version"), Link));
        platform::TFileWatch Watch(Link);
        QVERIFY(Watch.Notifying());
        QVERIFY(!Watch.SeesEveryChange());
    }

    // Only file systems whose every change inotify sees let the timed poll slow down.
    void reportsEveryChange_data() {
        QTest::addColumn<qint64>("Type");
        QTest::addColumn<bool>("Expected");
        QTest::newRow("ext4") << qint64(0xEF53) << true;
        QTest::newRow("btrfs") << qint64(0x9123683E) << true;
        QTest::newRow("tmpfs") << qint64(0x01021994) << true;
        QTest::newRow("nfs") << qint64(0x6969) << false;
        QTest::newRow("cifs") << qint64(0xFF534D42) << false;
        QTest::newRow("fuse (sshfs)") << qint64(0x65735546) << false;
        QTest::newRow("9p") << qint64(0x01021997) << false;
        QTest::newRow("unknown") << qint64(0x12345678) << false;
    }
    void reportsEveryChange() {
        QFETCH(qint64, Type);
        QFETCH(bool, Expected);
        QCOMPARE(platform::ReportsEveryChange(static_cast<std::uint32_t>(Type)), Expected);
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "tst_platform.moc"
