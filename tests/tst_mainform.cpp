// The main window as the user meets it: start-up state, the command table's enabling of the
// edit commands, and the splitter's limits.

#include "gui/Application.h"
#include "mainform/MainForm.h"
#include "tests/support/DialogHooksGuard.h"
#include "widgets/Ruler.h"
#include "widgets/Splitter.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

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
    TMainForm* Form = nullptr;
};

void TstMainForm::init() {
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    Form = new TMainForm;
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form));
}

void TstMainForm::cleanup() {
    delete Form;
    Form = nullptr;
}

void TstMainForm::startUpState() {
    QCOMPARE(Form->windowTitle(), QStringLiteral("(無題) - Vantrel"));
    QCOMPARE(Form->FileName(), QStringLiteral("(無題)"));
    QCOMPARE(Form->StatusBar->PanelText(1), QString());
    QCOMPARE(Form->StatusBar->PanelText(2), QStringLiteral("アイドル中..."));
    QVERIFY(!Form->StatusBar->SimplePanel());
    // Panels 120 and 60 wide, then the tail state, wide enough for its longer text; the
    // encoding panel, last, reaches the right edge of the bar.
    QCOMPARE(Form->StatusBar->PanelRect(0).width(), 120);
    QCOMPARE(Form->StatusBar->PanelRect(1).width(), 60);
    QVERIFY(Form->StatusBar->PanelRect(2).width() >
            Form->StatusBar->fontMetrics().horizontalAdvance(QStringLiteral("ファイル追尾中...")));
    QCOMPARE(Form->StatusBar->PanelText(3), QStringLiteral("自動判別"));
    QCOMPARE(Form->StatusBar->PanelRect(3).right(), Form->StatusBar->width() - 1);
    QCOMPARE(Form->MainEditor->TextLength(), 0);
    QCOMPARE(Form->SubEditor->TextLength(), 0);
    QTRY_VERIFY(Form->MainEditor->hasFocus());
    QCOMPARE(Form->ActiveEditor(), Form->MainEditor);
    QVERIFY(Form->miTailStart->isEnabled());
    QVERIFY(!Form->miTailEnd->isEnabled());
    QVERIFY(!Form->FileNewItem->isVisible());
    QVERIFY(Form->ToolButton1->isHidden());
    QVERIFY(!Form->miTopMost->isChecked());
    // From the first idle moment: no selection, so no cut or copy; replace has no handler.
    QTRY_VERIFY(!Form->SearchReplace->isEnabled());
    QVERIFY(!Form->EditCutCmd->isEnabled());
    QVERIFY(!Form->EditCopyCmd->isEnabled());
    QVERIFY(Form->EditClearCmd->isEnabled());
    QCOMPARE(Form->Ruler->Caption().size(), 200);
    QCOMPARE(Form->Ruler->Caption().left(2), QStringLiteral("\t|"));
    // Heights of the fixed bands.
    QCOMPARE(Form->StandardToolBar->height(), 32);
    QCOMPARE(Form->SubEditor->height(), 117);
    QCOMPARE(Form->Splitter1->height(), 3);
    QCOMPARE(Form->StatusBar->height(), 19);
}

void TstMainForm::editCommandsFollowMainEditorOnly() {
    Form->MainEditor->AppendLine(QStringLiteral("main line"));
    Form->SubEditor->AppendLine(QStringLiteral("sub line"));
    Form->SubEditor->selectAll();
    bool Handled = false;
    Form->ActionList2Update(Form->EditCutCmd, Handled);
    QVERIFY(!Form->EditCutCmd->isEnabled());
    QVERIFY(!Form->EditCopyCmd->isEnabled());
    QVERIFY(!Form->pmCopy->isEnabled());
    QVERIFY(Form->EditCopyItem->isEnabled()); // the Edit menu's own items stay enabled

    Form->MainEditor->SetSelStart(0);
    Form->MainEditor->SetSelLength(4);
    Form->ActionList2Update(Form->EditCutCmd, Handled);
    QVERIFY(Form->EditCutCmd->isEnabled());
    QVERIFY(Form->EditCopyCmd->isEnabled());
    QVERIFY(Form->CopyButton->isEnabled());
    QVERIFY(!Form->EditUndoCmd->isEnabled()); // appends leave nothing to undo
}

void TstMainForm::commandWithoutHandlerIsDisabled() {
    Form->UpdateActions();
    QVERIFY(!Form->SearchReplace->isEnabled());
    QVERIFY(!Form->miReplace->isEnabled());
    QVERIFY(Form->SearchFind->isEnabled());
}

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
    testsupport::TDialogHooksGuard Hooks;
    QList<platform::TMessageBoxRequest> Boxes;
    dialoghooks::MessageDlg.Set([&Boxes](const platform::TMessageBoxRequest& Request) {
        Boxes << Request;
        return platform::TMsgDlgBtn::OK;
    });
    Form->FileSaveCmd->OnExecute = [](QObject*) {
        throw Exception(QStringLiteral("保存できません"));
    };
    Form->FileSaveCmd->Execute(); // the command ends; the program goes on
    QCOMPARE(Boxes.size(), 1);
    QCOMPARE(Boxes[0].Title, QStringLiteral("Vantrel"));
    QCOMPARE(Boxes[0].Text, QStringLiteral("保存できません."));
    QCOMPARE(Boxes[0].Type, platform::TMsgDlgType::Error);
    QCOMPARE(Boxes[0].Buttons, platform::TMsgDlgButtons{platform::TMsgDlgBtn::OK});
    QVERIFY(Form->isVisible());
}

void TstMainForm::bandsAtDesignedSizeAndOnResize() {
    // Tops and heights of the bands in the client area at the designed size.
    QTRY_COMPARE(Form->centralWidget()->size(), QSize(739, 448));
    const QList<QWidget*> Bands = {Form->StandardToolBar, Form->Ruler,     Form->MainEditor,
                                   Form->Splitter1,       Form->SubEditor, Form->StatusBar};
    const QList<int> Tops = {0, 32, 54, 309, 312, 429};
    const QList<int> Heights = {32, 22, 255, 3, 117, 19};
    for (int I = 0; I < Bands.size(); ++I) {
        QCOMPARE(Bands[I]->y(), Tops[I]);
        QCOMPARE(Bands[I]->height(), Heights[I]);
        QCOMPARE(Bands[I]->width(), 739);
    }
    // A resize changes only the upper pane's height, and every width.
    Form->resize(Form->width() + 100, Form->height() + 60);
    QTRY_COMPARE(Form->MainEditor->height(), 255 + 60);
    for (int I = 0; I < Bands.size(); ++I) {
        QCOMPARE(Bands[I]->width(), 839);
        if (Bands[I] != Form->MainEditor)
            QCOMPARE(Bands[I]->height(), Heights[I]);
    }
}

void TstMainForm::hintShownInSinglePanel() {
    Form->StatusBar->SetPanelText(0, QStringLiteral("行:   1   桁:   1"));
    // The pointer enters the open button: its long hint fills the single panel.
    QEvent Enter(QEvent::Enter);
    QApplication::sendEvent(Form->OpenButton, &Enter);
    QVERIFY(Form->StatusBar->SimplePanel());
    QCOMPARE(Form->StatusBar->SimpleText(), QStringLiteral("ファイルを開いて追尾を開始します。"));
    QCOMPARE(Form->OpenButton->toolTip(), QStringLiteral("ファイルを開く"));
    // Leaving it brings the three panels back with their texts.
    QEvent Leave(QEvent::Leave);
    QApplication::sendEvent(Form->OpenButton, &Leave);
    QVERIFY(!Form->StatusBar->SimplePanel());
    QCOMPARE(Form->StatusBar->PanelText(0), QStringLiteral("行:   1   桁:   1"));
    QCOMPARE(Form->StatusBar->PanelText(2), QStringLiteral("アイドル中..."));
}

void TstMainForm::splitterDragCollapsesLowerPane() {
    const int Sub = Form->SubEditor->height();
    const int Main = Form->MainEditor->height();
    // Up by 50 pixels: the lower pane grows by 50, the upper one gives them.
    Form->Splitter1->MoveBy(-50);
    QTRY_COMPARE(Form->SubEditor->height(), Sub + 50);
    QTRY_COMPARE(Form->MainEditor->height(), Main - 50);
    // Down so far that the lower pane would keep 30 pixels or less: it collapses.
    Form->Splitter1->MoveBy(Sub + 50 - 30);
    QTRY_COMPARE(Form->SubEditor->height(), 0);
    QTRY_COMPARE(Form->MainEditor->height(), Main + Sub);
}

void TstMainForm::splitterMouseDragAndEscape_data() {
    QTest::addColumn<bool>("escape");
    QTest::newRow("released") << false;
    QTest::newRow("cancelled with Esc") << true;
}

void TstMainForm::splitterMouseDragAndEscape() {
    QFETCH(bool, escape);
    const int Sub = Form->SubEditor->height();
    QTest::mousePress(Form->Splitter1, Qt::LeftButton, {}, QPoint(20, 1));
    QTest::mouseMove(Form->Splitter1, QPoint(20, -39));
    if (escape)
        QTest::keyClick(Form->Splitter1, Qt::Key_Escape);
    QTest::mouseRelease(Form->Splitter1, Qt::LeftButton, {}, QPoint(20, -39));
    QTRY_COMPARE(Form->SubEditor->height(), escape ? Sub : Sub + 40);
}

void TstMainForm::splitterLimits_data() {
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("expected");
    // Upper pane 255 and lower pane 117 high: at most 342, collapsed at 30 or less.
    QTest::newRow("inside") << 150 << 150;
    QTest::newRow("just above the limit") << 31 << 31;
    QTest::newRow("at the limit collapses") << 30 << 0;
    QTest::newRow("below the limit collapses") << 5 << 0;
    QTest::newRow("upper pane keeps 30") << 400 << 342;
}

void TstMainForm::splitterLimits() {
    QFETCH(int, requested);
    QFETCH(int, expected);
    QCOMPARE(SplitterNewHeight(requested, 255, 117), expected);
}

QTEST_MAIN(TstMainForm)
#include "tst_mainform.moc"
