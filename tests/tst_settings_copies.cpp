// SPDX-License-Identifier: GPL-3.0-or-later
// Two copies of the program on one settings file: each reads it at its start and writes it at
// its close, and neither undoes what the other changed, whichever closes first. A key neither
// changed keeps what the file holds, a hand edit made while both ran included.

#include "gui/DialogHooks.h"
#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "platform/FileWrite.h"
#include "settings/SettingsFile.h"
#include "tail/TailSettings.h"
#include "tests/support/SettingsFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowControls.h"

#include <QtTest>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace {

using TChange = std::function<void(TMainForm&)>;

void AddKeyword(TMainForm& Form, const QByteArray& Word) {
    TTailOptions Options = Form.TailOptions();
    const qsizetype Count = CommaTextToList(Options.Keywords).size();
    Options.Keywords += (Options.Keywords.isEmpty() ? "" : ",") + Word;
    Options.KeywordFlags[size_t(Count)] = true;
    Form.SetTailOptions(Options);
}

void SetSleepTime(TMainForm& Form, int Milliseconds) {
    TTailOptions Options = Form.TailOptions();
    Options.SleepTime = Milliseconds;
    Form.SetTailOptions(Options);
}

} // namespace

Q_DECLARE_METATYPE(TChange)

class TestSettingsCopies : public QObject {
    Q_OBJECT

    std::optional<testsupport::TSettingsFixture> Settings;

    QString Path() const { return Settings->Path(); }
    QByteArray Contents() const { return Settings->Contents(); }
    // A copy of the program, reading the settings file as it is now.
    std::unique_ptr<TMainForm> Start() const { return Settings->Start(); }

private slots:
    void initTestCase() { platform::SetAnsiCodePage(platform::TCodePage::Utf8); }
    void init() { Settings.emplace(); }
    void cleanup() { Settings.reset(); }

    void eachCopyKeepsTheOthersChanges_data() {
        QTest::addColumn<QByteArray>("File"); // "<none>": no settings file at the start
        QTest::addColumn<TChange>("First");   // what the first copy changes
        QTest::addColumn<TChange>("Second");
        QTest::addColumn<bool>("FirstClosesFirst");
        QTest::addColumn<TTailOptions>("Expected"); // as a third copy reads the file

        const QByteArray Hand = "; mine\n[Tail]\nSleepTime=250\nKeywords=disk\nKeywordFlags=1\n";
        TTailOptions Both = DefaultTailOptions();
        Both.SleepTime = 250;
        Both.Keywords = "disk,ERROR";
        Both.KeywordFlags[0] = Both.KeywordFlags[1] = true;
        const TChange Keyword = [](TMainForm& Form) { AddKeyword(Form, "ERROR"); };
        const TChange Nothing = [](TMainForm&) {};
        QTest::newRow("keyword added, other copy closes last")
            << Hand << Keyword << Nothing << true << Both;
        QTest::newRow("keyword added, other copy closed first")
            << Hand << Keyword << Nothing << false << Both;

        TTailOptions Two = Both;
        Two.SleepTime = 500;
        const TChange Interval = [](TMainForm& Form) { SetSleepTime(Form, 500); };
        QTest::newRow("each changes a key of its own")
            << Hand << Keyword << Interval << true << Two;
        QTest::newRow("each changes a key of its own, other order")
            << Hand << Keyword << Interval << false << Two;

        // Two first runs: the file the first close makes is not undone by the second one.
        TTailOptions First = DefaultTailSettings().Options;
        First.Keywords = "ERROR";
        First.KeywordFlags[0] = true;
        QTest::newRow("both started without a file")
            << QByteArray("<none>") << Keyword << Nothing << true << First;

        // The same key changed by both: the copy that closes last has the last word.
        TTailOptions Last = DefaultTailOptions();
        Last.SleepTime = 500;
        const TChange Quick = [](TMainForm& Form) { SetSleepTime(Form, 100); };
        QTest::newRow("both change one key")
            << QByteArray("[Tail]\nSleepTime=250\n") << Quick << Interval << true << Last;
    }
    void eachCopyKeepsTheOthersChanges() {
        QFETCH(QByteArray, File);
        QFETCH(TChange, First);
        QFETCH(TChange, Second);
        QFETCH(bool, FirstClosesFirst);
        QFETCH(TTailOptions, Expected);
        if (File != "<none>")
            testsupport::WriteFile(Path(), File);
        auto One = Start();
        auto Other = Start();
        First(*One);
        Second(*Other);
        QVERIFY((FirstClosesFirst ? One : Other)->close());
        QVERIFY((FirstClosesFirst ? Other : One)->close());
        QCOMPARE(Settings->Boxes.size(), 0);
        const TTailOptions Read = Start()->TailOptions();
        QCOMPARE(Read.SleepTime, Expected.SleepTime);
        QCOMPARE(Read.Keywords, Expected.Keywords);
        QVERIFY2(Read == Expected, Contents().constData());
    }

    // A key this copy did not change keeps the value on disk: a hand edit made while the
    // program ran, the background another copy chose, a value in a form the program would
    // not write (2 for true).
    void unchangedKeysKeepTheFile() {
        testsupport::WriteFile(Path(), "[Tail]\nOutCounter=2\nSleepTime=250\n");
        auto Form = Start();
        SetSleepTime(*Form, 400);
        auto Other = Start();
        MainEditorOf(Other)->SetBGColor(0x00203040);
        QVERIFY(Other->close());
        QByteArray Edited = Contents();
        Edited.replace("OutCounter=2", "OutCounter=3 ; by hand");
        testsupport::WriteFile(Path(), Edited);
        QVERIFY(Form->close());
        const QByteArray After = Contents();
        QVERIFY2(After.startsWith("[Tail]\nOutCounter=3 ; by hand\nSleepTime=400\n"),
                 After.constData());
        QVERIFY2(After.contains("\nBGColor=" + QByteArray::number(0x00203040) + "\n"),
                 After.constData());
        QCOMPARE(After.count("SleepTime="), 1);
    }

    // Two programs that each read the file, change it and write it whole take turns: while one
    // holds the lock no other can take it, and one that waits gets it once it is released.
    void savesTakeTurns() {
        testsupport::WriteFile(Path(), "[Tail]\n");
        std::optional<platform::TFileLock> Held(std::in_place, Path());
        QVERIFY(Held->Locked());
        const int Other = ::open(QFile::encodeName(Path()).constData(), O_RDONLY | O_CLOEXEC);
        QVERIFY(Other >= 0);
        QCOMPARE(::flock(Other, LOCK_EX | LOCK_NB), -1);
        QCOMPARE(errno, EWOULDBLOCK);
        ::close(Other);

        std::atomic<bool> Released{false};
        std::atomic<int> Outcome{0}; // 1: locked after the release, 2: before it, 3: not at all
        std::thread Waiter([&] {
            const platform::TFileLock Lock(Path());
            Outcome = !Lock.Locked() ? 3 : Released ? 1 : 2;
        });
        Released = true;
        Held.reset();
        Waiter.join();
        QCOMPARE(Outcome.load(), 1);
    }
};

QTEST_MAIN(TestSettingsCopies)
#include "tst_settings_copies.moc"
