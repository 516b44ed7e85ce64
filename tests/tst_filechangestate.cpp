// SPDX-License-Identifier: GPL-3.0-or-later
// The followed file's change state against real files: read whole, changed as writers and
// rotations change logs, then polled once. What the poll says happened, and where reading goes
// on.

#include "tail/FileChangeState.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

Q_DECLARE_METATYPE(TFileChange)

namespace {

// Writes Bytes over the file at Offset; the file grows only where they run past its end.
bool OverwriteAt(const QString& Path, qint64 Offset, const QByteArray& Bytes) {
    QFile File(Path);
    return File.open(QIODevice::ReadWrite) && File.seek(Offset) &&
           File.write(Bytes) == Bytes.size();
}

// Puts the file's last-write time ten seconds ahead, so that it surely differs.
bool Touch(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadWrite) &&
           File.setFileTime(QDateTime::currentDateTime().addSecs(10),
                            QFileDevice::FileModificationTime);
}

} // namespace

class TestFileChangeState : public QObject {
    Q_OBJECT

private slots:
    // action: "append" Bytes; "truncate" to Bytes; "overwrite" Bytes at Offset (the last-write
    // time moved on); "overwrite+append" Bytes at Offset, then "three\n" appended; "rotate":
    // the file moved away and Bytes written to a new one under the name; "remove".
    void poll_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("timeTest");
        QTest::addColumn<QString>("action");
        QTest::addColumn<qint64>("offset");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<TFileChange>("change");
        QTest::addColumn<bool>("movedBack");
        QTest::addColumn<bool>("read");
        QTest::addColumn<qint64>("position");

        using C = TFileChange;
        QTest::newRow("append") << QByteArray("a\n") << false << "append" << qint64(0)
                                << QByteArray("b\n") << C::Grew << false << true << qint64(2);
        QTest::newRow("shorter") << QByteArray("abc\ndef\n") << false << "truncate" << qint64(0)
                                 << QByteArray("x\n") << C::Shorter << true << true << qint64(0);
        QTest::newRow("emptied") << QByteArray("abc\ndef\n") << false << "truncate" << qint64(0)
                                 << QByteArray() << C::Shorter << true << false << qint64(0);
        QTest::newRow("same-size rewrite, time test")
            << QByteArray("abcd\nefgh\n") << true << "overwrite" << qint64(0) << QByteArray("wxyz")
            << C::Rewritten << true << true << qint64(0);
        QTest::newRow("same-size rewrite, no time test")
            << QByteArray("abcd\nefgh\n") << false << "overwrite" << qint64(0) << QByteArray("wxyz")
            << C::Unchanged << false << false << qint64(10);
        QTest::newRow("rewritten longer")
            << QByteArray("abcd\nefgh\n") << false << "overwrite" << qint64(0)
            << QByteArray("wxyz\nefgh\nijkl\n") << C::Rewritten << true << true << qint64(0);
        // The closing line is overwritten by the next record and the mark again: reading goes
        // back to the start of that line.
        QTest::newRow("closing mark overwritten")
            << QByteArray("<log>\n<r/>\n</log>\n") << false << "overwrite" << qint64(11)
            << QByteArray("<r2/>\n</log>\n") << C::Grew << true << true << qint64(11);
        QTest::newRow("rename and a new file")
            << QByteArray("old\n") << false << "rotate" << qint64(0) << QByteArray("new\n")
            << C::Rotated << true << true << qint64(0);
        QTest::newRow("removed") << QByteArray("data\n") << false << "remove" << qint64(0)
                                 << QByteArray() << C::Gone << false << false << qint64(5);
        // NUL bytes are a region a writer reserved: filling them in is no rewrite.
        QTest::newRow("a reserved NUL region filled in")
            << QByteArray(8, '\0') + "one\ntwo\n"
            << false << "overwrite+append" << qint64(0) << QByteArray("HEADER01") << C::Grew
            << false << true << qint64(16);
    }
    void poll() {
        QFETCH(QByteArray, content);
        QFETCH(bool, timeTest);
        QFETCH(QString, action);
        QFETCH(qint64, offset);
        QFETCH(QByteArray, bytes);
        QFETCH(TFileChange, change);
        QFETCH(bool, movedBack);
        QFETCH(bool, read);
        QFETCH(qint64, position);

        QTemporaryDir Dir;
        const QString Path = Dir.filePath(QStringLiteral("app.log"));
        testsupport::WriteFile(Path, content);
        TFileChangeState State(Path);
        State.SetChecks(true, timeTest);
        // The first poll finds the content; the worker reads it all.
        const TFilePoll First = State.Poll(false, 1);
        QCOMPARE(First.Change, TFileChange::Grew);
        QVERIFY(First.Read);
        const QByteArray Whole = State.Stream().Read(content.size());
        QCOMPARE(Whole, content);
        State.Read(0, Whole);

        if (action == QLatin1String("append")) {
            testsupport::AppendToFile(Path, bytes);
        } else if (action == QLatin1String("truncate")) {
            testsupport::WriteFile(Path, bytes);
        } else if (action.startsWith(QLatin1String("overwrite"))) {
            QVERIFY(OverwriteAt(Path, offset, bytes));
            QVERIFY(Touch(Path));
            if (action.endsWith(QLatin1String("+append")))
                testsupport::AppendToFile(Path, "three\n");
        } else if (action == QLatin1String("rotate")) {
            QVERIFY(QFile::rename(Path, Path + QStringLiteral(".1")));
            testsupport::WriteFile(Path, bytes);
        } else if (action == QLatin1String("remove")) {
            QVERIFY(QFile::remove(Path));
        }

        const TFilePoll Poll = State.Poll(false, 1);
        QCOMPARE(Poll.Change, change);
        QCOMPARE(Poll.MovedBack, movedBack);
        QCOMPARE(Poll.Read, read);
        QCOMPARE(State.Stream().Position(), position);
        if (change == TFileChange::Rotated)
            QCOMPARE(State.Stream().Read(100), bytes);
    }

    // Without notifications the name is looked up only once the size has stood still for a
    // few polls, so an idle poll costs one fstat: a new file under the name is found then.
    void rotationFoundAfterUnchangedPolls() {
        QTemporaryDir Dir;
        const QString Path = Dir.filePath(QStringLiteral("app.log"));
        testsupport::WriteFile(Path, "old\n");
        TFileChangeState State(Path);
        QVERIFY(State.Poll(false, 1).Read);
        State.Read(0, State.Stream().Read(4));
        QCOMPARE(State.Poll(false, 1).Change, TFileChange::Unchanged); // looked up: the same
        QVERIFY(QFile::rename(Path, Path + QStringLiteral(".1")));
        testsupport::WriteFile(Path, "new\n");
        for (int I = 1; I < TFileChangeState::PollsPerNameCheck; ++I)
            QCOMPARE(State.Poll(false, 1).Change, TFileChange::Unchanged);
        QCOMPARE(State.Poll(false, 1).Change, TFileChange::Rotated);
    }
};

QTEST_GUILESS_MAIN(TestFileChangeState)
#include "tst_filechangestate.moc"
