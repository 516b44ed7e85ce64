// SPDX-License-Identifier: GPL-3.0-or-later
// The find dialog: forward and backward searches on a real pane, the keyword history, the
// dialog's layout and the states before the first opening and while hidden.

#include "dialogs/FindDialog.h"
#include "gui/MessageBox.h"
#include "mainform/MainForm.h"
#include "pane/RichEdit.h"
#include "settings/SettingsFile.h"
#include "tests/support/DialogHooksGuard.h"
#include "tests/support/WindowControls.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QWindow>
#include <QtTest>
#include <memory>
#include <optional>

using platform::TMessageBoxRequest;
using platform::TMsgDlgBtn;

class TestFind : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void searches_data();
    void searches();
    void findBackwardBounds_data();
    void findBackwardBounds();
    void history();
    void nothingBeforeFirstOpening();
    void emptyKeywordWhileHiddenOpensDialog();
    void targetStaysUntilOpenedAgain();
    void hitScrolledIntoView();
    void layoutAndClosing();
    void keysFromMainWindowAndDialog();
    void dialogKeys_data();
    void dialogKeys();
    void reopenedDialogIsReadyToType();
    void keyboardSearch();
    void dialogMovesOffTheMatch_data();
    void dialogMovesOffTheMatch();
    void boxesOpenAboveTheDialog_data();
    void boxesOpenAboveTheDialog();

private:
    // A main window (settings in a temporary folder) with its find dialog; the pane holds
    // "one key" and "two key" with the caret at its end.
    void CreateWindow();
    // Ctrl+F typed in MainEditor, as the user opens the dialog.
    void OpenWithCtrlF();

    std::optional<testsupport::TDialogHooksGuard> Hooks;
    QStringList FMessages;
    std::unique_ptr<QTemporaryDir> FDir;
    std::unique_ptr<TMainForm> FForm;
    TdlgFind* FDialog = nullptr;
};

void TestFind::init() {
    Hooks.emplace();
    FMessages.clear();
    dialoghooks::MessageDlg.Set([this](const TMessageBoxRequest& Request) {
        // Every box of the dialog is an information with the single button OK.
        if (Request.Type != platform::TMsgDlgType::Information ||
            Request.Buttons != platform::TMsgDlgButtons{TMsgDlgBtn::OK})
            FMessages << QStringLiteral("unexpected box: ") + Request.Text;
        else
            FMessages << Request.Text;
        return TMsgDlgBtn::OK;
    });
}

void TestFind::cleanup() {
    FDialog = nullptr;
    FForm.reset();
    FDir.reset();
    Hooks.reset();
}

void TestFind::CreateWindow() {
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    FDir = std::make_unique<QTemporaryDir>();
    SetSettingsFileName(FDir->filePath(QStringLiteral("vantrel.ini")));
    FForm = std::make_unique<TMainForm>();
    FDialog = ControlOf<TdlgFind>(FForm, "dlgFind");
    FForm->show();
    QApplication::setActiveWindow(FForm.get());
    QVERIFY(QTest::qWaitForWindowActive(FForm.get()));
    MainEditorOf(FForm)->AppendLine(QStringLiteral("one key"));
    MainEditorOf(FForm)->AppendLine(QStringLiteral("two key"));
    // Appends leave the caret where it was; these searches start from the end.
    MainEditorOf(FForm)->SetSelStart(MainEditorOf(FForm)->TextLength());
}

void TestFind::OpenWithCtrlF() {
    FForm->activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), FForm.get());
    MainEditorOf(FForm)->setFocus();
    QTRY_VERIFY(MainEditorOf(FForm)->hasFocus());
    QTest::keyClick(MainEditorOf(FForm), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(FDialog->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), FDialog);
}

void TestFind::searches_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<QString>("steps"); // N: F3, P: Shift+F3
    // Per step: the message shown (empty for none), "@", then selection start "+" length.
    QTest::addColumn<QStringList>("expected");

    const QString End = QStringLiteral("最後まで検索しました.");
    const QString Top = QStringLiteral("先頭まで検索しました.");
    QTest::newRow("forward from the top, three hits, then the message twice")
        << "x err\ny err\nz err" << 17 << "err" << false << false << "NNNNN"
        << QStringList{"@2+3", "@8+3", "@14+3", End + "@14+3", End + "@14+3"};
    QTest::newRow("backward over ab ab ab") << "ab ab ab" << 8 << "ab" << false << false << "PPPP"
                                            << QStringList{"@6+2", "@3+2", "@0+2", Top + "@0+2"};
    QTest::newRow("backward abb in abbb")
        << "abbb" << 4 << "abb" << false << false << "P" << QStringList{"@0+3"};
    QTest::newRow("backward folds ASCII")
        << "an error here" << 13 << "ERROR" << false << false << "P" << QStringList{"@3+5"};
    QTest::newRow("forward ignores case")
        << "an error here" << 13 << "ERROR" << false << false << "N" << QStringList{"@3+5"};
    QTest::newRow("backward with match case") << "ERROR error" << 11 << "error" << true << false
                                              << "PP" << QStringList{"@6+5", Top + "@6+5"};
    QTest::newRow("forward with match case") << "error ERROR" << 0 << "ERROR" << true << false
                                             << "NN" << QStringList{"@6+5", End + "@6+5"};
    QTest::newRow("full-width letters are not folded backward")
        << "ａｂｃ" << 3 << "ＡＢＣ" << false << false << "P" << QStringList{Top + "@3+0"};
    QTest::newRow("whole word forward") << "concat cat cats" << 0 << "cat" << false << true << "NN"
                                        << QStringList{"@7+3", End + "@7+3"};
    QTest::newRow("whole word backward") << "cat concat cat_x" << 16 << "cat" << false << true
                                         << "PP" << QStringList{"@0+3", Top + "@0+3"};
    QTest::newRow("not found keeps the caret") << "alpha\nbeta" << 2 << "gamma" << false << false
                                               << "NP" << QStringList{End + "@2+0", Top + "@2+0"};
    QTest::newRow("backward from the caret, not the end")
        << "ab ab ab" << 4 << "ab" << false << false << "P" << QStringList{"@0+2"};
    // Both directions search the pane's real characters: a no-break space is found as
    // itself, and a blank does not match it.
    QTest::newRow("no-break space forward")
        << "a b a\u00a0b" << 0 << "a\u00a0b" << false << false << "N" << QStringList{"@4+3"};
    QTest::newRow("no-break space backward")
        << "a\u00a0b a b" << 7 << "a\u00a0b" << false << false << "P" << QStringList{"@0+3"};
    QTest::newRow("blank does not match a no-break space")
        << "a\u00a0b a b" << 0 << "a b" << false << false << "NP"
        << QStringList{"@4+3", Top + "@4+3"};
    QTest::newRow("forward after the selection, then back")
        << "k1 k k k" << 0 << "k" << false << false << "NNP" << QStringList{"@0+1", "@3+1", "@0+1"};
}

void TestFind::searches() {
    QFETCH(QString, text);
    QFETCH(int, caret);
    QFETCH(QString, keyword);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(QString, steps);
    QFETCH(QStringList, expected);

    TRichEdit Pane;
    Pane.setPlainText(text);
    Pane.SetSelStart(caret);
    TdlgFind Dialog;
    Dialog.ShowFor(&Pane);
    Dialog.txtKeyword->setEditText(keyword);
    Dialog.chkMatchCase->setChecked(matchCase);
    Dialog.chkMatchWord->setChecked(wholeWord);

    QStringList Outcome;
    for (const QChar Step : steps) {
        FMessages.clear();
        if (Step == u'N')
            Dialog.FindNext();
        else
            Dialog.FindPrev();
        Outcome << FMessages.join(QLatin1Char('|')) +
                       QStringLiteral("@%1+%2").arg(Pane.SelStart()).arg(Pane.SelLength());
    }
    QCOMPARE(Outcome, expected);
}

void TestFind::findBackwardBounds_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("keyword");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("hit");
    QTest::newRow("start 0") << "abc"
                             << "a" << 0 << -1;
    QTest::newRow("start beyond the text") << "abc"
                                           << "a" << 4 << -1;
    QTest::newRow("empty keyword") << "abc"
                                   << "" << 3 << -1;
    QTest::newRow("keyword longer than start") << "abc"
                                               << "abc" << 2 << -1;
    QTest::newRow("hit at offset 0 fills start") << "abc"
                                                 << "abc" << 3 << 0;
    QTest::newRow("hit must end before start") << "xab"
                                               << "ab" << 2 << -1;
    QTest::newRow("fold second unit of a pair only for a..z") << "Ａa"
                                                              << "ＡA" << 2 << 0;
    QTest::newRow("non-letters compare exactly") << "[x]"
                                                 << "{X}" << 3 << -1;
}

void TestFind::findBackwardBounds() {
    QFETCH(QString, text);
    QFETCH(QString, keyword);
    QFETCH(int, start);
    QFETCH(int, hit);
    QCOMPARE(TdlgFind::FindBackward(text, keyword, start, false, false), hit);
}

void TestFind::history() {
    TRichEdit Pane;
    Pane.setPlainText(QStringLiteral("nothing to see"));
    TdlgFind Dialog;
    Dialog.ShowFor(&Pane);
    for (const QString& Keyword : {QStringLiteral("Error"), QStringLiteral("error"),
                                   QStringLiteral("warn"), QStringLiteral("WARN")}) {
        Dialog.txtKeyword->setEditText(Keyword);
        Dialog.FindNext();
        QCOMPARE(Dialog.txtKeyword->currentText(), Keyword);
    }
    QStringList Items;
    for (int I = 0; I < Dialog.txtKeyword->count(); ++I)
        Items << Dialog.txtKeyword->itemText(I);
    QCOMPARE(Items, (QStringList{"Error", "warn"}));
    // Keywords that were never found are remembered too, and a backward search records them.
    Dialog.txtKeyword->setEditText(QStringLiteral("ｅｒｒｏｒ"));
    Dialog.FindPrev();
    QCOMPARE(Dialog.txtKeyword->count(), 3);
}

void TestFind::nothingBeforeFirstOpening() {
    TRichEdit Pane;
    Pane.setPlainText(QStringLiteral("abc abc"));
    Pane.SetSelStart(7);
    TdlgFind Dialog;
    Dialog.txtKeyword->setEditText(QStringLiteral("abc"));
    Dialog.FindNext();
    Dialog.FindPrev();
    QVERIFY(!Dialog.isVisible());
    QVERIFY(FMessages.isEmpty());
    QCOMPARE(Dialog.txtKeyword->count(), 0);
    QCOMPARE(Pane.SelStart(), 7);
}

void TestFind::emptyKeywordWhileHiddenOpensDialog() {
    TRichEdit Pane;
    Pane.setPlainText(QStringLiteral("abc"));
    TdlgFind Dialog;
    Dialog.ShowFor(&Pane);
    Dialog.btnExit->click();
    QVERIFY(!Dialog.isVisible());
    Dialog.FindNext();
    QVERIFY(Dialog.isVisible());
    QVERIFY(FMessages.isEmpty());
    QCOMPARE(Dialog.txtKeyword->count(), 0);
    QCOMPARE(Dialog.TargetEditor(), &Pane);
    Dialog.btnExit->click();
    Dialog.FindPrev();
    QVERIFY(Dialog.isVisible());
    QVERIFY(FMessages.isEmpty());
}

void TestFind::targetStaysUntilOpenedAgain() {
    TRichEdit Main, Sub;
    Main.setPlainText(QStringLiteral("main has key"));
    Sub.setPlainText(QStringLiteral("key in sub"));
    TdlgFind Dialog;
    Dialog.ShowFor(&Sub);
    Dialog.txtKeyword->setEditText(QStringLiteral("key"));
    Dialog.btnExit->click();
    Main.setFocus();
    Dialog.FindNext();
    QCOMPARE(Sub.SelStart(), 0);
    QCOMPARE(Sub.SelLength(), 3);
    QCOMPARE(Main.SelLength(), 0);
    Dialog.ShowFor(&Main);
    Dialog.FindNext();
    QCOMPARE(Main.SelStart(), 9);
    QCOMPARE(Main.SelLength(), 3);
}

void TestFind::hitScrolledIntoView() {
    TRichEdit Pane;
    Pane.resize(300, 120);
    QStringList Lines;
    for (int I = 0; I < 400; ++I)
        Lines << QStringLiteral("line %1").arg(I);
    Lines << QStringLiteral("the needle");
    Pane.setPlainText(Lines.join(QLatin1Char('\n')));
    Pane.show();
    Pane.SetSelStart(0);
    Pane.verticalScrollBar()->setValue(0);
    TdlgFind Dialog;
    Dialog.ShowFor(&Pane);
    Dialog.txtKeyword->setEditText(QStringLiteral("needle"));
    Dialog.FindNext();
    QCOMPARE(Pane.SelLength(), 6);
    QCOMPARE(Pane.textCursor().selectedText(), QStringLiteral("needle"));
    QVERIFY(Pane.verticalScrollBar()->value() > 0);
    QVERIFY(Pane.viewport()->rect().contains(Pane.cursorRect().center()));
}

void TestFind::layoutAndClosing() {
    TdlgFind Dialog;
    TRichEdit Pane;
    QVERIFY(Dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!Dialog.isModal());
    QCOMPARE(Dialog.windowTitle(), QStringLiteral("検索"));
    QCOMPARE(Dialog.CurrentField(), Dialog.txtKeyword);
    QVERIFY(!Dialog.chkMatchRegx->isEnabled());
    Dialog.move(3, 5);
    Dialog.ShowFor(&Pane);
    QVERIFY(!Dialog.txtReplace->isVisible());
    QVERIFY(!Dialog.lbReplace->isVisible());
    QVERIFY(!Dialog.btnAllReplace->isVisible());
    QCOMPARE(Dialog.chkMatchCase->y(), 56);
    QCOMPARE(Dialog.chkMatchWord->y(), 80);
    QCOMPARE(Dialog.chkMatchRegx->y(), 104);
    QCOMPARE(Dialog.btnFindPrev->y(), 16);
    QCOMPARE(Dialog.btnFindNext->y(), 48);
    QCOMPARE(Dialog.btnExit->y(), 120);
    const QRect Screen = QGuiApplication::primaryScreen()->geometry();
    const QRect Frame = Dialog.frameGeometry();
    QCOMPARE(Frame.x(), (Screen.width() - Frame.width()) / 2);
    QCOMPARE(Frame.y(), (Screen.height() - Frame.height()) / 2);
    // 前方検索 is the default button; Enter on a focused button presses that one.
    QVERIFY(Dialog.btnFindNext->isDefault());
    for (QPushButton* Button : {Dialog.btnFindPrev, Dialog.btnFindNext, Dialog.btnExit})
        QVERIFY(Button->autoDefault());
    Dialog.txtKeyword->setEditText(QStringLiteral("kept"));
    // Closing only hides; reopening centres again and keeps the keyword.
    Dialog.close();
    QVERIFY(!Dialog.isVisible());
    Dialog.move(1, 1);
    Dialog.ShowFor(&Pane);
    QCOMPARE(Dialog.frameGeometry().x(), (Screen.width() - Dialog.frameGeometry().width()) / 2);
    QCOMPARE(Dialog.txtKeyword->currentText(), QStringLiteral("kept"));
}

void TestFind::keysFromMainWindowAndDialog() {
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    TMainForm Form;
    TdlgFind& Dialog = *ControlOf<TdlgFind>(Form, "dlgFind");
    Form.show();
    QVERIFY(QTest::qWaitForWindowActive(&Form));
    MainEditorOf(Form)->AppendLine(QStringLiteral("one key"));
    MainEditorOf(Form)->AppendLine(QStringLiteral("two key"));
    MainEditorOf(Form)->SetSelStart(0);

    // F3 before the first opening does nothing.
    QTest::keyClick(MainEditorOf(Form), Qt::Key_F3);
    QVERIFY(!Dialog.isVisible());
    QCOMPARE(MainEditorOf(Form)->SelLength(), 0);

    QTest::keyClick(MainEditorOf(Form), Qt::Key_F, Qt::ControlModifier);
    QVERIFY(Dialog.isVisible());
    QCOMPARE(Dialog.TargetEditor(), MainEditorOf(Form));
    QTRY_COMPARE(QApplication::activeWindow(), &Dialog);
    Dialog.txtKeyword->setFocus();
    Dialog.txtKeyword->setEditText(QStringLiteral("key"));
    // F3 typed in the dialog searches.
    QTest::keyClick(Dialog.txtKeyword, Qt::Key_F3);
    QCOMPARE(MainEditorOf(Form)->SelStart(), 4);
    QCOMPARE(MainEditorOf(Form)->SelLength(), 3);

    // The hit took the focus into the pane; F3 and Shift+F3 go on from there.
    QTRY_VERIFY(MainEditorOf(Form)->hasFocus());
    QTest::keyClick(MainEditorOf(Form), Qt::Key_F3);
    QCOMPARE(MainEditorOf(Form)->SelStart(), 12);
    Dialog.activateWindow();
    QTRY_COMPARE(QApplication::activeWindow(), &Dialog);
    Dialog.txtKeyword->setFocus();
    QTest::keyClick(Dialog.txtKeyword, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(MainEditorOf(Form)->SelStart(), 4);
    QVERIFY(FMessages.isEmpty());
}

// Keys typed in the keyword field: the dialog's own accelerators (buttons, label, check boxes)
// act in the dialog, even where the main window has a command on the same key (Alt+X is its
// exit), and no Alt combination is typed into the field.
void TestFind::dialogKeys_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("visible");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("matchWord");
    QTest::addColumn<QString>("selection"); // MainEditor's, as start + length

    QTest::newRow("Alt+X closes the dialog") << int(Qt::Key_X) << false << false << false << "15+0";
    QTest::newRow("Alt+P searches backward") << int(Qt::Key_P) << true << false << false << "12+3";
    QTest::newRow("Alt+C checks match case") << int(Qt::Key_C) << true << true << false << "15+0";
    QTest::newRow("Alt+W checks whole word") << int(Qt::Key_W) << true << false << true << "15+0";
    // Alt+N, shared by the label 条件(&N) and 前方検索(&N), searches from the field it names.
    QTest::newRow("Alt+N searches forward") << int(Qt::Key_N) << true << false << false << "4+3";
    // The main menu's mnemonics belong to the main window, and other letters to nothing.
    for (const char Letter : QByteArray("FESTHQZ1"))
        QTest::addRow("Alt+%c types nothing", Letter)
            << int(Letter) << true << false << false << "15+0";
}

void TestFind::dialogKeys() {
    QFETCH(int, key);
    QFETCH(bool, visible);
    QFETCH(bool, matchCase);
    QFETCH(bool, matchWord);
    QFETCH(QString, selection);
    CreateWindow();
    OpenWithCtrlF();
    QWidget* Field = QApplication::focusWidget();
    QCOMPARE(Field, FDialog->txtKeyword);
    QTest::keyClicks(Field, QStringLiteral("key"));

    QTest::keyClick(Field, static_cast<Qt::Key>(key), Qt::AltModifier);
    // A button or check box answers its accelerator with an animated click.
    QTRY_COMPARE(FDialog->isVisible(), visible);
    QTRY_COMPARE(FDialog->chkMatchCase->isChecked(), matchCase);
    QTRY_COMPARE(FDialog->chkMatchWord->isChecked(), matchWord);
    QTRY_COMPARE(QStringLiteral("%1+%2")
                     .arg(MainEditorOf(FForm)->SelStart())
                     .arg(MainEditorOf(FForm)->SelLength()),
                 selection);
    QCOMPARE(FDialog->txtKeyword->currentText(), QStringLiteral("key"));
    QVERIFY(FForm->isVisible());
    QCOMPARE(FMessages, QStringList());
}

// At every opening the keyword field has the focus with its text selected, so typing replaces
// the keyword, also after the dialog was closed with its button.
void TestFind::reopenedDialogIsReadyToType() {
    CreateWindow();
    OpenWithCtrlF();
    QCOMPARE(QApplication::focusWidget(), FDialog->txtKeyword);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("first"));
    QTest::mouseClick(FDialog->btnExit, Qt::LeftButton);
    QVERIFY(!FDialog->isVisible());

    OpenWithCtrlF();
    QCOMPARE(QApplication::focusWidget(), FDialog->txtKeyword);
    QCOMPARE(FDialog->txtKeyword->lineEdit()->selectedText(), QStringLiteral("first"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("second"));
    QCOMPARE(FDialog->txtKeyword->currentText(), QStringLiteral("second"));

    // Ctrl+F while the dialog is open, after a hit took the focus into the pane, does the same.
    FDialog->txtKeyword->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("key"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3);
    QTRY_VERIFY(MainEditorOf(FForm)->hasFocus());
    QVERIFY(FDialog->isVisible());
    OpenWithCtrlF();
    QCOMPARE(QApplication::focusWidget(), FDialog->txtKeyword);
    QCOMPARE(FDialog->txtKeyword->lineEdit()->selectedText(), QStringLiteral("key"));
}

// The dialog is used from the keyboard alone: Enter in the keyword field searches forward (the
// default button), Enter on a focused button presses that button, Alt+N from elsewhere in the
// dialog goes to the keyword field and from the field searches, Esc closes the dialog.
void TestFind::keyboardSearch() {
    CreateWindow();
    auto Selection = [this] {
        return QStringLiteral("%1+%2")
            .arg(MainEditorOf(FForm)->SelStart())
            .arg(MainEditorOf(FForm)->SelLength());
    };
    OpenWithCtrlF();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("key"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Selection(), QStringLiteral("4+3"));
    QVERIFY(FDialog->isVisible());
    QTRY_VERIFY(MainEditorOf(FForm)->hasFocus());

    // Again from a fresh opening, where the keyword (now in the history) is selected.
    OpenWithCtrlF();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(Selection(), QStringLiteral("12+3"));

    // Tab to 後方検索 and Enter: backward.
    OpenWithCtrlF();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), FDialog->btnFindPrev);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_COMPARE(Selection(), QStringLiteral("4+3"));

    // Alt+N from a check box goes to the field, with its text selected, and searches no more.
    OpenWithCtrlF();
    for (int I = 0; I < 4; ++I)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), FDialog->chkMatchCase);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(QApplication::focusWidget(), FDialog->txtKeyword);
    QCOMPARE(FDialog->txtKeyword->lineEdit()->selectedText(), QStringLiteral("key"));
    QCOMPARE(Selection(), QStringLiteral("4+3"));
    // From the field it searches forward.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_N, Qt::AltModifier);
    QTRY_COMPARE(Selection(), QStringLiteral("12+3"));

    OpenWithCtrlF();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    QVERIFY(!FDialog->isVisible());
    QCOMPARE(Selection(), QStringLiteral("12+3"));
    QCOMPARE(FMessages, QStringList());
}

// A match found under the dialog is not hidden by it: the dialog moves off it, staying on the
// screen; a dialog that does not cover the match stays where it is.
void TestFind::dialogMovesOffTheMatch_data() {
    QTest::addColumn<bool>("covering");
    QTest::newRow("dialog over the match") << true;
    QTest::newRow("dialog elsewhere") << false;
}

void TestFind::dialogMovesOffTheMatch() {
    QFETCH(bool, covering);
    CreateWindow();
    OpenWithCtrlF();
    TRichEdit* Pane = MainEditorOf(FForm);
    const QRect Screen = FDialog->screen()->availableGeometry();
    const QPoint PaneTop = Pane->viewport()->mapToGlobal(QPoint(0, 0));
    const QPoint Place = covering
                             ? PaneTop - QPoint(20, 20)
                             : Screen.bottomRight() - QPoint(FDialog->frameGeometry().width(),
                                                             FDialog->frameGeometry().height());
    FDialog->move(Place);
    QTRY_COMPARE(FDialog->frameGeometry().topLeft(), Place);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("key"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(Pane->SelStart(), 4);
    // The match's characters on the screen.
    QTextCursor Start = Pane->textCursor();
    Start.setPosition(Pane->SelStart());
    QTextCursor End = Pane->textCursor();
    End.setPosition(Pane->SelStart() + Pane->SelLength());
    const QRect Match(Pane->viewport()->mapToGlobal(Pane->cursorRect(Start).topLeft()),
                      Pane->viewport()->mapToGlobal(Pane->cursorRect(End).bottomRight()));
    if (covering) {
        QVERIFY(QRect(Place, FDialog->frameGeometry().size()).intersects(Match));
        QTRY_VERIFY(!FDialog->frameGeometry().intersects(Match));
        QVERIFY(Screen.contains(FDialog->frameGeometry()));
    } else {
        QCOMPARE(FDialog->frameGeometry().topLeft(), Place);
    }
    QVERIFY(FDialog->isVisible());
}

// While a message box or another modal dialog is open, the always-on-top find dialog leaves
// the top band, so the box is never hidden behind it; afterwards it is on top again.
void TestFind::boxesOpenAboveTheDialog_data() {
    QTest::addColumn<QString>("kind");
    QTest::newRow("warning box") << "box";
    QTest::newRow("colour dialog") << "colour";
}

void TestFind::boxesOpenAboveTheDialog() {
    QFETCH(QString, kind);
    CreateWindow();
    OpenWithCtrlF();
    auto OnTop = [this] {
        return FDialog->windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    };
    QVERIFY(OnTop());

    std::unique_ptr<QMessageBox> Box;
    QDialog* Modal = ControlOf<QColorDialog>(FForm, "ColorDialog1");
    if (kind == QLatin1String("box")) {
        Box = platform::CreateMessageBox({QStringLiteral("警告"),
                                          QStringLiteral("text"),
                                          platform::TMsgDlgType::Warning,
                                          {TMsgDlgBtn::OK},
                                          TMsgDlgBtn::OK},
                                         FForm.get());
        Modal = Box.get();
    }
    Modal->setModal(true);
    Modal->show();
    QVERIFY(QApplication::activeModalWidget() == Modal);
    QTRY_VERIFY(!OnTop());
    QVERIFY(FDialog->isVisible());
    Modal->close();
    QTRY_VERIFY(OnTop());
    QVERIFY(FDialog->isVisible());
    QVERIFY(FDialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

QTEST_MAIN(TestFind)
#include "tst_find.moc"
