// SPDX-License-Identifier: GPL-3.0-or-later
// The document commands on a real main window: save as text or RTF under the names the user
// gives, the save warnings and questions, failing saves, printing to PDF, new and clear.

#include "dialogs/FileDialog.h"
#include "gui/MessageBox.h"
#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "settings/SettingsFile.h"
#include "tests/support/DialogHooksGuard.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowControls.h"
#include "widgets/StatusBar.h"

#include <QComboBox>
#include <QFileDialog>
#include <QPrinter>
#include <QProcess>
#include <QtTest>
#include <cerrno>
#include <optional>

using platform::TMessageBoxRequest;
using platform::TMsgDlgBtn;
using platform::TMsgDlgType;

namespace {

// Starts an external tool, waits with no time limit for it to end, and returns only what it wrote
// to standard output, decoded as UTF-8. Standard error and the exit code are not read, so a
// missing or failing tool shows up as empty or partial text in the caller's checks.
QString RunTool(const QString& Program, const QStringList& Arguments) {
    QProcess Process;
    Process.start(Program, Arguments);
    Process.waitForFinished(-1);
    return QString::fromUtf8(Process.readAllStandardOutput());
}

// The exact text, CR LF breaks included, that save shows before it writes beside the followed
// file. saveOverFollowedFile and querySaveChanges compare the whole box text against it.
const QString SaveWarning =
    QStringLiteral("現在のファイルに上書きようとしています。続行しますか？\r\n\r\n注意:\r\n"
                   "大抵の場合、ログファイルはそのままにしておくことが望ましいです。");

} // namespace

// init gives every test a new main window, temporary folder and settings file, and cleanup
// destroys them, so no state carries from one row or test to the next. Message boxes and file
// dialogs are never shown: hooks record them in Boxes and DialogTitles and answer them from
// Answers.
class TestDocument : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void saveDialogTakesThePickedFilter_data();
    void saveDialogTakesThePickedFilter();
    void saveAs_data();
    void saveAs();
    void textBytesInCodePage_data();
    void textBytesInCodePage();
    void saveOverFollowedFile_data();
    void saveOverFollowedFile();
    void saveUntitledOpensSaveAs();
    void saveNeverOverwritesTheFollowedLog();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void failingSave();
    void querySaveChanges_data();
    void querySaveChanges();
    void dropAsksFirst_data();
    void dropAsksFirst();
    void messageDlgFocused_data();
    void messageDlgFocused();
    void printToPdf();
    void printedPagesHaveMarginsAndFooter();
    void printedPageRange();
    void printFailureReported();
    void closing_data();
    void closing();
    void newAndClearWhileTailing();

private:
    // Fills MainEditor with a few lines, one word in bold red, and marks it modified.
    void FillDocument();
    // Makes the save dialog answer with Name (in the temporary folder) and filter Filter.
    void AnswerSaveDialog(const QString& Name, int Filter);

    // Held in an optional so that init can emplace it before the hooks are set and cleanup can
    // reset it after the window is gone, which bounds it to exactly one test.
    std::optional<testsupport::TDialogHooksGuard> Hooks;
    // Owned here: created last in init and deleted first in cleanup.
    TMainForm* Form = nullptr;
    // Every file a test writes goes under this folder, the settings file included, so deleting it
    // in cleanup removes them all.
    QTemporaryDir* Dir = nullptr;
    // Each message box request in the order it was shown, with its type, text, buttons and focused
    // button, for the checks after the command returns.
    QList<TMessageBoxRequest> Boxes;
    // When the queue is empty, the hook answers Cancel.
    QList<TMsgDlgBtn> Answers; // answers for the next boxes, in order
    // The default file dialog hook records the title and reports a cancelled dialog.
    QStringList DialogTitles;  // titles of the save dialogs shown
};

// The application name, code page and settings file name are all in place before TMainForm is
// built. The caption checks later expect " - Vantrel", which comes from the name set here.
void TestDocument::init() {
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    // Reset for every test, because textBytesInCodePage switches the code page per row.
    platform::SetAnsiCodePage(platform::TCodePage::Utf8);
    Dir = new QTemporaryDir;
    SetSettingsFileName(Dir->filePath(QStringLiteral("vantrel.ini")));
    Boxes.clear();
    Answers.clear();
    DialogTitles.clear();
    // The guard is emplaced before either hook is set, so both settings fall within its lifetime.
    Hooks.emplace();
    // Records the request and pops the next queued answer. A test that queues nothing sees every
    // question answered with Cancel.
    dialoghooks::MessageDlg.Set([this](const TMessageBoxRequest& Request) {
        Boxes << Request;
        return Answers.isEmpty() ? TMsgDlgBtn::Cancel : Answers.takeFirst();
    });
    // Returning false acts as a cancelled dialog, so save as writes nothing unless a test calls
    // AnswerSaveDialog first.
    dialoghooks::FileDialog.Set([this](TFileDialog& Dialog) {
        DialogTitles << Dialog.Title;
        return false;
    });
    // Built last, so the window starts with the hooks, the settings file and the application name
    // above already set.
    Form = new TMainForm;
}

// The window is deleted before the folder holding the files it used. The hooks go only after the
// window, so it can't show a real box while it is being torn down.
void TestDocument::cleanup() {
    delete Form;
    Form = nullptr;
    delete Dir;
    Dir = nullptr;
    Hooks.reset();
    SetSettingsFileName(QString());
}

// The third line carries HTML-like markup, an RTF-like group and a non-ASCII word, so each save
// and print check can prove these come out as literal text.
void TestDocument::FillDocument() {
    TRichEdit* Pane = MainEditorOf(Form);
    Pane->AppendLine(QStringLiteral("12:00 start"));
    Pane->AppendLine(QStringLiteral("12:01 ERROR disk full"));
    Pane->AppendLine(QStringLiteral("12:02 警告 <b>not bold</b> {\\rtf1}"));
    Pane->SetSelStart(Pane->LineIndex(1) + 6);
    Pane->SetSelLength(5);
    Pane->SelAttributes().SetStyle(fsBold);
    Pane->SelAttributes().SetColor(clRed);
    // Both the pane's flag and the window's mark are set, because the tests check each of them:
    // Modified() and status panel 1.
    Pane->SetModified(true);
    Form->ShowModified(true);
}

// Replaces the default hook for the rest of the test. The new hook still records the title, fills
// in the full path and the filter index, and returns true like an accepted dialog. Filter is
// one-based, so 1 is the text filter and 2 is RTF. A second save as in the same test gets the same
// answer.
void TestDocument::AnswerSaveDialog(const QString& Name, int Filter) {
    const QString Path = Dir->filePath(Name);
    dialoghooks::FileDialog.Set([this, Path, Filter](TFileDialog& Dialog) {
        DialogTitles << Dialog.Title;
        Dialog.FileName = Path;
        Dialog.FilterIndex = Filter;
        return true;
    });
}

// Rows are zero-based positions in the dialog's type box.
void TestDocument::saveDialogTakesThePickedFilter_data() {
    QTest::addColumn<int>("Picked");
    QTest::newRow("text") << 0;
    QTest::newRow("rich text") << 1;
    QTest::newRow("all files") << 2;
}

void TestDocument::saveDialogTakesThePickedFilter() {
    // The real dialog, the filter picked in its type box as the user does: the index the save
    // command reads decides the extension and the format.
    QFETCH(int, Picked);
    TFileDialog Save(TFileDialog::TKind::Save);
    // The filter string comes from the dialog the FileSaveAsCmd command would open, so the check
    // follows whatever filters that command sets.
    Save.Filter = testsupport::FileDialogOpenedBy(Form, "FileSaveAsCmd").Filter;
    QFileDialog Dialog;
    // Only the non-native dialog builds its own child widgets, and that is what lets the type box
    // be found by the object name fileTypeCombo.
    Dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    Save.SetUp(Dialog);
    auto* Types = Dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    QVERIFY(Types);
    // One entry per data row: text, rich text, all files.
    QCOMPARE(Types->count(), 3);
    Types->setCurrentIndex(Picked);
    Dialog.selectFile(QStringLiteral("report"));
    Save.TakeChoice(Dialog);
    // The index read back is one higher than the box position. Picking position 1, rich text,
    // gives FilterIndex 2, which is the RTF filter in saveAs_data.
    QCOMPARE(Save.FilterIndex, Picked + 1);
    // TakeChoice returns the path as picked, a bare "report" with no extension yet. The save
    // command decides the extension later.
    QVERIFY(Save.FileName.endsWith(QLatin1String("/report")));
}

// Filters are 1 text, 2 RTF and 3 all files. Worked rows: "notes.log" under the text filter is
// written as notes.txt, because the .log name is replaced. "x.RTF" and "y.rtf" are written as
// lower-case .rtf files in RTF even under the text filter, so an rtf extension in the name wins
// over the filter.
void TestDocument::saveAs_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("rtf");
    QTest::newRow("no extension, text filter") << "plain" << 1 << "plain.txt" << false;
    QTest::newRow("no extension, RTF filter") << "report" << 2 << "report.rtf" << true;
    QTest::newRow("no extension, all files") << "any" << 3 << "any.txt" << false;
    QTest::newRow("log name written as txt") << "notes.log" << 1 << "notes.txt" << false;
    QTest::newRow("RTF in capitals") << "x.RTF" << 1 << "x.rtf" << true;
    QTest::newRow("rtf name, text filter") << "y.rtf" << 1 << "y.rtf" << true;
}

// The default answers stay in force: no message box is expected, so a question here would be
// answered Cancel and the entry list check would fail.
void TestDocument::saveAs() {
    QFETCH(QString, chosen);
    QFETCH(int, filter);
    QFETCH(QString, written);
    QFETCH(bool, rtf);
    FillDocument();
    AnswerSaveDialog(chosen, filter);
    Form->FileSaveAs(Form);

    QCOMPARE(DialogTitles, QStringList{QStringLiteral("別名で保存")});
    QVERIFY(Boxes.isEmpty());
    // A list holding only the expected name proves nothing else was written, for example no file
    // under the chosen name when it differs from the written one.
    QCOMPARE(QDir(Dir->path()).entryList(QDir::Files), QStringList{written});
    // The document takes the name of the file written, so the caption says where it went.
    QCOMPARE(Form->FileName(), Dir->filePath(written));
    QCOMPARE(Form->windowTitle(), written + QStringLiteral(" - Vantrel"));
    QVERIFY(!MainEditorOf(Form)->Modified());
    // Panel 1 holds the modified mark, which is empty once the save succeeds.
    QCOMPARE(StatusBarOf(Form)->PanelText(1), QString());

    const QString Path = Dir->filePath(written);
    // unrtf, an external tool, turns the file into HTML. ERROR has to come out bold and red, and
    // the markup and "{\rtf1}" have to come out as escaped text, so the document's braces and
    // backslash did not become RTF groups or control words.
    if (rtf) {
        QVERIFY(testsupport::ReadFile(Path).startsWith("{\\rtf1"));
        const QString Html = RunTool(QStringLiteral("unrtf"), {QStringLiteral("--html"), Path});
        QVERIFY2(Html.contains(QStringLiteral("<b><font color=\"#ff0000\">ERROR</font></b>")),
                 qPrintable(Html));
        QVERIFY2(Html.contains(QStringLiteral("&lt;b&gt;not bold&lt;/b&gt; {\\rtf1}")),
                 qPrintable(Html));
    } else {
        // Plain text with no formatting: each line ends in CR LF and the non-ASCII word is in
        // UTF-8, the code page set in init.
        QCOMPARE(testsupport::ReadFile(Path),
                 QByteArray("12:00 start\r\n12:01 ERROR disk full\r\n"
                            "12:02 警告 <b>not bold</b> {\\rtf1}\r\n"));
    }
}

// Both code page rows save the same text. The expected bytes differ only in how the one non-ASCII
// character is encoded, and the empty line survives as a bare CR LF.
void TestDocument::textBytesInCodePage_data() {
    QTest::addColumn<int>("codePage");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");
    // The last line has no line break of its own; it gets CR LF like the others.
    QTest::newRow("UTF-8") << int(platform::TCodePage::Utf8) << QStringLiteral("a\nあ\n\nlast")
                           << QByteArray("a\r\n\xe3\x81\x82\r\n\r\nlast\r\n");
    QTest::newRow("CP932") << int(platform::TCodePage::Cp932) << QStringLiteral("a\nあ\n\nlast")
                           << QByteArray("a\r\n\x82\xa0\r\n\r\nlast\r\n");
    // A no-break space is saved as itself, not as a blank.
    QTest::newRow("no-break space")
        << int(platform::TCodePage::Utf8) << QStringLiteral("1\u00a0000 yen")
        << QByteArray("1\xc2\xa0"
                      "000 yen\r\n");
}

// SaveDocument is given the .log name and writes doc.txt, with no dialog or question in between.
// The code page set here lasts only until the next init.
void TestDocument::textBytesInCodePage() {
    QFETCH(int, codePage);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    platform::SetAnsiCodePage(static_cast<platform::TCodePage>(codePage));
    MainEditorOf(Form)->setPlainText(text);
    Form->SaveDocument(Dir->filePath(QStringLiteral("doc.log")));
    QCOMPARE(testsupport::ReadFile(Dir->filePath(QStringLiteral("doc.txt"))), expected);
}

// The Cancel row names Enter because Cancel is the focused button in this box, as checked below.
void TestDocument::saveOverFollowedFile_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("saveAsOpened");
    QTest::newRow("yes writes app.txt") << int(TMsgDlgBtn::Yes) << true << false;
    QTest::newRow("no opens save as") << int(TMsgDlgBtn::No) << false << true;
    QTest::newRow("cancel (Enter) saves nothing") << int(TMsgDlgBtn::Cancel) << false << false;
}

// The document follows an existing app.log, so save targets app.txt beside it and warns first. Yes
// writes app.txt. No opens save as, whose default hook cancels, so nothing is written. Cancel does
// neither.
void TestDocument::saveOverFollowedFile() {
    QFETCH(int, answer);
    QFETCH(bool, written);
    QFETCH(bool, saveAsOpened);
    const QString Log = Dir->filePath(QStringLiteral("app.log"));
    testsupport::WriteFile(Log, "original\n");
    Form->SetFileName(Log);
    FillDocument();
    Answers << static_cast<TMsgDlgBtn>(answer);
    Form->FileSave(Form);

    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes[0].Type, TMsgDlgType::Warning);
    QCOMPARE(Boxes[0].Text, SaveWarning);
    QCOMPARE(Boxes[0].Buttons,
             (platform::TMsgDlgButtons{TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel}));
    QCOMPARE(Boxes[0].Focus, TMsgDlgBtn::Cancel);
    // In every row the followed log keeps its bytes.
    QCOMPARE(testsupport::ReadFile(Log), QByteArray("original\n"));
    QCOMPARE(QFileInfo::exists(Dir->filePath(QStringLiteral("app.txt"))), written);
    QCOMPARE(DialogTitles.size(), saveAsOpened ? 1 : 0);
    // Even after app.txt is written, the document keeps the log's name, unlike save as, where the
    // name follows the file written. Only the modified flag and mark are cleared.
    QCOMPARE(MainEditorOf(Form)->Modified(), !written);
    QCOMPARE(StatusBarOf(Form)->PanelText(1), written ? QString() : QStringLiteral("変更"));
    QCOMPARE(Form->FileName(), Log);
}

void TestDocument::saveNeverOverwritesTheFollowedLog() {
    // Save writes the document as the name with ".txt"; when that is the followed file itself,
    // Ctrl+S asks for a new name instead of offering to replace the log.
    const QString Log = Dir->filePath(QStringLiteral("app.txt"));
    testsupport::WriteFile(Log, "log line\n");
    Form->show();
    QVERIFY(QTest::qWaitForWindowActive(Form));
    // Following and then stopping makes app.txt the followed file without a worker still reading
    // it while the keys are sent.
    Form->TailFile(Log);
    Form->StopTail();
    FillDocument();
    // A Yes is queued so that any question shown would be accepted. The empty Boxes check then
    // proves none was asked.
    Answers << TMsgDlgBtn::Yes;
    MainEditorOf(Form)->setFocus();
    // The window was shown and waited on until active, so the shortcut sent to the focused pane
    // reaches the save command.
    QTest::keyClick(MainEditorOf(Form), Qt::Key_S, Qt::ControlModifier);

    QVERIFY(Boxes.isEmpty());
    QCOMPARE(DialogTitles, QStringList{QStringLiteral("別名で保存")});
    QCOMPARE(testsupport::ReadFile(Log), QByteArray("log line\n"));
    // Still modified, because the save as dialog it opened was cancelled by the default hook.
    QVERIFY(MainEditorOf(Form)->Modified());
}

// With no name set, save goes straight to save as without a warning. After the cancelled dialog
// the name stays the untitled placeholder.
void TestDocument::saveUntitledOpensSaveAs() {
    FillDocument();
    Form->FileSave(Form);
    QVERIFY(Boxes.isEmpty());
    QCOMPARE(DialogTitles, QStringList{QStringLiteral("別名で保存")});
    QCOMPARE(Form->FileName(), QStringLiteral("(無題)"));
    QVERIFY(MainEditorOf(Form)->Modified());
}

// The question concerns the name that would be written, not the one chosen. "b" under the text
// filter becomes b.txt, and "c.log" becomes c.txt, so both rows meet the existing file.
void TestDocument::overwriteQuestion_data() {
    QTest::addColumn<QString>("existing");
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("replaced");
    QTest::newRow("chosen name, no") << "a.txt"
                                     << "a.txt" << int(TMsgDlgBtn::No) << false;
    QTest::newRow("chosen name, cancel") << "a.txt"
                                         << "a.txt" << int(TMsgDlgBtn::Cancel) << false;
    QTest::newRow("chosen name, yes") << "a.txt"
                                      << "a.txt" << int(TMsgDlgBtn::Yes) << true;
    QTest::newRow("name written differs, no") << "b.txt"
                                              << "b" << int(TMsgDlgBtn::No) << false;
    QTest::newRow("name written differs, yes") << "c.txt"
                                               << "c.log" << int(TMsgDlgBtn::Yes) << true;
}

// Only Yes replaces "keep me". No and Cancel both leave the file and the modified flag as they
// were.
void TestDocument::overwriteQuestion() {
    QFETCH(QString, existing);
    QFETCH(QString, chosen);
    QFETCH(int, answer);
    QFETCH(bool, replaced);
    const QString Path = Dir->filePath(existing);
    testsupport::WriteFile(Path, "keep me");
    FillDocument();
    AnswerSaveDialog(chosen, 1);
    Answers << static_cast<TMsgDlgBtn>(answer);
    Form->FileSaveAs(Form);

    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes[0].Type, TMsgDlgType::Confirmation);
    // The text names the full path of the existing file, which is the written path, not the chosen
    // one.
    QCOMPARE(Boxes[0].Text, QStringLiteral("%1 に上書きしてよろしいですか？").arg(Path));
    QCOMPARE(Boxes[0].Focus, TMsgDlgBtn::Yes);
    QCOMPARE(testsupport::ReadFile(Path) != "keep me", replaced);
    QCOMPARE(MainEditorOf(Form)->Modified(), !replaced);
}

void TestDocument::failingSave() {
    // A path under a regular file cannot be created, whoever runs the test.
    testsupport::WriteFile(Dir->filePath(QStringLiteral("plain")), "x");
    const QString Log = Dir->filePath(QStringLiteral("plain/logs/app.log"));
    Form->SetFileName(Log);
    FillDocument();
    // The first answer accepts the warning about saving beside the followed file, and the second
    // dismisses the failure box.
    Answers << TMsgDlgBtn::Yes << TMsgDlgBtn::OK;
    Form->FileSave(Form);
    // Box 0 is the save warning and box 1 is the failure. The target is plain/logs/app.txt, and
    // since "plain" is a regular file, creating it fails with ENOTDIR, whose system text
    // qt_error_string supplies.
    QCOMPARE(Boxes.size(), 2);
    QCOMPARE(Boxes[1].Type, TMsgDlgType::Warning);
    // The second line says which file could not be made, and why.
    const QString Written = Dir->filePath(QStringLiteral("plain/logs/app.txt"));
    QCOMPARE(Boxes[1].Text,
             QStringLiteral("ファイル保存に失敗しました。\r\nファイル %1 を作成できません: %2")
                 .arg(Written, qt_error_string(ENOTDIR)));
    QCOMPARE(Boxes[1].Buttons, platform::TMsgDlgButtons{TMsgDlgBtn::OK});
    QVERIFY(MainEditorOf(Form)->Modified());
    QCOMPARE(StatusBarOf(Form)->PanelText(1), QStringLiteral("変更"));
    QCOMPARE(Form->FileName(), Log);

    // From its own command, save as lets the failure reach the general error handler, with
    // the name it could not create; name and mark stay.
    AnswerSaveDialog(QStringLiteral("plain/report"), 2);
    try {
        Form->FileSaveAs(Form);
        // Reached only when FileSaveAs returns normally.
        QFAIL("the failing save as raised nothing");
    } catch (const Exception& Failure) {
        QVERIFY2(Failure.Message().contains(QStringLiteral("を作成できません")),
                 qPrintable(Failure.Message()));
        QVERIFY(Failure.Message().contains(QStringLiteral("report.rtf")));
    }
    QCOMPARE(Form->FileName(), Log);
    QVERIFY(MainEditorOf(Form)->Modified());
}

// In the last row, Yes leads into save, which shows the save warning as a second box. Cancelling
// that still lets the caller go on.
void TestDocument::querySaveChanges_data() {
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("goesOn");
    QTest::addColumn<int>("boxes");
    QTest::newRow("not modified: no question") << false << QList<int>{} << true << 0;
    QTest::newRow("cancel stops the caller")
        << true << QList<int>{int(TMsgDlgBtn::Cancel)} << false << 1;
    QTest::newRow("no goes on without saving")
        << true << QList<int>{int(TMsgDlgBtn::No)} << true << 1;
    QTest::newRow("yes saves first, goes on even when that save is cancelled")
        << true << QList<int>{int(TMsgDlgBtn::Yes), int(TMsgDlgBtn::Cancel)} << true << 2;
}

// Whatever is answered, app.txt never appears: No doesn't save, and in the Yes row the inner save
// is cancelled.
void TestDocument::querySaveChanges() {
    QFETCH(bool, modified);
    QFETCH(QList<int>, answers);
    QFETCH(bool, goesOn);
    QFETCH(int, boxes);
    const QString Log = Dir->filePath(QStringLiteral("app.log"));
    Form->SetFileName(Log);
    MainEditorOf(Form)->AppendLine(QStringLiteral("line"));
    MainEditorOf(Form)->SetModified(modified);
    // The answers are stored as ints in the data table and converted back to buttons here.
    for (int A : answers)
        Answers << static_cast<TMsgDlgBtn>(A);
    QCOMPARE(Form->QuerySaveChanges(), goesOn);
    QCOMPARE(Boxes.size(), boxes);
    if (boxes > 0) {
        QCOMPARE(Boxes[0].Type, TMsgDlgType::Confirmation);
        // The question names the document's file and focuses Yes.
        QCOMPARE(Boxes[0].Text, Log + QStringLiteral(" は変更されています。保存しますか？"));
        QCOMPARE(Boxes[0].Focus, TMsgDlgBtn::Yes);
    }
    if (boxes > 1)
        QCOMPARE(Boxes[1].Text, SaveWarning);
    QVERIFY(!QFileInfo::exists(Dir->filePath(QStringLiteral("app.txt"))));
}

void TestDocument::dropAsksFirst_data() {
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<bool>("opened");
    QTest::newRow("cancel keeps everything") << QList<int>{int(TMsgDlgBtn::Cancel)} << false;
    QTest::newRow("no discards and opens") << QList<int>{int(TMsgDlgBtn::No)} << true;
    QTest::newRow("yes, save cancelled, opens anyway")
        << QList<int>{int(TMsgDlgBtn::Yes), int(TMsgDlgBtn::Cancel)} << true;
}

// The dropped file is empty, so once it is opened the pane is empty. If the drop is refused, the
// name and text stay. Boxes.value(0) yields a default request when no box was shown, so that case
// fails the comparison instead of indexing out of range.
void TestDocument::dropAsksFirst() {
    QFETCH(QList<int>, answers);
    QFETCH(bool, opened);
    const QString Old = Dir->filePath(QStringLiteral("old.log"));
    const QString Dropped = Dir->filePath(QStringLiteral("dropped.log"));
    testsupport::WriteFile(Dropped, "");
    Form->SetFileName(Old);
    FillDocument();
    for (int A : answers)
        Answers << static_cast<TMsgDlgBtn>(A);
    Form->DropFiles({Dropped});
    QCOMPARE(Boxes.value(0).Text, Old + QStringLiteral(" は変更されています。保存しますか？"));
    QCOMPARE(Form->FileName(), opened ? Dropped : Old);
    QCOMPARE(MainEditorOf(Form)->TextLength() == 0, opened);
    // Ends any following the drop started, before cleanup deletes the window.
    Form->StopTail();
}

// A focus button outside Yes, No and Cancel is shown as Cancel, so the box never focuses a button
// it lacks.
void TestDocument::messageDlgFocused_data() {
    QTest::addColumn<int>("focus");
    QTest::addColumn<int>("shown");
    QTest::newRow("no") << int(TMsgDlgBtn::No) << int(TMsgDlgBtn::No);
    QTest::newRow("cancel") << int(TMsgDlgBtn::Cancel) << int(TMsgDlgBtn::Cancel);
    QTest::newRow("yes to all") << int(TMsgDlgBtn::YesToAll) << int(TMsgDlgBtn::Cancel);
    QTest::newRow("no to all") << int(TMsgDlgBtn::NoToAll) << int(TMsgDlgBtn::Cancel);
}

void TestDocument::messageDlgFocused() {
    QFETCH(int, focus);
    QFETCH(int, shown);
    Answers << TMsgDlgBtn::No;
    // The queued No comes back unchanged whatever button is focused.
    const TMsgDlgBtn Answer = Form->MessageDlgFocused(
        QStringLiteral("text"), TMsgDlgType::Warning,
        {TMsgDlgBtn::Yes, TMsgDlgBtn::No, TMsgDlgBtn::Cancel}, static_cast<TMsgDlgBtn>(focus));
    QCOMPARE(Answer, TMsgDlgBtn::No);
    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes[0].Focus, static_cast<TMsgDlgBtn>(shown));
    QCOMPARE(Boxes[0].Text, QStringLiteral("text"));
}

// The first hook returns false, a cancelled print dialog, and no PDF may appear. The second asks
// for PDF output of the selection only, while three characters are selected. The whole upper pane
// is printed anyway, and none of the lower pane's text. pdftotext and pdfinfo are external tools.
void TestDocument::printToPdf() {
    const QString Pdf = Dir->filePath(QStringLiteral("out.pdf"));
    Form->SetFileName(Dir->filePath(QStringLiteral("app.log")));
    FillDocument();
    SubEditorOf(Form)->AppendLine(QStringLiteral("only in the lower pane"));
    MainEditorOf(Form)->SetSelStart(0);
    MainEditorOf(Form)->SetSelLength(3);

    // Cancelled: nothing is printed.
    dialoghooks::PrintDialog.Set([](QPrinter&) { return false; });
    Form->FilePrint(Form);
    QVERIFY(!QFileInfo::exists(Pdf));

    dialoghooks::PrintDialog.Set([Pdf](QPrinter& Printer) {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Pdf);
        Printer.setPrintRange(QPrinter::Selection);
        return true;
    });
    Form->FilePrint(Form);
    const QString Text = RunTool(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
    // The whole pane, not the selection, and never the lower pane.
    QVERIFY2(Text.contains(QStringLiteral("12:00 start")), qPrintable(Text));
    QVERIFY2(Text.contains(QStringLiteral("12:01 ERROR disk full")), qPrintable(Text));
    QVERIFY2(Text.contains(QStringLiteral("<b>not bold</b>")), qPrintable(Text));
    QVERIFY(!Text.contains(QStringLiteral("lower pane")));
    // Printed at the pane's size (its 15-pixel font is about 11 points), not shrunk to the
    // printer's resolution.
    const QString Layout =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Pdf, QStringLiteral("-")});
    // Finds the bounding box of the word "start" in pdftotext's bbox output. The first capture is
    // yMin and the second yMax.
    const QRegularExpressionMatch Word =
        QRegularExpression(QStringLiteral("yMin=\"([0-9.]+)\" xMax=\"[0-9.]+\" "
                                          "yMax=\"([0-9.]+)\">start<"))
            .match(Layout);
    QVERIFY2(Word.hasMatch(), qPrintable(Layout));
    // For example, yMin 100.0 and yMax 112.5 give a height of 12.5 points, inside the range that
    // is accepted.
    const double Height = Word.captured(2).toDouble() - Word.captured(1).toDouble();
    QVERIFY2(Height > 7 && Height < 20, qPrintable(QString::number(Height)));
    const QString Info = RunTool(QStringLiteral("pdfinfo"), {Pdf});
    // The document's file name appears somewhere in pdfinfo's output.
    QVERIFY2(Info.contains(Form->FileName()), qPrintable(Info));
}

void TestDocument::printedPagesHaveMarginsAndFooter() {
    const QString Pdf = Dir->filePath(QStringLiteral("pages.pdf"));
    Form->SetFileName(Dir->filePath(QStringLiteral("app.log")));
    TRichEdit* Pane = MainEditorOf(Form);
    // Every tenth line is longer than a page is wide: it wraps inside the margins, and some
    // of them meet a page break.
    for (int I = 1; I <= 150; ++I) {
        Pane->AppendLine(QStringLiteral("line %1 of the log").arg(I, 3, 10, QLatin1Char('0')));
        if (I % 10 == 0)
            Pane->AppendLine(QStringLiteral("long ").repeated(60) + QStringLiteral("end"));
        // One line that wraps to more than a page.
        if (I == 75)
            Pane->AppendLine(QStringLiteral("tall ").repeated(1500));
    }
    dialoghooks::PrintDialog.Set([Pdf](QPrinter& Printer) {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Pdf);
        return true;
    });
    Form->FilePrint(Form);

    // pdfinfo reports the page count on its own "Pages:" line.
    const QRegularExpressionMatch PageCount =
        QRegularExpression(QStringLiteral("\\nPages: +([0-9]+)\\n"))
            .match(RunTool(QStringLiteral("pdfinfo"), {Pdf}));
    QVERIFY(PageCount.hasMatch());
    const int Pages = PageCount.captured(1).toInt();
    QVERIFY2(Pages >= 5, qPrintable(QString::number(Pages)));

    // No word, footer included, starts or ends within 15 mm of an edge of its page.
    const double Margin = 15 / 25.4 * 72; // in points, the unit of the coordinates
    const QString Layout =
        RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), Pdf, QStringLiteral("-")});
    const QRegularExpression PageTag(
        QStringLiteral("<page width=\"([0-9.]+)\" height=\"([0-9.]+)\">"));
    const QRegularExpression WordTag(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    // Splitting on the closing tag leaves one chunk per page plus a trailing chunk with no page
    // tag, which the check below skips.
    const QStringList PageTexts = Layout.split(QStringLiteral("</page>"));
    int PagesSeen = 0;
    for (const QString& PageText : PageTexts) {
        const QRegularExpressionMatch Size = PageTag.match(PageText);
        if (!Size.hasMatch())
            continue;
        ++PagesSeen;
        const double Width = Size.captured(1).toDouble();
        const double Height = Size.captured(2).toDouble();
        int Words = 0;
        // Every word box must lie within the margin on all four sides. Where gives the word, its
        // page and the raw tag for the failure message.
        for (const QRegularExpressionMatch& Word : WordTag.globalMatch(PageText)) {
            ++Words;
            const QString Where = Word.captured(5) + QStringLiteral(" on page ") +
                                  QString::number(PagesSeen) + QStringLiteral(": ") +
                                  Word.captured(0);
            QVERIFY2(Word.captured(1).toDouble() >= Margin, qPrintable(Where));
            QVERIFY2(Word.captured(2).toDouble() >= Margin, qPrintable(Where));
            QVERIFY2(Word.captured(3).toDouble() <= Width - Margin, qPrintable(Where));
            QVERIFY2(Word.captured(4).toDouble() <= Height - Margin, qPrintable(Where));
        }
        QVERIFY(Words > 3);
    }
    // Equal counts mean the margin check covered every page the PDF has.
    QCOMPARE(PagesSeen, Pages);

    // Every page ends with the footer: the file name and "page / pages".
    for (int Page = 1; Page <= Pages; ++Page) {
        const QString Number = QString::number(Page);
        const QStringList Lines = RunTool(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-layout"), QStringLiteral("-f"), Number,
                                           QStringLiteral("-l"), Number, Pdf, QStringLiteral("-")})
                                      .split(QLatin1Char('\n'));
        QString Last;
        for (const QString& Line : Lines)
            if (!Line.trimmed().isEmpty() && !Line.trimmed().startsWith(QChar(0x0C)))
                Last = Line.simplified();
        // The footer carries only the file name, not its folder, so page 3 of 7 reads "app.log 3 /
        // 7".
        QCOMPARE(Last, QStringLiteral("app.log %1 / %2").arg(Page).arg(Pages));
    }

    // Each line of the pane is printed once, in order: none lost or repeated at a page break.
    const QString Text = RunTool(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
    QStringList Numbers;
    for (const QRegularExpressionMatch& Line :
         QRegularExpression(QStringLiteral("line ([0-9]{3}) of the log")).globalMatch(Text))
        Numbers << Line.captured(1);
    QStringList Expected;
    for (int I = 1; I <= 150; ++I)
        Expected << QStringLiteral("%1").arg(I, 3, 10, QLatin1Char('0'));
    QCOMPARE(Numbers, Expected);
    QCOMPARE(Text.count(QStringLiteral("long")), 15 * 60);
    QCOMPARE(Text.count(QStringLiteral("end")), 15);
    QCOMPARE(Text.count(QStringLiteral("tall")), 1500);
}

// 200 short lines give enough pages for a range of 2 to 3.
void TestDocument::printedPageRange() {
    // Pages 2 to 3 chosen in the print dialog, last page first, two copies not collated.
    const QString Pdf = Dir->filePath(QStringLiteral("range.pdf"));
    Form->SetFileName(Dir->filePath(QStringLiteral("app.log")));
    for (int I = 1; I <= 200; ++I)
        MainEditorOf(Form)->AppendLine(QStringLiteral("line %1").arg(I));
    dialoghooks::PrintDialog.Set([Pdf](QPrinter& Printer) {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Pdf);
        Printer.setPrintRange(QPrinter::PageRange);
        Printer.setFromTo(2, 3);
        Printer.setPageOrder(QPrinter::LastPageFirst);
        Printer.setCopyCount(2);
        Printer.setCollateCopies(false);
        return true;
    });
    Form->FilePrint(Form);
    QStringList Footers;
    QString Pages;
    const QString Text = RunTool(QStringLiteral("pdftotext"), {Pdf, QStringLiteral("-")});
    // Captures each footer's page number and the total, in the order pdftotext reads them.
    for (const QRegularExpressionMatch& Footer :
         QRegularExpression(QStringLiteral("app\\.log\\s+([0-9]+) / ([0-9]+)")).globalMatch(Text)) {
        Footers << Footer.captured(1);
        Pages = Footer.captured(2);
    }
    // Last page first with uncollated copies prints page 3 twice and then page 2 twice.
    QCOMPARE(Footers, QStringList({"3", "3", "2", "2"}));
    QVERIFY2(Pages.toInt() > 3, qPrintable(Pages)); // numbered among all pages of the document
}

// The failure surfaces as an Exception whose message is the document's file name followed by a
// fixed text.
void TestDocument::printFailureReported() {
    // A PDF under a regular file cannot be created: the print is not taken for done.
    testsupport::WriteFile(Dir->filePath(QStringLiteral("plain")), "x");
    const QString Pdf = Dir->filePath(QStringLiteral("plain/out.pdf"));
    Form->SetFileName(Dir->filePath(QStringLiteral("app.log")));
    FillDocument();
    dialoghooks::PrintDialog.Set([Pdf](QPrinter& Printer) {
        Printer.setOutputFormat(QPrinter::PdfFormat);
        Printer.setOutputFileName(Pdf);
        return true;
    });
    try {
        Form->FilePrint(Form);
        // Reached only when FilePrint returns normally.
        QFAIL("the failed print raised nothing");
    } catch (const Exception& Failure) {
        QCOMPARE(Failure.Message(), Form->FileName() + QStringLiteral(" を印刷できません"));
    }
}

void TestDocument::closing_data() {
    QTest::addColumn<bool>("writable");
    QTest::newRow("settings written") << true;
    QTest::newRow("settings cannot be written") << false;
}

// Only the settings file's location differs between rows. The window closes in both cases, and the
// file exists only where it could be written.
void TestDocument::closing() {
    QFETCH(bool, writable);
    // A settings file under a regular file cannot be created, whoever runs the test.
    testsupport::WriteFile(Dir->filePath(QStringLiteral("plain")), "x");
    const QString Ini = Dir->filePath(writable ? QStringLiteral("vantrel.ini")
                                               : QStringLiteral("plain/vantrel.ini"));
    SetSettingsFileName(Ini);
    Form->show();
    FillDocument();
    // The OK is taken only in the failing row, by the box that reports the failure.
    Answers << TMsgDlgBtn::OK;
    // No save question for the modified document; the window closes in both cases.
    QVERIFY(Form->close());
    QVERIFY(!Form->isVisible());
    QCOMPARE(QFileInfo::exists(Ini), writable);
    if (writable) {
        QVERIFY(Boxes.isEmpty());
        // A written settings file holds a [Tail] section.
        QVERIFY(testsupport::ReadFile(Ini).contains("[Tail]"));
    } else {
        // The failure is shown with its text.
        QCOMPARE(Boxes.size(), 1);
        QCOMPARE(Boxes[0].Type, TMsgDlgType::Warning);
        QVERIFY2(Boxes[0].Text.contains(QStringLiteral("に書き込めません")),
                 qPrintable(Boxes[0].Text));
    }
}

// The window's tail options are replaced by a copy with CheckFileSize on and a SleepTime of 20.
void TestDocument::newAndClearWhileTailing() {
    const QString Log = Dir->filePath(QStringLiteral("app.log"));
    testsupport::WriteFile(Log, "");
    TTailOptions Options = Form->TailOptions();
    Options.CheckFileSize = true;
    Options.SleepTime = 20;
    Form->SetTailOptions(Options);
    Form->show();
    Form->TailFile(Log);
    // Lines count as new once the worker has taken its starting position.
    QVERIFY(Form->TailThread());
    // QTRY_VERIFY retries until the worker reports at least one poll or the default timeout
    // passes.
    QTRY_VERIFY(Form->TailThread()->PollCount() > 0);
    testsupport::AppendToFile(Log, "first\n");
    // The timeout is in milliseconds: up to 20 seconds for the worker to deliver the line.
    QTRY_COMPARE_WITH_TIMEOUT(MainEditorOf(Form)->Lines(), QStringList{"first"}, 20000);

    // Clearing keeps the worker: lines written afterwards appear in the emptied pane.
    SubEditorOf(Form)->AppendLine(QStringLiteral("sub"));
    // Clear empties both panes and drops the modified flag, but keeps the file name and the
    // worker.
    Form->EditClearCmdExecute(Form);
    QCOMPARE(MainEditorOf(Form)->TextLength(), 0);
    QCOMPARE(SubEditorOf(Form)->TextLength(), 0);
    QVERIFY(!MainEditorOf(Form)->Modified());
    QCOMPARE(Form->FileName(), Log);
    testsupport::AppendToFile(Log, "second\n");
    QTRY_COMPARE_WITH_TIMEOUT(MainEditorOf(Form)->Lines(), QStringList{"second"}, 20000);

    // New stops the worker without a question and empties everything.
    QVERIFY(MainEditorOf(Form)->Modified());
    Form->FileNew(Form);
    QVERIFY(Boxes.isEmpty());
    QCOMPARE(MainEditorOf(Form)->TextLength(), 0);
    QCOMPARE(Form->windowTitle(), QStringLiteral("(無題) - Vantrel"));
    QCOMPARE(StatusBarOf(Form)->PanelText(1), QString());
    // Panel 2 shows the idle text once the worker is gone.
    QCOMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("アイドル中..."));
    QVERIFY(!Form->TailThread());
    testsupport::AppendToFile(Log, "third\n");
    // The worker is gone, so the line can never arrive; the events it would need are run.
    QCoreApplication::processEvents();
    QCOMPARE(MainEditorOf(Form)->TextLength(), 0);
}

// QTEST_MAIN builds its own application object, unlike tst_desktop, which makes the program's
// TApplication.
QTEST_MAIN(TestDocument)
#include "tst_document.moc"
