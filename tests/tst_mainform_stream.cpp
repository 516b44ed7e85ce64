// SPDX-License-Identifier: GPL-3.0-or-later
// Following a stream through the main window: standard input ("-" on the command line) and a
// FIFO given on the command line, chosen in the open dialog or dropped. Lines arrive with
// prefixes and keywords; the end of the stream stops the session and says so; stop and resume
// read on; a stream names no document to save; sockets and devices are refused.

#include "app/CommandLine.h"
#include "gui/DialogHooks.h"
#include "mainform/MainForm.h"
#include "tail/FollowSource.h"
#include "tests/support/TailWindowFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowControls.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QListView>
#include <QMimeData>
#include <QUrl>
#include <QWindow>
#include <QtTest>
#include <optional>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using testsupport::TFifoWriter;
using testsupport::TPipeWriter;
using testsupport::TStandardInputPipe;

namespace {

const QString Following = QStringLiteral("ファイル追尾中...");
const QString Idle = QStringLiteral("アイドル中...");
const QString InputEnded = QStringLiteral("入力が終了しました");

QString LastLine(TRichEdit* Pane) {
    return Pane->Lines().value(Pane->LineCount() - 1);
}

} // namespace

class TstMainFormStream : public QObject, private TTailWindowFixture {
    Q_OBJECT

    QString Fifo;
    std::optional<TStandardInputPipe> Input;
    std::optional<TFifoWriter> FifoWriter;

    // The writer of the stream that "name" ("-" or "pipe") stands for; a FIFO's writer opens
    // it, so the window must have opened it first.
    TPipeWriter& WriterFor(const QString& Name) {
        if (Name == QLatin1String("-"))
            return *Input;
        FifoWriter.emplace(Fifo);
        return *FifoWriter;
    }
    // "-" as it is, "pipe" as the FIFO's path.
    QString PathOf(const QString& Name) const { return Name == QLatin1String("-") ? Name : Fifo; }
    void AskForKeywordsAndNumbers() {
        TTailOptions Options = Form->TailOptions();
        Options.OutCounter = true;
        Options.UseKeyword = true;
        Options.Keywords = "ERR";
        Options.KeywordFlags[0] = true;
        Form->SetTailOptions(Options);
    }

private slots:
    void init() {
        // The cases of the command line show the window themselves, after setting it.
        const QByteArray Function(QTest::currentTestFunction());
        SetUpWindow("existing line\n", Function != "commandLine" && Function != "deviceRefused");
        Fifo = Dir->filePath(QStringLiteral("pipe"));
        QCOMPARE(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
        Input.emplace();
        QVERIFY(Input->Ready());
    }
    void cleanup() {
        TearDownWindow();
        FifoWriter.reset();
        Input.reset();
    }

    // "-" on the command line is standard input, also after "--"; a FIFO, or a link to one,
    // is a stream; sockets and devices are told apart, to be refused.
    void tailSource_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<TTailSource>("source");
        QTest::newRow("-") << QStringList{"-"} << "-" << TTailSource::Stream;
        QTest::newRow("-- -") << QStringList{"--", "-"} << "-" << TTailSource::Stream;
        QTest::newRow("FIFO") << QStringList{"pipe"} << "pipe" << TTailSource::Stream;
        QTest::newRow("link to a FIFO")
            << QStringList{"pipe-link"} << "pipe-link" << TTailSource::Stream;
        QTest::newRow("a file named -") << QStringList{"./-"} << "./-" << TTailSource::File;
        QTest::newRow("file") << QStringList{"app.log"} << "app.log" << TTailSource::File;
        QTest::newRow("missing") << QStringList{"none.log"} << "none.log" << TTailSource::Missing;
        QTest::newRow("folder") << QStringList{"folder"} << "folder" << TTailSource::Other;
        QTest::newRow("socket") << QStringList{"socket"} << "socket" << TTailSource::Device;
        QTest::newRow("device") << QStringList{"/dev/null"} << "/dev/null" << TTailSource::Device;
    }
    void tailSource() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(TTailSource, source);
        QVERIFY(QDir(Dir->path()).mkdir(QStringLiteral("folder")));
        testsupport::WriteFile(Dir->filePath(QStringLiteral("-")), "a file\n");
        QVERIFY(QFile::link(Fifo, Dir->filePath(QStringLiteral("pipe-link"))));
        const int Socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        const QByteArray SocketPath = QFile::encodeName(Dir->filePath(QStringLiteral("socket")));
        QVERIFY(size_t(SocketPath.size()) < sizeof Address.sun_path);
        std::copy(SocketPath.begin(), SocketPath.end(), Address.sun_path);
        QCOMPARE(::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0);
        ::close(Socket);

        const TCommandLine CommandLine =
            ParseCommandLine(QStringList{QStringLiteral("vantrel")} + arguments, QString());
        QCOMPARE(CommandLine.Action, TCommandLine::TAction::Run);
        QCOMPARE(CommandLine.Targets.size(), 1);
        QCOMPARE(CommandLine.Targets.first().Text, file);
        const QString Path = file == QLatin1String("-") || file.startsWith(QLatin1Char('/'))
                                 ? file
                                 : QDir(Dir->path()).filePath(file);
        QCOMPARE(TailSourceOf(Path), source);
    }

    // Standard input or a FIFO named on the command line is followed as it arrives, with
    // prefixes and keyword copies; the writer closing it ends following: no worker, the start
    // command enabled, and panel 2 says that the input has ended.
    void commandLine_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("standard input") << "-" << QStringLiteral("標準入力 - Vantrel");
        QTest::newRow("FIFO") << "pipe" << QStringLiteral("pipe - Vantrel");
    }
    void commandLine() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        AskForKeywordsAndNumbers();
        Form->SetCommandLine({PathOf(name)});
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
        QVERIFY(Boxes.isEmpty());
        QCOMPARE(Form->windowTitle(), caption);
        QCOMPARE(StatusBarOf(Form)->PanelText(2), Following);
        QVERIFY(Form->TailThread());

        TPipeWriter& Writer = WriterFor(name);
        QVERIFY(Writer.Write("first\nERR second\n"));
        QTRY_COMPARE(MainEditorOf(Form)->Lines(),
                     (QStringList{"[00001] first", "[00002] ERR second"}));
        QCOMPARE(SubEditorOf(Form)->Lines(), QStringList{"[00002] ERR second"});
        QCOMPARE(MarkedText(MainEditorOf(Form)), QStringLiteral("ERR"));
        QCOMPARE(MarkedText(SubEditorOf(Form)), QStringLiteral("ERR"));

        QVERIFY(Writer.Write("no line end"));
        Writer.Close();
        QTRY_COMPARE(StatusBarOf(Form)->PanelText(2), InputEnded);
        QCOMPARE(LastLine(MainEditorOf(Form)), QStringLiteral("[00003] no line end"));
        QVERIFY(!Form->TailThread());
        QVERIFY(ControlOf<TAction>(Form, "miTailStart")->isEnabled());
        QVERIFY(!ControlOf<TAction>(Form, "miTailEnd")->isEnabled());
        QVERIFY(Boxes.isEmpty());
    }

    // Resuming after the end: standard input can give nothing more, and says so; a FIFO is
    // opened anew and its next writer followed.
    void resumeAfterTheEnd_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("standard input") << "-";
        QTest::newRow("FIFO") << "pipe";
    }
    void resumeAfterTheEnd() {
        QFETCH(QString, name);
        Form->TailFile(PathOf(name));
        TPipeWriter& Writer = WriterFor(name);
        QVERIFY(Writer.Write("only\n"));
        Writer.Close();
        QTRY_COMPARE(StatusBarOf(Form)->PanelText(2), InputEnded);

        ControlOf<TAction>(Form, "TailStartCmd")->Execute();
        if (name == QLatin1String("-")) {
            QCOMPARE(Boxes.size(), 1);
            QCOMPARE(Boxes[0].Type, platform::TMsgDlgType::Warning);
            QCOMPARE(Boxes[0].Text,
                     QStringLiteral("標準入力は終わりに達しているので、追尾を再開できません。"));
            QVERIFY(!Form->TailThread());
            QCOMPARE(StatusBarOf(Form)->PanelText(2), InputEnded);
            QCOMPARE(MainEditorOf(Form)->Lines(), QStringList{"only"});
            return;
        }
        QVERIFY(Boxes.isEmpty());
        QCOMPARE(StatusBarOf(Form)->PanelText(2), Following);
        // No writer yet: the new session waits for one instead of ending at once.
        QTRY_VERIFY(Form->TailThread() && Form->TailThread()->PollCount() >= 3);
        QCOMPARE(StatusBarOf(Form)->PanelText(2), Following);
        TFifoWriter Next(Fifo);
        QVERIFY(Next.Write("next writer\n"));
        QTRY_COMPARE(MainEditorOf(Form)->Lines(), (QStringList{"only", "next writer"}));
    }

    // A FIFO removed and made anew while following was stopped: the resume follows the new
    // one, which a writer can open, not the old one that nobody can reach any more.
    void resumeFollowsAFifoMadeAnew() {
        Form->TailFile(Fifo);
        ControlOf<TAction>(Form, "TailEndCmd")->Execute();
        QVERIFY(QFile::remove(Fifo));
        QCOMPARE(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
        ControlOf<TAction>(Form, "TailStartCmd")->Execute();
        QVERIFY(Boxes.isEmpty());
        TFifoWriter Writer(Fifo);
        QVERIFY(Writer.Ready());
        QVERIFY(Writer.Write("into the new FIFO\n"));
        QTRY_COMPARE(MainEditorOf(Form)->Lines(), QStringList{"into the new FIFO"});
    }

    // A stream stopped by the user stays open: what its writer sends meanwhile waits in the
    // pipe and is shown after the resume, numbered from 1 again like any resumed session.
    void stopAndResumeReadOn_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("standard input") << "-";
        QTest::newRow("FIFO") << "pipe";
    }
    void stopAndResumeReadOn() {
        QFETCH(QString, name);
        AskForKeywordsAndNumbers();
        Form->TailFile(PathOf(name));
        TPipeWriter& Writer = WriterFor(name);
        QVERIFY(Writer.Write("before\n"));
        QTRY_COMPARE(MainEditorOf(Form)->Lines(), QStringList{"[00001] before"});
        ControlOf<TAction>(Form, "TailEndCmd")->Execute();
        QCOMPARE(StatusBarOf(Form)->PanelText(2), Idle);
        // The FIFO still has its reader: the write neither fails nor waits.
        QVERIFY(Writer.Write("while stopped\n"));
        ControlOf<TAction>(Form, "TailStartCmd")->Execute();
        QVERIFY(Boxes.isEmpty());
        QCOMPARE(StatusBarOf(Form)->PanelText(2), Following);
        QVERIFY(Writer.Write("after\n"));
        QTRY_COMPARE(MainEditorOf(Form)->Lines(),
                     (QStringList{"[00001] before", "[00001] while stopped", "[00002] after"}));
    }

    // A FIFO chosen in the open dialog or dropped on the window is followed; opening it does
    // not wait for a writer, and the writer that comes later is shown.
    void fifoOpenedOrDropped_data() {
        QTest::addColumn<bool>("drop");
        QTest::newRow("open dialog") << false;
        QTest::newRow("drop") << true;
    }
    void fifoOpenedOrDropped() {
        QFETCH(bool, drop);
        Form->TailFile(Log);
        WaitUntilFollowing();
        if (drop) {
            QMimeData Data;
            Data.setUrls({QUrl::fromLocalFile(Fifo)});
            QWindow* Window = Form->windowHandle();
            const QPoint At = MainEditorOf(Form)->mapTo(Form, MainEditorOf(Form)->rect().center());
            QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Window, &Enter);
            QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(Window, &Drop);
        } else {
            dialoghooks::FileDialog.Set([this](TFileDialog& Dialog) {
                Dialog.FileName = Fifo;
                return true;
            });
            ControlOf<TAction>(Form, "FileOpenCmd")->Execute();
        }
        QVERIFY(Boxes.isEmpty());
        QCOMPARE(Form->windowTitle(), QStringLiteral("pipe - Vantrel"));
        QCOMPARE(StatusBarOf(Form)->PanelText(2), Following);
        TFifoWriter Writer(Fifo);
        QVERIFY(Writer.Write("from the pipe\n"));
        QTRY_COMPARE(MainEditorOf(Form)->Lines(), QStringList{"from the pipe"});
        // The log is no longer followed.
        testsupport::AppendToFile(Log, "log line\n");
        QVERIFY(Writer.Write("again\n"));
        QTRY_COMPARE(MainEditorOf(Form)->Lines(), (QStringList{"from the pipe", "again"}));
    }

    // The real open dialog lists a FIFO, which Qt hides by default among the system entries.
    void openDialogListsFifos() {
        TFileDialog Open(TFileDialog::TKind::Open);
        Open.Filter = testsupport::FileDialogOpenedBy(Form, "FileOpenCmd").Filter;
        Open.FilterIndex = 3; // all files
        Open.InitialDir = Dir->path();
        QFileDialog Dialog;
        Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
        Open.SetUp(Dialog);
        const auto* List = Dialog.findChild<QListView*>(QStringLiteral("listView"));
        QVERIFY(List);
        const auto Names = [List] {
            QStringList Result;
            const QModelIndex Root = List->rootIndex();
            for (int Row = 0; Row < List->model()->rowCount(Root); ++Row)
                Result << List->model()->index(Row, 0, Root).data().toString();
            Result.sort();
            return Result;
        };
        QTRY_COMPARE(Names(), (QStringList{"app.log", "pipe"}));
    }

    // Standard input names no file: Save asks for a name instead of writing "標準入力.txt" or
    // "-.txt" in the current folder, and the saved name then becomes the document's.
    void standardInputIsSavedUnderAChosenName() {
        Form->TailFile(QStringLiteral("-"));
        QVERIFY(Input->Write("kept\n"));
        QTRY_COMPARE(MainEditorOf(Form)->Lines(), QStringList{"kept"});
        QStringList Titles;
        const QString Chosen = Dir->filePath(QStringLiteral("saved.txt"));
        dialoghooks::FileDialog.Set([&](TFileDialog& Dialog) {
            Titles << Dialog.Title;
            Dialog.FileName = Chosen;
            Dialog.FilterIndex = 1;
            return true;
        });
        QTest::keyClick(MainEditorOf(Form), Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(Titles, QStringList{QStringLiteral("別名で保存")});
        QVERIFY(Boxes.isEmpty());
        QCOMPARE(testsupport::ReadFile(Chosen), QByteArray("kept\r\n"));
        QCOMPARE(Form->windowTitle(), QStringLiteral("saved.txt - Vantrel"));
        QVERIFY(!QFileInfo::exists(QStringLiteral("標準入力.txt")));
        QVERIFY(!QFileInfo::exists(QStringLiteral("-.txt")));
        // Standard input is still followed.
        QVERIFY(Input->Write("more\n"));
        QTRY_COMPARE(LastLine(MainEditorOf(Form)), QStringLiteral("more"));
    }

    // A device or socket is refused with a message before anything changes: the log is still
    // followed. Named on the command line, it is refused the same way.
    void deviceRefused_data() {
        QTest::addColumn<bool>("onCommandLine");
        QTest::newRow("open dialog") << false;
        QTest::newRow("command line") << true;
    }
    void deviceRefused() {
        QFETCH(bool, onCommandLine);
        const QString Device = QStringLiteral("/dev/null");
        if (onCommandLine) {
            Form->SetCommandLine({Device});
            Form->show();
            QVERIFY(QTest::qWaitForWindowExposed(Form));
        } else {
            Form->show();
            QVERIFY(QTest::qWaitForWindowExposed(Form));
            Form->TailFile(Log);
            WaitUntilFollowing();
            dialoghooks::FileDialog.Set([Device](TFileDialog& Dialog) {
                Dialog.FileName = Device;
                return true;
            });
            ControlOf<TAction>(Form, "FileOpenCmd")->Execute();
        }
        QCOMPARE(Boxes.size(), 1);
        QCOMPARE(Boxes[0].Type, platform::TMsgDlgType::Error);
        QCOMPARE(Boxes[0].Text,
                 QStringLiteral("ファイル /dev/null は開けません\nデバイスまたはソケットは追尾でき"
                                "ません。追尾できるのは通常のファイル、名前付きパイプと標準入力"
                                "です."));
        if (onCommandLine) {
            QCOMPARE(Form->windowTitle(), QStringLiteral("(無題) - Vantrel"));
            QVERIFY(!Form->TailThread());
            return;
        }
        QCOMPARE(Form->FileName(), Log);
        testsupport::AppendToFile(Log, "still here\n");
        QTRY_COMPARE(LastLine(MainEditorOf(Form)), QStringLiteral("still here"));
    }
};

QTEST_MAIN(TstMainFormStream)
#include "tst_mainform_stream.moc"
