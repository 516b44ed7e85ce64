// SPDX-License-Identifier: GPL-3.0-or-later
// The main window as the user meets it: start-up state, the command table's enabling of the
// edit commands, and the splitter's limits.

#include "gui/Application.h"
#include "mainform/MainForm.h"
#include "tests/support/DialogHooksGuard.h"
#include "tests/support/WindowControls.h"
#include "widgets/Ruler.h"
#include "widgets/Splitter.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// Each test gets a new shown window from init, deleted again in cleanup; the data functions feed
// the error text and splitter limit rows.
class TstMainForm : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void startUpState();
    void editCommandsFollowMainEditorOnly();
    void commandWithoutHandlerIsDisabled();
    void errorBoxText_data();
    void errorBoxText();
    void failedCommandShowsErrorBoxAndGoesOn();
    void qtDialogTextsAreJapanese();
    void bandsAtDesignedSizeAndOnResize();
    void hintShownInSinglePanel();
    void splitterDragCollapsesLowerPane();
    void splitterMouseDragAndEscape_data();
    void splitterMouseDragAndEscape();
    void splitterLimits_data();
    void splitterLimits();

private:
    // Owned by the test object between init and cleanup.
    TMainForm* Form = nullptr;
};

void TstMainForm::init() {
    // Set before the form is built; the window title and the error box title both show this name.
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    Form = new TMainForm;
    Form->show();
    // Geometry, focus and idle-time enabling are checked only once the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(Form));
}

void TstMainForm::cleanup() {
    // Reset to null so the next init starts from a new form.
    delete Form;
    Form = nullptr;
}

void TstMainForm::startUpState() {
    // The title is the file name, "(無題)" while nothing is open, then " - " and the application
    // name.
    QCOMPARE(Form->windowTitle(), QStringLiteral("(無題) - Vantrel"));
    QCOMPARE(Form->FileName(), QStringLiteral("(無題)"));
    QCOMPARE(StatusBarOf(Form)->PanelText(1), QString());
    QCOMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("アイドル中..."));
    QVERIFY(!StatusBarOf(Form)->SimplePanel());
    // Panels 120 and 60 wide, then the tail state, wide enough for its longer text; the
    // encoding panel, last, reaches the right edge of the bar.
    QCOMPARE(StatusBarOf(Form)->PanelRect(0).width(), 120);
    QCOMPARE(StatusBarOf(Form)->PanelRect(1).width(), 60);
    // Panel 2 must be wider than "ファイル追尾中...", the longer of its two texts.
    QVERIFY(
        StatusBarOf(Form)->PanelRect(2).width() >
        StatusBarOf(Form)->fontMetrics().horizontalAdvance(QStringLiteral("ファイル追尾中...")));
    QCOMPARE(StatusBarOf(Form)->PanelText(3), QStringLiteral("自動判別"));
    // right() is inclusive, so the last panel ends at width minus one.
    QCOMPARE(StatusBarOf(Form)->PanelRect(3).right(), StatusBarOf(Form)->width() - 1);
    QCOMPARE(MainEditorOf(Form)->TextLength(), 0);
    QCOMPARE(SubEditorOf(Form)->TextLength(), 0);
    // Focus arrives through the event loop, so the check waits for it.
    QTRY_VERIFY(MainEditorOf(Form)->hasFocus());
    QCOMPARE(Form->ActiveEditor(), MainEditorOf(Form));
    QVERIFY(ControlOf<TAction>(Form, "miTailStart")->isEnabled());
    QVERIFY(!ControlOf<TAction>(Form, "miTailEnd")->isEnabled());
    QVERIFY(!ControlOf<TAction>(Form, "FileNewItem")->isVisible());
    QVERIFY(ControlOf<QToolButton>(Form, "ToolButton1")->isHidden());
    QVERIFY(!ControlOf<TAction>(Form, "miTopMost")->isChecked());
    // From the first idle moment: no selection, so no cut or copy; replace has no handler.
    QTRY_VERIFY(!ControlOf<TAction>(Form, "SearchReplace")->isEnabled());
    QVERIFY(!ControlOf<TAction>(Form, "EditCutCmd")->isEnabled());
    QVERIFY(!ControlOf<TAction>(Form, "EditCopyCmd")->isEnabled());
    // Clear stays enabled with an empty editor.
    QVERIFY(ControlOf<TAction>(Form, "EditClearCmd")->isEnabled());
    // The ruler caption is 200 characters and begins with a tab and a bar.
    QCOMPARE(ControlOf<TRulerPanel>(Form, "Ruler")->Caption().size(), 200);
    QCOMPARE(ControlOf<TRulerPanel>(Form, "Ruler")->Caption().left(2), QStringLiteral("\t|"));
    // Heights of the fixed bands.
    QCOMPARE(ControlOf<QWidget>(Form, "StandardToolBar")->height(), 32);
    QCOMPARE(SubEditorOf(Form)->height(), 117);
    QCOMPARE(ControlOf<TSplitter>(Form, "Splitter1")->height(), 3);
    QCOMPARE(StatusBarOf(Form)->height(), 19);
}

// A selection in the lower pane must not enable cut or copy; only one in the upper pane does.
void TstMainForm::editCommandsFollowMainEditorOnly() {
    MainEditorOf(Form)->AppendLine(QStringLiteral("main line"));
    SubEditorOf(Form)->AppendLine(QStringLiteral("sub line"));
    SubEditorOf(Form)->selectAll();
    bool Handled = false;
    // One update call with the cut action also changes copy and pmCopy, as the checks below show.
    Form->ActionList2Update(ControlOf<TAction>(Form, "EditCutCmd"), Handled);
    QVERIFY(!ControlOf<TAction>(Form, "EditCutCmd")->isEnabled());
    QVERIFY(!ControlOf<TAction>(Form, "EditCopyCmd")->isEnabled());
    QVERIFY(!ControlOf<TAction>(Form, "pmCopy")->isEnabled());
    QVERIFY(ControlOf<TAction>(Form, "EditCopyItem")
                ->isEnabled()); // the Edit menu's own items stay enabled

    // Selects "main", the first 4 characters of the upper pane's line.
    MainEditorOf(Form)->SetSelStart(0);
    MainEditorOf(Form)->SetSelLength(4);
    Form->ActionList2Update(ControlOf<TAction>(Form, "EditCutCmd"), Handled);
    QVERIFY(ControlOf<TAction>(Form, "EditCutCmd")->isEnabled());
    QVERIFY(ControlOf<TAction>(Form, "EditCopyCmd")->isEnabled());
    QVERIFY(ControlOf<QToolButton>(Form, "CopyButton")->isEnabled());
    QVERIFY(!ControlOf<TAction>(Form, "EditUndoCmd")->isEnabled()); // appends leave nothing to undo
}

void TstMainForm::commandWithoutHandlerIsDisabled() {
    // Runs the update pass at once instead of waiting for idle time.
    Form->UpdateActions();
    QVERIFY(!ControlOf<TAction>(Form, "SearchReplace")->isEnabled());
    QVERIFY(!ControlOf<TAction>(Form, "miReplace")->isEnabled());
    // Find has a handler and stays enabled; replace and its menu item have none.
    QVERIFY(ControlOf<TAction>(Form, "SearchFind")->isEnabled());
}

// As the rows show, a period is added when the text is empty or its last character's code is above
// that of '.'; '!' and a blank are below it and '.' is equal, so those texts stay as they are,
// while '/' and '。' get one.
void TstMainForm::errorBoxText_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << "ファイル a.log は開けません"
                           << "ファイル a.log は開けません.";
    QTest::newRow("ends with period") << "Disk full."
                                      << "Disk full.";
    QTest::newRow("ends with '!' (below the period)") << "Stop!"
                                                      << "Stop!";
    QTest::newRow("ends with blank") << "text "
                                     << "text ";
    QTest::newRow("ends with '/' (above the period)") << "path a/"
                                                      << "path a/.";
    QTest::newRow("japanese full stop") << "終わりました。"
                                        << "終わりました。.";
    QTest::newRow("empty") << ""
                           << ".";
}

void TstMainForm::errorBoxText() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorBoxText(message), shown);
}

void TstMainForm::qtDialogTextsAreJapanese() {
    // The common dialogs are Qt's own; their buttons must not fall back to English.
    QVERIFY(InstallJapaneseTranslations(*qApp));
    QDialogButtonBox Box(QDialogButtonBox::Open | QDialogButtonBox::Cancel);
    QCOMPARE(Box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
    QVERIFY(!Box.button(QDialogButtonBox::Open)->text().contains(QStringLiteral("Open")));
}

void TstMainForm::failedCommandShowsErrorBoxAndGoesOn() {
    // The replaced message hook below stays within the guard's scope.
    testsupport::TDialogHooksGuard Hooks;
    QList<platform::TMessageBoxRequest> Boxes;
    // Records each request and answers OK, so no real box waits for input.
    dialoghooks::MessageDlg.Set([&Boxes](const platform::TMessageBoxRequest& Request) {
        Boxes << Request;
        return platform::TMsgDlgBtn::OK;
    });
    // The save command's handler is replaced by one that throws.
    ControlOf<TAction>(Form, "FileSaveCmd")->OnExecute = [](QObject*) {
        throw Exception(QStringLiteral("保存できません"));
    };
    // Execute does not pass the exception on; it turns it into one error box, as the checks show.
    ControlOf<TAction>(Form, "FileSaveCmd")->Execute(); // the command ends; the program goes on
    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes[0].Title, QStringLiteral("Vantrel"));
    // The period comes from the ErrorBoxText rule, since "ん" is above '.'.
    QCOMPARE(Boxes[0].Text, QStringLiteral("保存できません."));
    QCOMPARE(Boxes[0].Type, platform::TMsgDlgType::Error);
    QCOMPARE(Boxes[0].Buttons, platform::TMsgDlgButtons{platform::TMsgDlgBtn::OK});
    QVERIFY(Form->isVisible());
}

void TstMainForm::bandsAtDesignedSizeAndOnResize() {
    // Tops and heights of the bands in the client area at the designed size (a first window
    // opens larger on a large screen).
    Form->resize(739, Form->height() - Form->centralWidget()->height() + 448);
    QTRY_COMPARE(Form->centralWidget()->size(), QSize(739, 448));
    const QList<QWidget*> Bands = {ControlOf<QWidget>(Form, "StandardToolBar"),
                                   ControlOf<TRulerPanel>(Form, "Ruler"),
                                   MainEditorOf(Form),
                                   ControlOf<TSplitter>(Form, "Splitter1"),
                                   SubEditorOf(Form),
                                   StatusBarOf(Form)};
    // Each top is the sum of the heights before it: 0, 32, 54, 309, 312, 429, with 429 plus 19
    // making 448.
    const QList<int> Tops = {0, 32, 54, 309, 312, 429};
    const QList<int> Heights = {32, 22, 255, 3, 117, 19};
    for (int I = 0; I < Bands.size(); ++I) {
        QCOMPARE(Bands[I]->y(), Tops[I]);
        QCOMPARE(Bands[I]->height(), Heights[I]);
        QCOMPARE(Bands[I]->width(), 739);
    }
    // A resize changes only the upper pane's height, and every width.
    Form->resize(Form->width() + 100, Form->height() + 60);
    QTRY_COMPARE(MainEditorOf(Form)->height(), 255 + 60);
    for (int I = 0; I < Bands.size(); ++I) {
        QCOMPARE(Bands[I]->width(), 839);
        if (Bands[I] != MainEditorOf(Form))
            QCOMPARE(Bands[I]->height(), Heights[I]);
    }
}

void TstMainForm::hintShownInSinglePanel() {
    // Set first so the test can check that leaving the button restores it.
    StatusBarOf(Form)->SetPanelText(0, QStringLiteral("行:   1   桁:   1"));
    // The pointer enters the open button: its long hint fills the single panel.
    QEvent Enter(QEvent::Enter);
    QApplication::sendEvent(ControlOf<QToolButton>(Form, "OpenButton"), &Enter);
    QVERIFY(StatusBarOf(Form)->SimplePanel());
    QCOMPARE(StatusBarOf(Form)->SimpleText(), QStringLiteral("ファイルを開いて追尾を開始します。"));
    // The tooltip is the short hint; the status bar shows the long one.
    QCOMPARE(ControlOf<QToolButton>(Form, "OpenButton")->toolTip(),
             QStringLiteral("ファイルを開く"));
    // Leaving it brings the three panels back with their texts.
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(ControlOf<QToolButton>(Form, "OpenButton"), &Leave);
    QVERIFY(!StatusBarOf(Form)->SimplePanel());
    QCOMPARE(StatusBarOf(Form)->PanelText(0), QStringLiteral("行:   1   桁:   1"));
    QCOMPARE(StatusBarOf(Form)->PanelText(2), QStringLiteral("アイドル中..."));
}

void TstMainForm::splitterDragCollapsesLowerPane() {
    // Heights are recorded so the checks below compare relative to them.
    const int Sub = SubEditorOf(Form)->height();
    const int Main = MainEditorOf(Form)->height();
    // Up by 50 pixels: the lower pane grows by 50, the upper one gives them.
    ControlOf<TSplitter>(Form, "Splitter1")->MoveBy(-50);
    QTRY_COMPARE(SubEditorOf(Form)->height(), Sub + 50);
    QTRY_COMPARE(MainEditorOf(Form)->height(), Main - 50);
    // Down so far that the lower pane would keep 30 pixels or less: it collapses.
    ControlOf<TSplitter>(Form, "Splitter1")->MoveBy(Sub + 50 - 30);
    QTRY_COMPARE(SubEditorOf(Form)->height(), 0);
    QTRY_COMPARE(MainEditorOf(Form)->height(), Main + Sub);
}

void TstMainForm::splitterMouseDragAndEscape_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("released") << false;
    QTest::newRow("cancelled with Esc") << true;
}

void TstMainForm::splitterMouseDragAndEscape() {
    QFETCH(bool, escape);
    const int Sub = SubEditorOf(Form)->height();
    // Pressed at y 1, inside the 3-pixel bar, then moved to y -39: 40 pixels up.
    QTest::mousePress(ControlOf<TSplitter>(Form, "Splitter1"), Qt::LeftButton, {}, QPoint(20, 1));
    QTest::mouseMove(ControlOf<TSplitter>(Form, "Splitter1"), QPoint(20, -39));
    if (escape)
        QTest::keyClick(ControlOf<TSplitter>(Form, "Splitter1"), Qt::Key_Escape);
    QTest::mouseRelease(ControlOf<TSplitter>(Form, "Splitter1"), Qt::LeftButton, {},
                        QPoint(20, -39));
    // Released normally, the lower pane grows by the 40 pixels moved.
    QTRY_COMPARE(SubEditorOf(Form)->height(), escape ? Sub : Sub + 40);
}

void TstMainForm::splitterLimits_data() {
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    // Upper pane 255 and lower pane 117 high: at most 342, collapsed at 30 or less.
    QTest::newRow("inside") << 150 << 150;
    QTest::newRow("just above the limit") << 31 << 31;
    QTest::newRow("at the limit collapses") << 30 << 0;
    QTest::newRow("below the limit collapses") << 5 << 0;
    // The two panes total 372; the upper keeps 30, so at most 342.
    QTest::newRow("upper pane keeps 30") << 400 << 342;
}

void TstMainForm::splitterLimits() {
    QFETCH(int, requested);
    QFETCH(int, expected);
    // The arguments are the requested lower height, then the upper and lower panes' current
    // heights.
    QCOMPARE(SplitterNewHeight(requested, 255, 117), expected);
}

// A full GUI application main, since the window is shown and exposed.
QTEST_MAIN(TstMainForm)
#include "tst_mainform.moc"
