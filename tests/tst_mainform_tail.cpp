// SPDX-License-Identifier: GPL-3.0-or-later
// Tail sessions driven through the main window with a real file and a real worker: lines
// arriving with their prefixes, keyword spans in both panes, stop and resume, the start
// command without a file, a file that cannot be opened, and a worker that ends by itself.

#include "gui/DialogHooks.h"
#include "gui/MessageBox.h"
#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "settings/SettingsFile.h"
#include "tests/support/TailWindowFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowControls.h"
#include "widgets/StatusBar.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScrollBar>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QWindow>
#include <QtTest>
#include <cerrno>
#include <sys/stat.h>

using platform::TMessageBoxRequest;
using platform::TMsgDlgBtn;

// Drives a shown main window through whole tail sessions on a log in a temporary folder, checking
// what the worker thread puts into the upper and lower panes, the status bar panels, the caption
// and the enabled state of the start and end actions. init builds a fresh window before each slot
// and cleanup tears it down, so no session carries over. Most slots set options through
// TailOptions and SetTailOptions before TailFile, wait with WaitUntilFollowing, then append to the
// log and poll with QTRY_ macros, because lines arrive from another thread. Requested message
// boxes are checked through the fixture's Boxes list.
class TstMainFormTail : public QObject, private TTailWindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void linesArriveWithPrefixes();
    void emptyLinesShown_data();
    void emptyLinesShown();
    void keywordSpanMarkedInBothPanes_data();
    void keywordSpanMarkedInBothPanes();
    void lowerPaneKeepsTheMarkAndWholeLines();
    void batchMarksEveryKeywordInBothPanes();
    void closingWithABacklogDoesNotWait();
    void lineThatLooksLikeMarkupShownVerbatim();
    void stopAndResume();
    void resumeKeepsAllOutput();
    void resumeFollowsTheLogAfterSaveAs();
    void startCommandWithoutFile();
    void fileThatCannotBeOpened();
    void workerEndingByItselfStopsTheSession();
    void dropOpensOnlyTheFirstFile();
    void dropAnywhereOnTheWindow_data();
    void dropAnywhereOnTheWindow();
    void workerPriority_data();
    void workerPriority();
    void commandLine_data();
    void commandLine();
    void dropAsksBeforeReplacingModifiedText_data();
    void dropAsksBeforeReplacingModifiedText();
};

namespace {
// value() returns an empty string when the index is out of range, so a pane with no lines, where
// the index is -1, gives an empty string.
QString LastLine(TRichEdit* Pane) {
    return Pane->Lines().value(Pane->LineCount() - 1);
}

// Drags Data from another program onto the middle of Target and drops it there: the events a
// drag brings to the window, dispatched by Qt to the control under the pointer.
void DropOn(QWidget* Target, const QMimeData& Data) {
    // The events go to the top-level QWindow, not to the widget, so Qt's own drag dispatch picks
    // the control under the point; for that reason the point is mapped into the window's
    // coordinates.
    QWindow* Window = Target->window()->windowHandle();
    const QPoint At = Target->mapTo(Target->window(), Target->rect().center());
    // Enter, move and drop are sent in the order a real drag brings them; as
    // dropOpensOnlyTheFirstFile notes, a drop with no drag around it is not passed on by Qt.
    QDragEnterEvent Enter(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window, &Enter);
    QDragMoveEvent Move(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window, &Move);
    QDropEvent Drop(At, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Window, &Drop);
}
} // namespace

// The fixture's log starts with one line, which the tests expect a session to skip unless
// AllOutput is set.
void TstMainFormTail::init() {
    // The command-line cases show the window themselves, after setting the arguments.
    SetUpWindow("existing line\n",
                !QByteArray(QTest::currentTestFunction()).startsWith("commandLine"));
}

// QtTest runs this after every slot, failed ones included, so a session left running by a failing
// check ends before the next slot starts.
void TstMainFormTail::cleanup() {
    TearDownWindow();
}

// With counter and date-time prefixes on, each appended line is expected to read "[0000n]
// yyyy/mm/dd hh:mm:ss.zzz > text"; the CRLF and LF endings both end a line and neither shows in
// the text.
void TstMainFormTail::linesArriveWithPrefixes() {
    TTailOptions Options = Form->TailOptions();
    Options.OutCounter = true;
    Options.OutDateTime = true;
    Form->SetTailOptions(Options);
    Form->TailFile(Log);
    // Appending only after this wait makes the two lines new to the session, not part of what it
    // skips when it starts.
    WaitUntilFollowing();
    QCOMPARE(Form->windowTitle(), QStringLiteral("app.log - Vantrel"));
    QCOMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("ファイル追尾中..."));
    QVERIFY(!ControlOf<TAction>(Form, "miTailStart")->isEnabled());
    QVERIFY(ControlOf<TAction>(Form, "miTailEnd")->isEnabled());

    testsupport::AppendToFile(Log, "alpha\r\nbeta\n");
    // QTRY_COMPARE keeps the event loop running and retries until QtTest's timeout, because the
    // lines come from the worker thread.
    QTRY_COMPARE(MainEditorOf(Form)->Lines().size(), 2);
    // Capture 1 is the last digit of the five-digit counter and capture 2 the line's text; joined,
    // they check order and content in one compare, for example "1alpha" for the first line.
    const QRegularExpression Prefixed(
        QStringLiteral(R"(^\[0000(\d)\] \d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3} > (\w+)$)"));
    const QStringList Lines = MainEditorOf(Form)->Lines();
    const QRegularExpressionMatch First = Prefixed.match(Lines[0]);
    const QRegularExpressionMatch Second = Prefixed.match(Lines[1]);
    QVERIFY2(First.hasMatch(), qPrintable(Lines[0]));
    QVERIFY2(Second.hasMatch(), qPrintable(Lines[1]));
    QCOMPARE(First.captured(1) + First.captured(2), QStringLiteral("1alpha"));
    QCOMPARE(Second.captured(1) + Second.captured(2), QStringLiteral("2beta"));
    // The existing content is skipped; the appended lines set the modified mark.
    QVERIFY(!MainEditorOf(Form)->Text().contains(QStringLiteral("existing")));
    QTRY_COMPARE(StatusBarOf(Form)->PanelText(1), QStringLiteral("変更"));
    // No keyword option is set in this slot, so nothing is expected in the lower pane.
    QCOMPARE(SubEditorOf(Form)->TextLength(), 0);
}

// Empty lines of the log are lines of the upper pane, with their numbers, whether they were in
// the file at the start (AllOutput) or arrive later; no keyword marks them, so the lower pane
// has none. Hidden on request, they only use up their numbers.
void TstMainFormTail::emptyLinesShown_data() {
    // Each row gives the whole expected upper pane. The file starts as "\na\r\n\r\n\n", four
    // lines: empty, a, empty, empty; the appended "\nERR\n\r\n\rb\n" splits into five: empty, ERR,
    // empty, empty, b.
    QTest::addColumn<bool>("allOutput");
    QTest::addColumn<bool>("hide");
    QTest::addColumn<QStringList>("lines");
    // A lone \r ends a line just as \n and \r\n do; the empty line numbered 4 comes from it.
    QTest::newRow("arriving") << false << false
                              << QStringList{"[00001] ", "[00002] ERR", "[00003] ", "[00004] ",
                                             "[00005] b"};
    QTest::newRow("in the file at the start")
        << true << false
        << QStringList{"[00001] ",    "[00002] a", "[00003] ", "[00004] ", "[00005] ",
                       "[00006] ERR", "[00007] ",  "[00008] ", "[00009] b"};
    // Hidden empty lines still use up numbers, so ERR keeps 2 and b keeps 5 exactly as in the
    // arriving row.
    QTest::newRow("hidden") << false << true << QStringList{"[00002] ERR", "[00005] b"};
}

void TstMainFormTail::emptyLinesShown() {
    QFETCH(bool, allOutput);
    QFETCH(bool, hide);
    QFETCH(QStringList, lines);
    testsupport::WriteFile(Log, "\na\r\n\r\n\n");
    TTailOptions Options = Form->TailOptions();
    Options.OutCounter = true;
    Options.AllOutput = allOutput;
    Options.HideEmptyLines = hide;
    // FollowWithKeyword belongs to the fixture; the lower-pane check below expects its keyword to
    // match the ERR line.
    FollowWithKeyword(Options);
    testsupport::AppendToFile(Log, "\nERR\n\r\n\rb\n");
    // Waiting for the last expected line before comparing the whole list keeps the compare from
    // running while a batch is only partly shown.
    QTRY_COMPARE(LastLine(MainEditorOf(Form)), lines.last());
    QCOMPARE(MainEditorOf(Form)->Lines(), lines);
    // The lower pane must hold exactly the upper pane's ERR line, prefix included; filter yields
    // that single entry in every row.
    QCOMPARE(SubEditorOf(Form)->Lines(), QStringList{lines.filter(QStringLiteral("ERR"))});
}

// Each row gives the raw line, the keyword and what both panes must show for the marked line;
// expectedLast has the "[00001] " prefix only when counter is on.
void TstMainFormTail::keywordSpanMarkedInBothPanes_data() {
    QTest::addColumn<bool>("counter");
    QTest::addColumn<bool>("shiftJis");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<QString>("expectedLast");

    QTest::newRow("no prefix") << false << false << "disk error here"
                               << "error"
                               << "disk error here";
    QTest::newRow("line number") << true << false << "disk error here"
                                 << "error"
                                 << "[00001] disk error here";
    // The main-pane loop below joins every red fragment, so if both occurrences were marked it
    // would get "errorerror"; only the first is expected.
    QTest::newRow("first of two occurrences") << false << false << "error after error"
                                              << "error"
                                              << "error after error";
    QTest::newRow("japanese, utf-8") << true << false << "日本語のエラー発生"
                                     << "エラー"
                                     << "[00001] 日本語のエラー発生";
    QTest::newRow("japanese, shift-jis") << false << true << "日本語のエラー発生"
                                         << "エラー"
                                         << "日本語のエラー発生";
}

void TstMainFormTail::keywordSpanMarkedInBothPanes() {
    QFETCH(bool, counter);
    QFETCH(bool, shiftJis);
    QFETCH(QString, line);
    QFETCH(QString, keyword);
    QFETCH(QString, expectedLast);

    // Gives the bytes that go into the log and into the keyword option: UTF-8, or Shift_JIS from
    // QStringEncoder when the row asks for it.
    auto Bytes = [shiftJis](const QString& Text) -> QByteArray {
        if (!shiftJis)
            return Text.toUtf8();
        QStringEncoder Encoder("Shift_JIS");
        return Encoder.encode(Text);
    };
    // Set before tailing starts, so the Shift_JIS bytes of the row are expected to come out as the
    // row's Japanese text.
    if (shiftJis)
        platform::SetAnsiCodePage(platform::TCodePage::Cp932);
    TTailOptions Options = Form->TailOptions();
    Options.OutCounter = counter;
    Options.UseKeyword = true;
    // Keywords takes bytes in the log's encoding; index 0 of KeywordFlags is set together with it.
    Options.Keywords = Bytes(keyword);
    Options.KeywordFlags[0] = true;
    Form->SetTailOptions(Options);
    Form->TailFile(Log);
    WaitUntilFollowing();
    // A plain line follows the keyword line so the checks can see that only the keyword line is
    // marked and copied.
    testsupport::AppendToFile(Log, Bytes(line) + "\nplain line\n");

    // Two lines above and one below: only the keyword line reaches the lower pane.
    QTRY_COMPARE(MainEditorOf(Form)->Lines().size(), 2);
    QTRY_COMPARE(SubEditorOf(Form)->Lines().size(), 1);
    QCOMPARE(LastLine(SubEditorOf(Form)), expectedLast);
    QCOMPARE(MainEditorOf(Form)->Lines().first(), expectedLast);
    QCOMPARE(MarkedText(SubEditorOf(Form)), keyword);
    // In MainEditor the marked line is the first; the line after it keeps the plain look.
    const QTextBlock First = MainEditorOf(Form)->document()->firstBlock();
    QString Marked;
    for (QTextBlock::iterator It = First.begin(); !It.atEnd(); ++It)
        if (It.fragment().charFormat().foreground().color() == QColor(255, 0, 0))
            Marked += It.fragment().text();
    QCOMPARE(Marked, keyword);
    QCOMPARE(MarkedText(MainEditorOf(Form)), QString());
}

// While the user works in the upper pane, the lower pane shows its newest keyword line with the
// caret at its start and the keyword marked, scrolled by whole lines: its top line is never
// cut.
void TstMainFormTail::lowerPaneKeepsTheMarkAndWholeLines() {
    TTailOptions Options = Form->TailOptions();
    Options.UseKeyword = true;
    Options.Keywords = "error";
    Options.KeywordFlags[0] = true;
    Form->SetTailOptions(Options);
    Form->TailFile(Log);
    WaitUntilFollowing();
    // The upper pane must hold focus first: the checks are about the lower pane being kept in view
    // while the user works elsewhere.
    QTRY_VERIFY(MainEditorOf(Form)->hasFocus());
    TRichEdit* Sub = SubEditorOf(Form);
    QByteArray Lines;
    // Forty keyword lines are more than the lower pane shows at once, so it must scroll; the Top >
    // 0 check below depends on that.
    for (int I = 0; I < 40; ++I)
        Lines += "line " + QByteArray::number(I) + " with an error in it\n";
    testsupport::AppendToFile(Log, Lines);
    QTRY_COMPARE(Sub->LineCount(), 40);
    QTRY_COMPARE(MainEditorOf(Form)->LineCount(), 40);

    QCOMPARE(Sub->SelLength(), 0);
    // The caret is at the start of index 39, the newest line, and selects nothing, while that
    // line's keyword is still marked.
    QCOMPARE(Sub->SelStart(), Sub->LineIndex(39));
    QCOMPARE(MarkedText(Sub), QStringLiteral("error"));
    // The top of the view is the top of a line, and the last line is in view in full.
    const int Top = Sub->verticalScrollBar()->value();
    QVERIFY(Top > 0);
    QTextDocument* Doc = Sub->document();
    // Collects the top of every visual line, wrapped lines included, in document coordinates
    // rounded to whole pixels, so the scroll value can be matched against them.
    QList<int> LineTops;
    for (QTextBlock Block = Doc->begin(); Block.isValid(); Block = Block.next()) {
        const qreal BlockTop = Doc->documentLayout()->blockBoundingRect(Block).top();
        for (int I = 0; I < Block.layout()->lineCount(); ++I)
            LineTops << qRound(BlockTop + Block.layout()->lineAt(I).y());
    }
    QVERIFY2(LineTops.contains(Top), qPrintable(QString::number(Top)));
    const QRectF Last = Doc->documentLayout()->blockBoundingRect(Doc->lastBlock());
    // The last block's bottom is within one viewport height of Top, so the newest line is shown
    // whole.
    QVERIFY(Last.bottom() - Top <= Sub->viewport()->height());
}

// Lines that arrive together: every keyword is marked on its own characters in both panes,
// the first and the last line of the batch included, after prefixes of any length.
void TstMainFormTail::batchMarksEveryKeywordInBothPanes() {
    // Four lines in one append arrive together; each prefix is a counter, a timestamp and " > ",
    // and the Japanese line takes more bytes in UTF-8 than characters, so a mark placed by byte
    // count would miss its "ERR".
    TTailOptions Options = Form->TailOptions();
    Options.OutCounter = true;
    Options.OutDateTime = true;
    FollowWithKeyword(Options);
    testsupport::AppendToFile(Log, "ERR first\nplain\n日本語のERR\nERR last\n");
    QTRY_COMPARE(MainEditorOf(Form)->LineCount(), 4);
    QTRY_COMPARE(SubEditorOf(Form)->LineCount(), 3);
    const QStringList Main = MainEditorOf(Form)->Lines();
    QVERIFY2(Main.at(3).startsWith(QStringLiteral("[00004] ")) &&
                 Main.at(3).endsWith(QStringLiteral(" > ERR last")),
             qPrintable(Main.at(3)));
    // Expected mark per upper-pane line: ERR on indexes 0, 2 and 3, nothing on the plain line at
    // index 1.
    const QStringList Marks{QStringLiteral("ERR"), QString(), QStringLiteral("ERR"),
                            QStringLiteral("ERR")};
    for (int I = 0; I < 4; ++I)
        QCOMPARE(MarkedText(MainEditorOf(Form), I), Marks.at(I));
    // The lower pane's three lines are the three keyword lines, each with its own mark.
    for (int I = 0; I < 3; ++I)
        QCOMPARE(MarkedText(SubEditorOf(Form), I), QStringLiteral("ERR"));
    // Index 1 of the lower pane is the Japanese line, showing that the plain line was left out
    // there.
    QVERIFY(SubEditorOf(Form)->Lines().at(1).endsWith(QStringLiteral(" > 日本語のERR")));
    // Marking selects nothing: the caret of the focused upper pane stays at its start.
    QCOMPARE(MainEditorOf(Form)->SelStart(), 0);
    QCOMPARE(MainEditorOf(Form)->SelLength(), 0);
    QCOMPARE(SubEditorOf(Form)->SelLength(), 0);
    // The batch sets the modified mark in the status bar's panel 1.
    QCOMPARE(StatusBarOf(Form)->PanelText(1), QStringLiteral("変更"));
}

// Closing while a large piece waits to be shown ends the session at the next batch: the rest
// is never shown, and the settings are still saved.
void TstMainFormTail::closingWithABacklogDoesNotWait() {
    // Settings go to a file in the test folder; the scope guard clears the name when the slot
    // ends, even after a failed check.
    const QString Settings = Dir->filePath(QStringLiteral("vantrel.ini"));
    SetSettingsFileName(Settings);
    const auto Restore = qScopeGuard([] { SetSettingsFileName(QString()); });
    Form->TailFile(Log);
    WaitUntilFollowing();
    QByteArray Backlog;
    // 50000 lines are far more than get shown before close is called; the LineCount check after
    // closing relies on the display lagging behind.
    const int Lines = 50000;
    for (int I = 0; I < Lines; ++I)
        Backlog += "waiting line " + QByteArray::number(I) + '\n';
    testsupport::AppendToFile(Log, Backlog);
    // Closing only after at least two lines are shown means the backlog is being worked off when
    // close is called.
    QTRY_VERIFY(MainEditorOf(Form)->LineCount() > 1);
    // close() returns true when the window accepted closing; by then the worker must be gone and
    // the settings written.
    QVERIFY(Form->close());
    QVERIFY(!Form->TailThread());
    QVERIFY(MainEditorOf(Form)->LineCount() < Lines);
    QVERIFY(testsupport::ReadFile(Settings).contains("[Tail]"));
    QVERIFY(Boxes.isEmpty());
}

// Tags, an entity and an RTF header must appear character for character, so the pane must take the
// line as plain text rather than interpret it.
void TstMainFormTail::lineThatLooksLikeMarkupShownVerbatim() {
    Form->TailFile(Log);
    WaitUntilFollowing();
    const QByteArray Line = R"(<b>bold</b> &amp; <img src="x"> {\rtf1\ansi x})";
    testsupport::AppendToFile(Log, Line + "\n");
    QTRY_COMPARE(MainEditorOf(Form)->Lines(), QStringList{QString::fromUtf8(Line)});
}

// Stops with the end command and restarts with the start command on the same log, with the counter
// prefix on.
void TstMainFormTail::stopAndResume() {
    TTailOptions Options = Form->TailOptions();
    Options.OutCounter = true;
    Form->SetTailOptions(Options);
    Form->TailFile(Log);
    WaitUntilFollowing();
    testsupport::AppendToFile(Log, "one\ntwo\n");
    QTRY_COMPARE(MainEditorOf(Form)->Lines(),
                 (QStringList{QStringLiteral("[00001] one"), QStringLiteral("[00002] two")}));

    // Execute runs the action as the menu would; TailThread is checked right after without
    // waiting, so the worker must be gone when Execute returns.
    ControlOf<TAction>(Form, "TailEndCmd")->Execute();
    QVERIFY(!Form->TailThread());
    QCOMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("アイドル中..."));
    QVERIFY(ControlOf<TAction>(Form, "miTailStart")->isEnabled());
    QVERIFY(!ControlOf<TAction>(Form, "miTailEnd")->isEnabled());
    testsupport::AppendToFile(Log, "written while stopped\n");

    // With a followed log the start command shows no box, unlike startCommandWithoutFile.
    ControlOf<TAction>(Form, "TailStartCmd")->Execute();
    QVERIFY(Boxes.isEmpty());
    WaitUntilFollowing();
    QCOMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("ファイル追尾中..."));
    testsupport::AppendToFile(Log, "three\n");
    // The panes are kept, the stopped-time line never appears, numbering starts again.
    QTRY_COMPARE(MainEditorOf(Form)->Lines(),
                 (QStringList{QStringLiteral("[00001] one"), QStringLiteral("[00002] two"),
                              QStringLiteral("[00001] three")}));
}

// With AllOutput the first start shows the existing line. After ResumeTail the option is still
// set, yet neither the existing line nor the line written while stopped is shown again; only the
// line appended after resuming is added.
void TstMainFormTail::resumeKeepsAllOutput() {
    TTailOptions Options = Form->TailOptions();
    Options.AllOutput = true;
    Form->SetTailOptions(Options);
    Form->TailFile(Log);
    WaitUntilFollowing();
    QTRY_COMPARE(MainEditorOf(Form)->Lines(), QStringList{QStringLiteral("existing line")});
    Form->StopTail();
    testsupport::AppendToFile(Log, "while stopped\n");
    Form->ResumeTail();
    QVERIFY(Form->TailOptions().AllOutput);
    WaitUntilFollowing();
    testsupport::AppendToFile(Log, "after resume\n");
    QTRY_COMPARE(MainEditorOf(Form)->Lines(),
                 (QStringList{QStringLiteral("existing line"), QStringLiteral("after resume")}));
}

void TstMainFormTail::resumeFollowsTheLogAfterSaveAs() {
    Form->TailFile(Log);
    WaitUntilFollowing();
    testsupport::AppendToFile(Log, "one\n");
    QTRY_COMPARE(MainEditorOf(Form)->Lines(), QStringList{QStringLiteral("one")});
    ControlOf<TAction>(Form, "TailEndCmd")->Execute();
    const QString Saved = Dir->filePath(QStringLiteral("saved.txt"));
    // The file dialog hook fills in the name and returns true, as if the user accepted the dialog.
    dialoghooks::FileDialog.Set([Saved](TFileDialog& Dialog) {
        Dialog.FileName = Saved;
        return true;
    });
    ControlOf<TAction>(Form, "FileSaveAsCmd")->Execute();
    QCOMPARE(Form->windowTitle(), QStringLiteral("saved.txt - Vantrel"));

    // The document is named after the saved file; resuming follows the log all the same.
    ControlOf<TAction>(Form, "TailStartCmd")->Execute();
    QVERIFY(Boxes.isEmpty());
    WaitUntilFollowing();
    testsupport::AppendToFile(Log, "two\n");
    QTRY_COMPARE(MainEditorOf(Form)->Lines(),
                 (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
    QCOMPARE(Form->windowTitle(), QStringLiteral("saved.txt - Vantrel"));
    // The saved file holds the pane as it was at save time with CRLF endings; the line shown after
    // resuming is not written into it.
    QCOMPARE(testsupport::ReadFile(Saved), QByteArray("one\r\n"));

    // A new document follows nothing: the start command warns.
    ControlOf<TAction>(Form, "FileNewCmd")->Execute();
    ControlOf<TAction>(Form, "TailStartCmd")->Execute();
    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes[0].Text, QStringLiteral("ファイルが開かれていないか、既に存在しません."));
    QVERIFY(!Form->TailThread());
}

// With nothing opened, the start command shows one warning with only an OK button; no worker
// starts and the idle text and untitled caption stay.
void TstMainFormTail::startCommandWithoutFile() {
    ControlOf<TAction>(Form, "TailStartCmd")->Execute();
    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes[0].Text, QStringLiteral("ファイルが開かれていないか、既に存在しません."));
    QCOMPARE(Boxes[0].Type, platform::TMsgDlgType::Warning);
    QCOMPARE(Boxes[0].Buttons, platform::TMsgDlgButtons{TMsgDlgBtn::OK});
    QVERIFY(!Form->TailThread());
    QCOMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("アイドル中..."));
    QCOMPARE(Form->windowTitle(), QStringLiteral("(無題) - Vantrel"));
}

void TstMainFormTail::fileThatCannotBeOpened() {
    // A folder cannot be followed, whoever runs the test.
    const QString Folder = Dir->filePath(QStringLiteral("folder.log"));
    // mkpath makes a directory with a log-like name; opening it fails with EISDIR whatever the
    // permissions.
    QVERIFY(QDir().mkpath(Folder));
    Form->TailFile(Log);
    WaitUntilFollowing();
    testsupport::AppendToFile(Log, "shown\n");
    QTRY_COMPARE(MainEditorOf(Form)->Lines(), QStringList{QStringLiteral("shown")});
    // The options are kept so the check below can show, through operator==, that the failed open
    // left them unchanged.
    const TTailOptions Before = Form->TailOptions();

    dialoghooks::FileDialog.Set([Folder](TFileDialog& Dialog) {
        Dialog.FileName = Folder;
        return true;
    });
    ControlOf<TAction>(Form, "FileOpenCmd")->Execute();

    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes[0].Title, QStringLiteral("Vantrel"));
    QCOMPARE(Boxes[0].Type, platform::TMsgDlgType::Error);
    // The reason, in the system's words, on a second line.
    QCOMPARE(Boxes[0].Text,
             QStringLiteral("ファイル %1 は開けません\n%2.").arg(Folder, qt_error_string(EISDIR)));
    // Nothing changed: the log is still followed under its name, its lines kept.
    QCOMPARE(Form->windowTitle(), QStringLiteral("app.log - Vantrel"));
    QCOMPARE(Form->Session().TailFileName(), Log);
    QVERIFY(Form->TailThread());
    QCOMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("ファイル追尾中..."));
    QVERIFY(Form->TailOptions() == Before);
    testsupport::AppendToFile(Log, "still\n");
    QTRY_COMPARE(MainEditorOf(Form)->Lines(),
                 (QStringList{QStringLiteral("shown"), QStringLiteral("still")}));
}

void TstMainFormTail::workerEndingByItselfStopsTheSession() {
    Form->TailFile(Log);
    WaitUntilFollowing();
    // A pane that is full refuses the next line; the worker's loop ends.
    MainEditorOf(Form)->SetCapacity(10);
    // The first line fits a capacity of 10 and the second, longer one does not.
    testsupport::AppendToFile(Log, "short\nthis line does not fit\n");
    // The worker stops without the end command; the form notices and returns to the idle state as
    // after stopping by hand, with one error box.
    QTRY_VERIFY(!Form->TailThread());
    QCOMPARE(MainEditorOf(Form)->Lines(), QStringList{QStringLiteral("short")});
    QCOMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("アイドル中..."));
    QVERIFY(ControlOf<TAction>(Form, "miTailStart")->isEnabled());
    QVERIFY(!ControlOf<TAction>(Form, "miTailEnd")->isEnabled());
    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes[0].Text, QStringLiteral("RichEdit での行の挿入エラー."));
    QCOMPARE(Boxes[0].Title, QStringLiteral("Vantrel"));
}

void TstMainFormTail::dropOpensOnlyTheFirstFile() {
    const QString Second = Dir->filePath(QStringLiteral("second.log"));
    testsupport::WriteFile(Second, "");
    QVERIFY(Form->acceptDrops());
    QMimeData Data;
    // Two files dropped at once; only the first, the log, is opened and followed.
    Data.setUrls({QUrl::fromLocalFile(Log), QUrl::fromLocalFile(Second)});
    QDropEvent Drop(QPointF(100, 100), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    // Delivered straight to the window: outside a real drag, Qt's dispatch drops the event.
    static_cast<QObject*>(Form)->event(&Drop);
    QCOMPARE(Form->FileName(), Log);
    QVERIFY(Form->TailThread());
    QCOMPARE(Form->windowTitle(), QStringLiteral("app.log - Vantrel"));
}

// Files dropped anywhere on the window are followed, the panes and the font boxes included;
// text dragged onto a pane is still inserted as text.
void TstMainFormTail::dropAnywhereOnTheWindow_data() {
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("files");
    QTest::newRow("file on the upper pane") << "MainEditor" << true;
    QTest::newRow("file on the lower pane") << "SubEditor" << true;
    QTest::newRow("file on the font size box") << "FontSize" << true;
    QTest::newRow("file on the font name box") << "FontName" << true;
    QTest::newRow("file on the ruler") << "Ruler" << true;
    QTest::newRow("text on the upper pane") << "MainEditor" << false;
}

void TstMainFormTail::dropAnywhereOnTheWindow() {
    QFETCH(QString, target);
    QFETCH(bool, files);
    QWidget* Target = Form->findChild<QWidget*>(target);
    QVERIFY(Target);
    // For a rich edit the drop goes to its viewport, the widget of a scroll area that receives
    // drag events.
    if (auto* Pane = qobject_cast<TRichEdit*>(Target))
        Target = Pane->viewport();
    // The pane gets content and the modified flag is cleared, so opening a file asks no save
    // question and Boxes must stay empty.
    MainEditorOf(Form)->AppendLine(QStringLiteral("before"));
    MainEditorOf(Form)->SetModified(false);
    // The font size text is kept so the check can show that a file dropped on that box did not
    // change it.
    const QString SizeBefore = ControlOf<QLineEdit>(Form, "FontSize")->text();

    QMimeData Data;
    if (files)
        Data.setUrls({QUrl::fromLocalFile(Log)});
    else
        Data.setText(QStringLiteral("dragged words"));
    DropOn(Target, Data);

    // A file drop opens and follows the log; a text drop opens nothing and inserts the words into
    // a pane; in neither case does a file: URL end up as pane text.
    QCOMPARE(Form->FileName() == Log, files);
    QCOMPARE(Form->TailThread() != nullptr, files);
    const QString All = MainEditorOf(Form)->Text() + SubEditorOf(Form)->Text();
    QVERIFY2(!All.contains(QStringLiteral("file:")), qPrintable(All));
    QCOMPARE(All.contains(QStringLiteral("dragged words")), !files);
    QCOMPARE(ControlOf<QLineEdit>(Form, "FontSize")->text(), SizeBefore);
    QVERIFY(Boxes.isEmpty());
}

// Yes and No both go on to open the dropped file; only Cancel keeps the current session.
void TstMainFormTail::dropAsksBeforeReplacingModifiedText_data() {
    QTest::addColumn<TMsgDlgBtn>("answer");
    QTest::addColumn<bool>("opened");
    QTest::newRow("yes") << TMsgDlgBtn::Yes << true;
    QTest::newRow("no") << TMsgDlgBtn::No << true;
    QTest::newRow("cancel") << TMsgDlgBtn::Cancel << false;
}

void TstMainFormTail::dropAsksBeforeReplacingModifiedText() {
    QFETCH(TMsgDlgBtn, answer);
    QFETCH(bool, opened);
    Form->TailFile(Log);
    WaitUntilFollowing();
    testsupport::AppendToFile(Log, "kept line\n");
    QTRY_COMPARE(MainEditorOf(Form)->Lines(), QStringList{QStringLiteral("kept line")});
    QVERIFY(MainEditorOf(Form)->Modified());
    const TTailThread* Before = Form->TailThread();

    // The save question gets the answer; any later box (the overwrite warning of a save)
    // is cancelled, so no file is written.
    dialoghooks::MessageDlg.Set([this, answer](const TMessageBoxRequest& Request) {
        Boxes << Request;
        return Boxes.size() == 1 ? answer : TMsgDlgBtn::Cancel;
    });
    const QString Dropped = Dir->filePath(QStringLiteral("dropped.log"));
    testsupport::WriteFile(Dropped, "");
    // DropFiles is called directly with the list, with no drag events involved.
    Form->DropFiles({Dropped});

    QVERIFY(!Boxes.isEmpty());
    QCOMPARE(Boxes[0].Type, platform::TMsgDlgType::Confirmation);
    QCOMPARE(Boxes[0].Text, QStringLiteral("%1 は変更されています。保存しますか？").arg(Log));
    // On open the panes are cleared and a worker runs; on Cancel the same worker pointer remains,
    // so the session was not restarted.
    if (opened) {
        QCOMPARE(Form->FileName(), Dropped);
        QCOMPARE(MainEditorOf(Form)->TextLength(), 0);
        QVERIFY(Form->TailThread());
    } else {
        QCOMPARE(Form->FileName(), Log);
        QCOMPARE(Form->TailThread(), Before);
        QCOMPARE(MainEditorOf(Form)->Lines(), QStringList{QStringLiteral("kept line")});
    }
    // The followed file itself was never written.
    QFile File(Log);
    QVERIFY(File.open(QIODevice::ReadOnly));
    // The bytes are the fixture's starting line and the appended one, unchanged in every row, Yes
    // included.
    QCOMPARE(File.readAll(), QByteArray("existing line\nkept line\n"));
}

// Priority numbers map to thread priorities: 0 to idle, 5 to highest, and both 7 and -1 give
// normal.
void TstMainFormTail::workerPriority_data() {
    QTest::addColumn<int>("priority");
    QTest::addColumn<QThread::Priority>("expected");
    QTest::newRow("idle") << 0 << QThread::IdlePriority;
    QTest::newRow("highest") << 5 << QThread::HighestPriority;
    QTest::newRow("7 is normal") << 7 << QThread::NormalPriority;
    QTest::newRow("-1 is normal") << -1 << QThread::NormalPriority;
}

void TstMainFormTail::workerPriority() {
    QFETCH(int, priority);
    QFETCH(QThread::Priority, expected);
    TTailOptions Options = Form->TailOptions();
    Options.Priority = priority;
    Form->SetTailOptions(Options);
    Form->TailFile(Log);
    // The priority is read with no waiting, so TailFile must have created the worker before it
    // returns.
    QVERIFY(Form->TailThread());
    QCOMPARE(Form->TailThread()->priority(), expected);
}

// Paths are relative to the test folder and joined in commandLine. Only the first argument counts:
// a second file is ignored, and a missing first file makes the session wait for its creation
// instead of taking the app.log that follows it.
void TstMainFormTail::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("state");
    const QString Untitled = QStringLiteral("(無題) - Vantrel");
    const QString Idle = QStringLiteral("アイドル中...");
    const QString Following = QStringLiteral("ファイル追尾中...");
    const QString Waiting = QStringLiteral("ファイルの作成を待っています...");
    QTest::newRow("none") << QStringList() << Untitled << Idle;
    QTest::newRow("existing file, second ignored")
        << QStringList{"app.log", "other.log"} << QStringLiteral("app.log - Vantrel") << Following;
    QTest::newRow("missing file, waited for") << QStringList{"missing.log", "app.log"}
                                              << QStringLiteral("missing.log - Vantrel") << Waiting;
}

void TstMainFormTail::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, caption);
    QFETCH(QString, state);
    for (QString& Argument : arguments)
        Argument = Dir->filePath(Argument);
    // The arguments are set before show, which is why init leaves these windows hidden; the
    // session starts from them when the window is shown.
    Form->SetCommandLine(arguments);
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    QVERIFY(Boxes.isEmpty());
    QCOMPARE(Form->windowTitle(), caption);
    QCOMPARE(StatusBarOf(Form)->PanelText(2), state);
    // Following and waiting both count as running: a worker exists, start is disabled and end is
    // enabled.
    const bool Running = state != QStringLiteral("アイドル中...");
    QCOMPARE(bool(Form->TailThread()), Running);
    // Stopping a wait is the end command's, as stopping following is.
    QCOMPARE(ControlOf<TAction>(Form, "miTailStart")->isEnabled(), !Running);
    QCOMPARE(ControlOf<TAction>(Form, "miTailEnd")->isEnabled(), Running);
    // The modified mark is clear right after the window is shown.
    QVERIFY(!MainEditorOf(Form)->Modified());
    QCOMPARE(StatusBarOf(Form)->PanelText(1), QString());
    QTRY_VERIFY(MainEditorOf(Form)->hasFocus());
    if (state.startsWith(QStringLiteral("ファイルの作成"))) {
        // The file appears: its lines are shown, and panel 2 says it is followed.
        testsupport::WriteFile(arguments.first(), "hi\n");
        QTRY_COMPARE(MainEditorOf(Form)->Lines(), QStringList{QStringLiteral("hi")});
        QTRY_COMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("ファイル追尾中..."));
    }
}

QTEST_MAIN(TstMainFormTail)
#include "tst_mainform_tail.moc"
