// SPDX-License-Identifier: GPL-3.0-or-later
// Several logs in one program: the windows a command line opens, windows that follow their own
// files side by side, options and settings shared by every window and written whole whichever
// closes last, a window's command ended with it, 最近使ったファイル and the window's place
// across a restart, a short window's panes, and the new commands reached with real keys and a
// real drop.

#include "app/CommandLine.h"
#include "dialogs/CommandDialog.h"
#include "dialogs/TailOptionDialog.h"
#include "gui/DialogHooks.h"
#include "mainform/MainForm.h"
#include "mainform/WindowList.h"
#include "platform/CodePage.h"
#include "tail/ProgramSettings.h"
#include "tests/support/DialogHooksGuard.h"
#include "tests/support/SettingsFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowControls.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDropEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QtTest>
#include <csignal>
#include <optional>
#include <sys/stat.h>

namespace {

QString Title(const QString& Name) {
    return Name + QStringLiteral(" - Vantrel");
}

QStringList Captions(const TWindowList& Windows) {
    QStringList Result;
    for (const TMainForm* Window : Windows.Windows())
        Result << Window->windowTitle();
    return Result;
}

QString PaneText(const TMainForm* Window) {
    return MainEditorOf(Window)->toPlainText();
}

bool Alive(pid_t Pid) {
    QFile Stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    if (Pid <= 0 || ::kill(Pid, 0) != 0 || !Stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray Text = Stat.readAll();
    return Text.mid(Text.lastIndexOf(')') + 2, 1) != "Z";
}

// Closes Window as the user does and waits until it is gone.
void CloseWindow(TMainForm* Window) {
    const QPointer<TMainForm> Watch(Window);
    QVERIFY(Window->close());
    QTRY_VERIFY(Watch.isNull());
}

} // namespace

class TestWindows : public QObject {
    Q_OBJECT

    std::optional<testsupport::TSettingsFixture> Fixture;
    std::optional<TProgramSettings> Program;
    std::optional<TWindowList> Windows;

    QString Path(const QString& Name) const { return Fixture->Folder() + QLatin1Char('/') + Name; }
    // A new start of the program on the settings file as it is now.
    void Restart() {
        Windows.reset();
        Program.emplace(Fixture->Path());
        Program->Load();
        Windows.emplace(*Program);
    }

private slots:
    void initTestCase() {
        platform::SetAnsiCodePage(platform::TCodePage::Utf8);
        QApplication::setApplicationName(QStringLiteral("Vantrel"));
    }
    void init() {
        Fixture.emplace();
        for (const char* Name : {"a.log", "b.log", "c.log"})
            testsupport::WriteFile(Path(QLatin1String(Name)), "existing\n");
        Restart();
    }
    void cleanup() {
        Windows.reset();
        Program.reset();
        Fixture.reset();
    }

    void commandLineOpensWindows_data() {
        QTest::addColumn<QStringList>("Arguments"); // {dir} stands for the test's folder
        QTest::addColumn<QStringList>("Expected");  // the captions; {"error"}: refused
        QTest::newRow("one file") << QStringList{"{dir}/a.log"} << QStringList{Title("a.log")};
        QTest::newRow("three files") << QStringList{"{dir}/a.log", "{dir}/b.log", "{dir}/c.log"}
                                     << QStringList{Title("a.log"), Title("b.log"), Title("c.log")};
        QTest::newRow("a missing one among them")
            << QStringList{"{dir}/a.log", "{dir}/gone.log", "{dir}/b.log"}
            << QStringList{Title("a.log"), Title("gone.log"), Title("b.log")};
        QTest::newRow("only a missing one")
            << QStringList{"{dir}/gone.log"} << QStringList{Title("gone.log")};
        QTest::newRow("nothing") << QStringList{} << QStringList{Title("(無題)")};
        QTest::newRow("- with files")
            << QStringList{"{dir}/a.log", "-", "{dir}/b.log"}
            << QStringList{Title("a.log"), Title("標準入力"), Title("b.log")};
        QTest::newRow("- twice") << QStringList{"-", "-"} << QStringList{"error"};
        QTest::newRow("a FIFO") << QStringList{"{dir}/pipe"} << QStringList{Title("pipe")};
        QTest::newRow("--command")
            << QStringList{"--command", "echo hi"} << QStringList{Title("echo hi")};
        QTest::newRow("files, then -c") << QStringList{"-c", "echo hi", "{dir}/a.log"}
                                        << QStringList{Title("a.log"), Title("echo hi")};
        QTest::newRow("empty command") << QStringList{"-c", " "} << QStringList{"error"};
        QTest::newRow("ssh address with user and port")
            << QStringList{"ssh://ops@web1:2222/var/log/app.log"}
            << QStringList{Title("ssh://ops@web1:2222/var/log/app.log")};
        QTest::newRow("malformed ssh address")
            << QStringList{"{dir}/a.log", "ssh://web1:port/x.log"} << QStringList{"error"};
    }
    void commandLineOpensWindows() {
        QFETCH(QStringList, Arguments);
        QFETCH(QStringList, Expected);
        QVERIFY(::mkfifo(QFile::encodeName(Path(QStringLiteral("pipe"))).constData(), 0600) == 0);
        // ssh:// windows run a fake ssh that only waits.
        testsupport::WriteFile(Path(QStringLiteral("ssh")), "#!/bin/sh\nexec sleep 600\n");
        QFile::setPermissions(Path(QStringLiteral("ssh")), QFile::ReadOwner | QFile::ExeOwner);
        const QByteArray OldPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(Fixture->Folder()) + ':' + OldPath);
        for (QString& Argument : Arguments)
            Argument.replace(QStringLiteral("{dir}"), Fixture->Folder());

        const TCommandLine Line =
            ParseCommandLine(QStringList{"vantrel"} + Arguments, Fixture->Path());
        if (Expected == QStringList{"error"}) {
            QCOMPARE(Line.Action, TCommandLine::TAction::Error);
        } else {
            QCOMPARE(Line.Action, TCommandLine::TAction::Run);
            for (const TFollowTarget& Target : WindowsToOpen(Line.Targets))
                Windows->Open(Target);
            QCOMPARE(Captions(*Windows), Expected);
            // A log that does not exist yet is waited for in its window.
            for (const TMainForm* Window : Windows->Windows())
                if (Window->windowTitle() == Title("gone.log"))
                    QVERIFY(Window->TailThread() && Window->TailThread()->Waiting());
            // None hides another completely.
            const QList<TMainForm*> Open = Windows->Windows();
            for (qsizetype I = 1; I < Open.size(); ++I)
                QVERIFY(Open.at(I)->pos() != Open.at(I - 1)->pos());
        }
        Windows.reset();
        qputenv("PATH", OldPath);
    }

    // Two windows follow two files written at the same time; each shows only its own lines.
    void twoWindowsFollowTheirOwnFiles() {
        TTailOptions Options = Program->Tail().Options;
        Options.SleepTime = 20;
        Program->SetTailOptions(Options);
        TMainForm* A = Windows->Open({TFollowTarget::TKind::Name, Path("a.log")});
        TMainForm* B = Windows->Open({TFollowTarget::TKind::Name, Path("b.log")});
        QTRY_VERIFY(A->TailThread() && A->TailThread()->PollCount() >= 1);
        QTRY_VERIFY(B->TailThread() && B->TailThread()->PollCount() >= 1);
        for (int I = 1; I <= 20; ++I) {
            testsupport::AppendToFile(Path("a.log"), "from a " + QByteArray::number(I) + '\n');
            testsupport::AppendToFile(Path("b.log"), "from b " + QByteArray::number(I) + '\n');
        }
        QTRY_VERIFY(PaneText(A).contains(QStringLiteral("from a 20")));
        QTRY_VERIFY(PaneText(B).contains(QStringLiteral("from b 20")));
        QCOMPARE(PaneText(A).count(QStringLiteral("from a")), 20);
        QCOMPARE(PaneText(B).count(QStringLiteral("from b")), 20);
        QVERIFY(!PaneText(A).contains(QStringLiteral("from b")));
        QVERIFY(!PaneText(B).contains(QStringLiteral("from a")));
    }

    // A keyword confirmed in one window's dialog applies at once to the other window's running
    // session: its next lines go to its lower pane, with the same worker, no restart.
    void confirmedOptionsReachEveryRunningSession() {
        const testsupport::TDialogHooksGuard Hooks;
        TTailOptions Options = Program->Tail().Options;
        Options.SleepTime = 20;
        Program->SetTailOptions(Options);
        TMainForm* A = Windows->Open({TFollowTarget::TKind::Name, Path("a.log")});
        TMainForm* B = Windows->Open({TFollowTarget::TKind::Name, Path("b.log")});
        QTRY_VERIFY(B->TailThread() && B->TailThread()->PollCount() >= 1);
        const TTailThread* Worker = B->TailThread();
        dialoghooks::TailOptionDialog.Set([](TfrmTailOption& Dialog) {
            Dialog.chkKeyword->setChecked(true);
            Dialog.edtKeyword->setText(QStringLiteral("urgent"));
            Dialog.btnAddKeyword->click();
            return int(QDialog::Accepted);
        });
        A->miTailOptionsClick(nullptr);
        QCOMPARE(B->TailOptions().Keywords, QByteArray("urgent"));
        testsupport::AppendToFile(Path("b.log"), "plain from b\nurgent from b\n");
        QTRY_VERIFY(PaneText(B).contains(QStringLiteral("urgent from b")));
        QCOMPARE(SubEditorOf(B)->Lines(), QStringList{QStringLiteral("urgent from b")});
        QCOMPARE(B->TailThread(), Worker);
    }

    // Options confirmed in one window's dialog reach the other; closing both, in either order,
    // leaves one settings file with them, and another copy's change to another key survives.
    void optionsAreTheProgramsWhicheverWindowClosesLast_data() {
        QTest::addColumn<bool>("ChangerClosesFirst");
        QTest::newRow("the window that changed them closes first") << true;
        QTest::newRow("the other window closes first") << false;
    }
    void optionsAreTheProgramsWhicheverWindowClosesLast() {
        QFETCH(bool, ChangerClosesFirst);
        TMainForm* Changer = Windows->Open();
        TMainForm* Other = Windows->Open();
        dialoghooks::TailOptionDialog.Set([](TfrmTailOption& Dialog) {
            Dialog.chkOpCounter->setChecked(true);
            Dialog.edtSleepTime->setText(QStringLiteral("250"));
            return int(QDialog::Accepted);
        });
        Changer->miTailOptionsClick(nullptr);
        QVERIFY(Other->TailOptions().OutCounter);
        QCOMPARE(Other->Session().TailOptions().SleepTime, 250);
        // Meanwhile another copy of the program changes a key of its own.
        {
            TProgramSettings Copy(Fixture->Path());
            Copy.Load();
            TTailOptions Options = Copy.Tail().Options;
            Options.UseFilter = true;
            Copy.SetTailOptions(Options);
            Copy.Save();
        }
        CloseWindow(ChangerClosesFirst ? Changer : Other);
        CloseWindow(ChangerClosesFirst ? Other : Changer);

        TProgramSettings Next(Fixture->Path());
        Next.Load();
        QVERIFY(Next.Tail().Options.OutCounter);
        QCOMPARE(Next.Tail().Options.SleepTime, 250);
        QVERIFY(Next.Tail().Options.UseFilter);
    }

    // Closing a window while its command runs ends the command; nothing is left behind.
    void closingAWindowEndsItsCommand() {
        TMainForm* Window = Windows->Open(
            {TFollowTarget::TKind::Command, QStringLiteral("echo $$; exec sleep 600")});
        QTRY_VERIFY(PaneText(Window).trimmed().toInt() > 0);
        const pid_t Pid = PaneText(Window).trimmed().toInt();
        QVERIFY(Alive(Pid));
        QCOMPARE(Window->windowTitle(), Title(QStringLiteral("echo $$; exec sleep 600")));
        CloseWindow(Window);
        QVERIFY(!Alive(Pid));
    }

    // The end of a command shows 入力が終了しました with its exit status.
    void commandEndShowsItsStatus() {
        TMainForm* Window =
            Windows->Open({TFollowTarget::TKind::Command, QStringLiteral("echo done; exit 3")});
        QTRY_COMPARE(StatusBarOf(Window)->PanelText(2),
                     QStringLiteral("入力が終了しました (終了コード 3)"));
        QCOMPARE(PaneText(Window), QStringLiteral("done"));
    }

    // 最近使ったファイル and the last closed window's place, size, splitter, word wrap and
    // always-on-top come back at the next start; a gone file is removed with a message.
    void recentEntriesAndPlaceSurviveARestart() {
        TMainForm* Window = Windows->Open({TFollowTarget::TKind::Name, Path("a.log")});
        Window->FollowCommand(QStringLiteral("echo hi"));
        Window->OpenFile(Path("b.log"));
        TWindowPlace Place = Window->Place();
        Place.Left = 40;
        Place.Top = 30;
        Place.Width = 640;
        Place.Height = 520;
        Place.SubHeight = 90;
        Place.WordWrap = true;
        Place.TopMost = true;
        Window->ApplyPlace(Place);
        CloseWindow(Window);

        Restart();
        QCOMPARE(
            Program->Recent(),
            (QStringList{Path("b.log"), TProgramSettings::CommandEntry("echo hi"), Path("a.log")}));
        QCOMPARE(Program->Commands(), QStringList{"echo hi"});
        TMainForm* Again = Windows->Open();
        const TWindowPlace Restored = Again->Place();
        QCOMPARE(Again->size(), QSize(640, 520));
        QCOMPARE(Restored.SubHeight, 90);
        QCOMPARE(SubEditorOf(Again)->height(), 90);
        QVERIFY(Restored.WordWrap);
        QVERIFY(Restored.TopMost);
        QVERIFY(Again->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(ControlOf<QMenu>(Again, "RecentMenu")->actions().size(), 3);

        // A file that has gone since: chosen from the menu, it is removed with a message.
        QVERIFY(QFile::remove(Path("a.log")));
        ControlOf<QAction>(Again, "miRecent3")->trigger();
        QCOMPARE(Fixture->Boxes.size(), 1);
        QVERIFY(Fixture->Boxes.first().Text.contains(Path("a.log")));
        QCOMPARE(Program->Recent().size(), 2);
        QCOMPARE(ControlOf<QMenu>(Again, "RecentMenu")->actions().size(), 2);
        QCOMPARE(Again->windowTitle(), Title("(無題)"));
    }

    // A place off every screen is brought back onto one.
    void placeOffEveryScreenIsBroughtBack() {
        TWindowPlace Place;
        Place.Left = -5000;
        Place.Top = 9000;
        Place.Width = 800;
        Place.Height = 500;
        Program->SetPlace(Place);
        TMainForm* Window = Windows->Open();
        const QRect Screen = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(Screen.intersects(Window->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2").arg(Window->x()).arg(Window->y())));
        QCOMPARE(Window->size(), QSize(800, 500));
    }

    // A short window keeps the upper pane the larger; tall again, the lower pane has its
    // height back.
    void shortWindowKeepsTheUpperPaneLarger() {
        TMainForm* Window = Windows->Open();
        const int Chosen = SubEditorOf(Window)->height();
        Window->resize(Window->width(), 260);
        QTRY_VERIFY(MainEditorOf(Window)->height() > SubEditorOf(Window)->height());
        QVERIFY(SubEditorOf(Window)->height() < Chosen);
        Window->resize(Window->width(), 700);
        QTRY_COMPARE(SubEditorOf(Window)->height(), Chosen);
    }

    // Real keys: Ctrl+Shift+N opens a window; in it, Alt+F and M ask for a command, which the
    // window then follows; the ウィンドウ menu lists both and brings the first forward.
    void newCommandsWithRealKeys() {
        TMainForm* First = Windows->Open();
        QApplication::setActiveWindow(First);
        QTest::keyClick(MainEditorOf(First), Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier);
        QTRY_COMPARE(Windows->Windows().size(), 2);
        TMainForm* Second = Windows->Windows().last();
        QVERIFY(Second->pos() != First->pos());

        dialoghooks::CommandDialog.Set([](TdlgCommand& Dialog) {
            Dialog.SetCommand(QStringLiteral("echo from the dialog"));
            return int(QDialog::Accepted);
        });
        QApplication::setActiveWindow(Second);
        MainEditorOf(Second)->setFocus();
        QTest::keyClick(MainEditorOf(Second), Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_M);
        QTRY_COMPARE(PaneText(Second), QStringLiteral("from the dialog"));
        QCOMPARE(Second->windowTitle(), Title("echo from the dialog"));
        QCOMPARE(Program->Commands(), QStringList{"echo from the dialog"});

        QMenu* Menu = ControlOf<QMenu>(Second, "WindowMenu");
        emit Menu->aboutToShow();
        QStringList Items;
        for (const QAction* Item : Menu->actions())
            Items << Item->text() + (Item->isChecked() ? QStringLiteral(" *") : QString());
        QCOMPARE(Items, (QStringList{"&1 " + Title("(無題)"),
                                     "&2 " + Title("echo from the dialog") + " *"}));
    }

    // A key typed in one window acts there, never in another window of the program: Ctrl+N in
    // either window empties that window only.
    void keysActInTheirOwnWindow_data() {
        QTest::addColumn<int>("Typed");
        QTest::newRow("in the first window") << 0;
        QTest::newRow("in the second window") << 1;
    }
    void keysActInTheirOwnWindow() {
        QFETCH(int, Typed);
        const QList<TMainForm*> Both{Windows->Open({TFollowTarget::TKind::Name, Path("a.log")}),
                                     Windows->Open({TFollowTarget::TKind::Name, Path("b.log")})};
        TMainForm* Target = Both.at(Typed);
        TMainForm* Other = Both.at(1 - Typed);
        const QString OtherTitle = Other->windowTitle();
        QApplication::setActiveWindow(Target);
        MainEditorOf(Target)->setFocus();
        QTest::keyClick(MainEditorOf(Target), Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(Target->windowTitle(), Title("(無題)"));
        QCOMPARE(Other->windowTitle(), OtherTitle);
        QVERIFY(Other->Session().Following());
    }

    // Three files dropped on a window: the first is followed there, the others in new windows.
    void dropOfSeveralFiles() {
        TMainForm* Window = Windows->Open();
        QMimeData Data;
        Data.setUrls({QUrl::fromLocalFile(Path("a.log")), QUrl::fromLocalFile(Path("b.log")),
                      QUrl::fromLocalFile(Path("c.log"))});
        const QPoint At =
            MainEditorOf(Window)->mapTo(Window, MainEditorOf(Window)->rect().center());
        QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Window->windowHandle(), &Enter);
        QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(Window->windowHandle(), &Drop);
        QCOMPARE(Captions(*Windows), (QStringList{Title("a.log"), Title("b.log"), Title("c.log")}));
    }
};

QTEST_MAIN(TestWindows)
#include "tst_windows.moc"
