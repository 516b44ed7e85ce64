// SPDX-License-Identifier: GPL-3.0-or-later
// Shortcut keys as the main window routes them: the focused pane's pop-up menu first, then
// the main menu (hidden items included), then the actions; a disabled item swallows the key.
// Every handler is replaced by a recorder, so a case checks which command a key reached.

#include "mainform/MainForm.h"
#include "tests/support/WindowControls.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

class TstMainFormShortcuts : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void routing_data();
    void routing();
    void keysInAnotherWindowSkipThePopupMenu_data();
    void keysInAnotherWindowSkipThePopupMenu();
    void paneNeverSeesTheEditKeys();
    void altLetterIsNeverText_data();
    void altLetterIsNeverText();
    void menuMnemonicOpensMenu();
    void noTwoCommandsShareAKey();

private:
    QWidget* FocusTarget(const QString& Name) const;
    TMainForm* Form = nullptr;
    QStringList Ran;
};

// Each case gets a fresh window, shown and made active before any key is sent. The clipboard holds
// text so the pane's paste stays enabled; the "main: paste" row depends on this.
void TstMainFormShortcuts::init() {
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QGuiApplication::clipboard()->setText(QStringLiteral("from the clipboard"));
    Form = new TMainForm;
    Form->show();
    QApplication::setActiveWindow(Form);
    QVERIFY(QTest::qWaitForWindowActive(Form));
    Ran.clear();
    // Record which command or own menu item ran instead of running it.
    const QList<TAction*> All = Form->findChildren<TAction*>();
    for (TAction* A : All) {
        if (A->OnExecute) {
            const QString Name = A->objectName();
            // Name is captured by value, so each recorder logs its own action's object name even
            // though the loop variable changes.
            A->OnExecute = [this, Name](QObject*) { Ran << Name; };
        }
    }
    // "first" is the first five characters of each pane's line, so the
    // SetSelStart(0)/SetSelLength(5) pair in routing selects real text instead of an empty range.
    MainEditorOf(Form)->AppendLine(QStringLiteral("first line in the upper pane"));
    SubEditorOf(Form)->AppendLine(QStringLiteral("first line in the lower pane"));
}

void TstMainFormShortcuts::cleanup() {
    // Deleting the window also deletes its actions and their recorders, so no replaced handler
    // carries over into the next case.
    delete Form;
    Form = nullptr;
}

// Maps the data column's focus name to a control. Any name other than the first three falls back
// to the FontName combo box.
QWidget* TstMainFormShortcuts::FocusTarget(const QString& Name) const {
    if (Name == QLatin1String("MainEditor"))
        return MainEditorOf(Form);
    if (Name == QLatin1String("SubEditor"))
        return SubEditorOf(Form);
    if (Name == QLatin1String("FontSize"))
        return ControlOf<QLineEdit>(Form, "FontSize");
    return ControlOf<QComboBox>(Form, "FontName");
}

void TstMainFormShortcuts::routing_data() {
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("mainSelection"); // some text selected in MainEditor
    QTest::addColumn<bool>("subSelection");  // some text selected in SubEditor
    QTest::addColumn<QKeySequence>("key");
    // An empty expected string becomes an empty list in the check, so it means that no recorded
    // command ran at all.
    QTest::addColumn<QString>("expected"); // command that ran, empty for none

    const QKeySequence CtrlC(Qt::CTRL | Qt::Key_C), CtrlX(Qt::CTRL | Qt::Key_X),
        CtrlV(Qt::CTRL | Qt::Key_V), CtrlZ(Qt::CTRL | Qt::Key_Z);
    // In a pane the pop-up menu takes the edit keys and follows the state of the pane they
    // act on.
    QTest::newRow("main: copy with selection")
        << "MainEditor" << true << false << CtrlC << "EditCopyCmd";
    // Without a selection the pop-up menu's copy item is disabled. It still takes the key, so
    // neither the pane nor the main menu acts on Ctrl+C.
    QTest::newRow("main: copy without selection swallowed")
        << "MainEditor" << false << false << CtrlC << "";
    QTest::newRow("main: cut with selection")
        << "MainEditor" << true << false << CtrlX << "EditCutCmd";
    QTest::newRow("main: paste") << "MainEditor" << false << false << CtrlV << "EditPasteCmd";
    QTest::newRow("main: undo with nothing to undo swallowed")
        << "MainEditor" << false << false << CtrlZ << "";
    QTest::newRow("sub: copy of a sub-only selection")
        << "SubEditor" << false << true << CtrlC << "EditCopyCmd";
    QTest::newRow("sub: cut of a sub-only selection")
        << "SubEditor" << false << true << CtrlX << "EditCutCmd";
    // Only the focused pane's selection counts: a selection in the upper pane leaves copy disabled
    // while the lower pane has the focus.
    QTest::newRow("sub: the upper pane's selection does not count")
        << "SubEditor" << true << false << CtrlC << "";
    // In the font boxes the Edit menu's own items, always enabled, take them.
    QTest::newRow("size box: paste") << "FontSize" << false << false << CtrlV << "EditPasteItem";
    QTest::newRow("size box: copy") << "FontSize" << false << false << CtrlC << "EditCopyItem";
    QTest::newRow("name box: undo") << "FontName" << false << false << CtrlZ << "EditUndoItem";
    QTest::newRow("name box: cut") << "FontName" << false << false << CtrlX << "EditCutItem";
    // Other commands, wherever the focus is.
    QTest::newRow("hidden new item")
        << "MainEditor" << false << false << QKeySequence(Qt::CTRL | Qt::Key_N) << "FileNewCmd";
    // Ctrl+R is expected to run nothing, yet no check here shows that anything takes it.
    QTest::newRow("replace does nothing")
        << "MainEditor" << false << false << QKeySequence(Qt::CTRL | Qt::Key_R) << "";
    QTest::newRow("open") << "SubEditor" << false << false << QKeySequence(Qt::CTRL | Qt::Key_O)
                          << "FileOpenCmd";
    QTest::newRow("save") << "MainEditor" << false << false << QKeySequence(Qt::CTRL | Qt::Key_S)
                          << "FileSaveCmd";
    QTest::newRow("print") << "FontSize" << false << false << QKeySequence(Qt::CTRL | Qt::Key_P)
                           << "FilePrintCmd";
    QTest::newRow("exit") << "MainEditor" << false << false << QKeySequence(Qt::ALT | Qt::Key_X)
                          << "FileExitCmd";
    QTest::newRow("find") << "MainEditor" << false << false << QKeySequence(Qt::CTRL | Qt::Key_F)
                          << "SearchFind";
    QTest::newRow("find next") << "SubEditor" << false << false << QKeySequence(Qt::Key_F3)
                               << "SearchFindNext";
    QTest::newRow("find previous") << "MainEditor" << false << false
                                   << QKeySequence(Qt::SHIFT | Qt::Key_F3) << "SearchFindPrev";
    // Formatting and the focus keys, from any control of the window.
    const auto CtrlShift = [](Qt::Key K) { return QKeySequence(Qt::CTRL | Qt::SHIFT | K); };
    QTest::newRow("bold") << "MainEditor" << true << false << QKeySequence(Qt::CTRL | Qt::Key_B)
                          << "FormatBoldCmd";
    QTest::newRow("italic") << "SubEditor" << false << false << QKeySequence(Qt::CTRL | Qt::Key_I)
                            << "FormatItalicCmd";
    QTest::newRow("underline in the size box")
        << "FontSize" << false << false << QKeySequence(Qt::CTRL | Qt::Key_U)
        << "FormatUnderlineCmd";
    QTest::newRow("align left in the name box")
        << "FontName" << false << false << CtrlShift(Qt::Key_L) << "FormatLeftCmd";
    QTest::newRow("centre") << "MainEditor" << false << false << CtrlShift(Qt::Key_E)
                            << "FormatCenterCmd";
    QTest::newRow("align right") << "MainEditor" << false << false << CtrlShift(Qt::Key_R)
                                 << "FormatRightCmd";
    QTest::newRow("bullets") << "MainEditor" << false << false << CtrlShift(Qt::Key_B)
                             << "FormatBulletsCmd";
    QTest::newRow("next region") << "MainEditor" << false << false << QKeySequence(Qt::Key_F6)
                                 << "FocusNextCmd";
    QTest::newRow("previous region")
        << "FontSize" << false << false << QKeySequence(Qt::SHIFT | Qt::Key_F6) << "FocusPrevCmd";
    // A plain letter matches no shortcut, so it is typed into the pane and nothing is recorded.
    QTest::newRow("plain letter is typed")
        << "MainEditor" << false << false << QKeySequence(Qt::Key_A) << "";
}

// Selections are made before the focus moves, and both "before" texts are read after the focus
// settles. A key that wrongly reached the lower pane or the size box would therefore show up as
// changed text.
void TstMainFormShortcuts::routing() {
    QFETCH(QString, focus);
    QFETCH(bool, mainSelection);
    QFETCH(bool, subSelection);
    QFETCH(QKeySequence, key);
    QFETCH(QString, expected);

    if (mainSelection) {
        MainEditorOf(Form)->SetSelStart(0);
        MainEditorOf(Form)->SetSelLength(5);
    }
    if (subSelection) {
        SubEditorOf(Form)->SetSelStart(0);
        SubEditorOf(Form)->SetSelLength(5);
    }
    QWidget* Target = FocusTarget(focus);
    Target->setFocus();
    QTRY_VERIFY(Target->hasFocus());
    const QString SubBefore = SubEditorOf(Form)->Text();
    const QString SizeBefore = ControlOf<QLineEdit>(Form, "FontSize")->text();
    QTest::keySequence(Target, key);

    // Comparing whole lists also catches a key that ran two commands, for example both a menu item
    // and the pop-up's copy of it.
    QCOMPARE(Ran, expected.isEmpty() ? QStringList() : QStringList{expected});
    // The focused control never handled a routed edit key itself.
    QCOMPARE(SubEditorOf(Form)->Text(), SubBefore);
    if (key != QKeySequence(Qt::Key_A))
        QCOMPARE(ControlOf<QLineEdit>(Form, "FontSize")->text(), SizeBefore);
}

// Ctrl+C and Ctrl+V reach the Edit menu's own items and not the pane commands, because the pop-up
// menu is skipped while another window of the program is active.
void TstMainFormShortcuts::keysInAnotherWindowSkipThePopupMenu_data() {
    QTest::addColumn<QKeySequence>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("paste") << QKeySequence(Qt::CTRL | Qt::Key_V) << "EditPasteItem";
    QTest::newRow("copy") << QKeySequence(Qt::CTRL | Qt::Key_C) << "EditCopyItem";
    QTest::newRow("find next") << QKeySequence(Qt::Key_F3) << "SearchFindNext";
    QTest::newRow("replace") << QKeySequence(Qt::CTRL | Qt::Key_R) << "";
}

void TstMainFormShortcuts::keysInAnotherWindowSkipThePopupMenu() {
    QFETCH(QKeySequence, key);
    QFETCH(QString, expected);
    // A modeless window of the program, as the find dialog is.
    QDialog Dialog(Form);
    auto* Field = new QLineEdit(&Dialog);
    (new QVBoxLayout(&Dialog))->addWidget(Field);
    Field->setText(QStringLiteral("keyword"));
    Dialog.show();
    // The dialog must be the active window; otherwise the keys would be routed as if the main
    // window had them.
    QApplication::setActiveWindow(&Dialog);
    QVERIFY(QTest::qWaitForWindowActive(&Dialog));
    Field->setFocus();
    QTRY_VERIFY(Field->hasFocus());
    QTest::keySequence(Field, key);
    QCOMPARE(Ran, expected.isEmpty() ? QStringList() : QStringList{expected});
    // The field keeps "keyword", so a routed paste did not also insert the clipboard text, and a
    // swallowed key did not type.
    QCOMPARE(Field->text(), QStringLiteral("keyword"));
}

// The clipboard is emptied after the command is disabled, so the window's update finds nothing to
// paste and does not enable it again. Unchanged text with an empty Ran means neither the pop-up
// menu nor the pane handled Ctrl+V.
void TstMainFormShortcuts::paneNeverSeesTheEditKeys() {
    // With the real handlers gone, a swallowed Ctrl+V must not paste through the pane's own
    // key handling either.
    ControlOf<TAction>(Form, "EditPasteCmd")->setEnabled(false);
    MainEditorOf(Form)->setFocus();
    QTRY_VERIFY(MainEditorOf(Form)->hasFocus());
    // Empty the clipboard so the update leaves paste disabled.
    QGuiApplication::clipboard()->clear();
    const QString Before = MainEditorOf(Form)->Text();
    QTest::keyClick(MainEditorOf(Form), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(MainEditorOf(Form)->Text(), Before);
    QVERIFY(Ran.isEmpty());
}

// Builds two panes times four keys, eight rows, named like "MainEditor, Alt+Q".
void TstMainFormShortcuts::altLetterIsNeverText_data() {
    QTest::addColumn<QString>("focus");
    // The key is stored as an int and cast back to Qt::Key in the test.
    QTest::addColumn<int>("key");
    for (const char* Pane : {"MainEditor", "SubEditor"})
        for (const Qt::Key Key : {Qt::Key_Q, Qt::Key_Z, Qt::Key_1, Qt::Key_B})
            QTest::addRow("%s, Alt+%s", Pane, qPrintable(QKeySequence(Key).toString()))
                << QString::fromLatin1(Pane) << int(Key);
}

// Clearing the modified flag first means any character that slipped in shows up in Modified() even
// if the text compared equal. Each row sends the key with Alt and again with Alt+Shift.
void TstMainFormShortcuts::altLetterIsNeverText() {
    QFETCH(QString, focus);
    QFETCH(int, key);
    // The static_cast is valid only because the data rows name the two panes and never a font box.
    auto* Pane = static_cast<TRichEdit*>(FocusTarget(focus));
    Pane->setFocus();
    QTRY_VERIFY(Pane->hasFocus());
    Pane->SetModified(false);
    const QString Before = Pane->Text();
    QTest::keyClick(Pane, static_cast<Qt::Key>(key), Qt::AltModifier);
    QTest::keyClick(Pane, static_cast<Qt::Key>(key), Qt::AltModifier | Qt::ShiftModifier);
    QCOMPARE(Pane->Text(), Before);
    QVERIFY(!Pane->Modified());
    QCOMPARE(Ran, QStringList());
}

// Alt+F must open a menu and not type an "f". QTRY waits because the pop-up may appear only after
// events are processed.
void TstMainFormShortcuts::menuMnemonicOpensMenu() {
    MainEditorOf(Form)->setFocus();
    QTRY_VERIFY(MainEditorOf(Form)->hasFocus());
    const QString Before = MainEditorOf(Form)->Text();
    QTest::keyClick(MainEditorOf(Form), Qt::Key_F, Qt::AltModifier);
    QCOMPARE(MainEditorOf(Form)->Text(), Before);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
}

// Every key of the window's command table belongs to one command: the items bound to a
// command, and the Edit menu's own items that copy one, show its caption.
void TstMainFormShortcuts::noTwoCommandsShareAKey() {
    // Captions are gathered per key as a set, so an Edit menu item that copies a command's caption
    // counts once with it. Only a second, different caption on the same key fails.
    QMap<QKeySequence, QSet<QString>> Captions;
    for (const TAction* A : Form->findChildren<TAction*>())
        if (!A->ShortCut().isEmpty())
            Captions[A->ShortCut()] << A->Caption();
    // Requiring more than 20 distinct keys stops the check from passing on an empty or half-built
    // command table.
    QVERIFY(Captions.size() > 20);
    // The failure message names the key, then its captions joined by commas, so a clash shows
    // every command that claims it.
    for (auto It = Captions.cbegin(); It != Captions.cend(); ++It)
        QVERIFY2(It.value().size() == 1,
                 qPrintable(It.key().toString() + QStringLiteral(": ") +
                            QStringList(It.value().cbegin(), It.value().cend()).join(u", ")));
}

// QTEST_MAIN builds the application object and runs each test function, calling init before and
// cleanup after it, once per data row for data-driven tests.
QTEST_MAIN(TstMainFormShortcuts)
#include "tst_mainform_shortcuts.moc"
