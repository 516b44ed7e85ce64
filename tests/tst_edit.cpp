// SPDX-License-Identifier: GPL-3.0-or-later
// Edit and view commands of the main window: the clipboard and undo on a pane or on the find
// dialog's field, the font and colour dialogs, word wrap, always on top, and the lower pane
// following its newest line.

#include "dialogs/FindDialog.h"
#include "dialogs/FontDialog.h"
#include "mainform/MainForm.h"
#include "tests/support/DialogHooksGuard.h"
#include "tests/support/WindowControls.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QToolButton>
#include <QWindow>
#include <QtTest>
#include <optional>

namespace {

// Replaces the text of a field by typing, as the user does.
void Retype(QLineEdit* Field, const QString& Text) {
    // Focus first so the key clicks reach this field, and select all so the typed text replaces
    // the old text instead of being added to it.
    Field->setFocus();
    Field->selectAll();
    QTest::keyClicks(Field, Text);
}

// Clicks the entry Text of a list.
void ClickItem(QListWidget* List, const QString& Text) {
    // value(0) yields null when no entry has exactly this text, and QVERIFY then records the
    // failure and returns before any click.
    QListWidgetItem* Item = List->findItems(Text, Qt::MatchExactly).value(0);
    QVERIFY(Item);
    // visualItemRect is in viewport coordinates, so the click goes to the viewport, at the centre
    // of the entry.
    QTest::mouseClick(List->viewport(), Qt::LeftButton, {}, List->visualItemRect(Item).center());
}

} // namespace

// Each test function gets a fresh main window from init and loses it in cleanup, so no text,
// selection, focus or dialog hook carries over from one function to the next.
class TestEdit : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void editCommands_data();
    void editCommands();
    void editKeysActOnTheActivePane_data();
    void editKeysActOnTheActivePane();
    void fontDialogChangesMainEditor_data();
    void fontDialogChangesMainEditor();
    void fontDialogKeepsStylesAndSetsColour_data();
    void fontDialogKeepsStylesAndSetsColour();
    void fontDialogOffersTheFaceThatDrawsTheText();
    void wordWrapKeepsPanes();
    void backgroundColourOfBothPanes();
    void alwaysOnTopKeepsPlace();
    void lowerPaneFollowsNewestLine();
    void lowerPaneStaysWhileUserIsInIt();

private:
    // Held in an optional so that its lifetime is exactly one test function: emplaced in init
    // before the window exists, reset in cleanup after the window is deleted.
    std::optional<testsupport::TDialogHooksGuard> Hooks;
    TMainForm* Form = nullptr;
};

void TestEdit::init() {
    // The guard is in place before the window is built, so everything the window does from its
    // construction on runs under it.
    Hooks.emplace();
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    Form = new TMainForm;
    // A fixed size keeps the layout, and with it item rectangles and scroll ranges, the same on
    // every run.
    Form->resize(747, 502);
    Form->show();
    // The focus, key clicks and geometry checks below need a window that is really mapped, not
    // just marked visible.
    QVERIFY(QTest::qWaitForWindowExposed(Form));
}

void TestEdit::cleanup() {
    // The window goes before the guard, the reverse of the order in which init made them.
    delete Form;
    Form = nullptr;
    Hooks.reset();
}

// Each row: which pane is active, whether the find dialog is open with its keyword partly
// selected, the clipboard before, the command; then the clipboard, the keyword and the
// active pane's text afterwards.
void TestEdit::editCommands_data() {
    QTest::addColumn<QString>("Active");
    QTest::addColumn<bool>("DialogOpen");
    QTest::addColumn<bool>("KeywordSelected");
    QTest::addColumn<QString>("Command");
    QTest::addColumn<QString>("ClipboardAfter");
    QTest::addColumn<QString>("KeywordAfter");
    QTest::addColumn<QString>("PaneAfter");

    // The pane's text is "alpha beta" with "beta" selected; the clipboard holds "clip".
    QTest::newRow("copy from pane") << "main" << false << false << "copy"
                                    << "beta"
                                    << "key word"
                                    << "alpha beta";
    // Cut takes "beta" to the clipboard and leaves the space before it, so the pane holds the six
    // characters "alpha ".
    QTest::newRow("cut from pane") << "main" << false << false << "cut"
                                   << "beta"
                                   << "key word"
                                   << "alpha ";
    QTest::newRow("paste into pane") << "main" << false << false << "paste"
                                     << "clip"
                                     << "key word"
                                     << "alpha clip";
    // "typeundo" first types "XY" at the end of the text; one undo takes them away again, and the
    // clipboard keeps "clip".
    QTest::newRow("undo in pane") << "main" << false << false << "typeundo"
                                  << "clip"
                                  << "key word"
                                  << "alpha beta";
    QTest::newRow("copy from lower pane") << "sub" << false << false << "copy"
                                          << "beta"
                                          << "key word"
                                          << "alpha beta";
    QTest::newRow("undo in lower pane") << "sub" << false << false << "typeundo"
                                        << "clip"
                                        << "key word"
                                        << "alpha beta";
    // From this row on the find dialog is open, so the commands act on its keyword field and the
    // pane keeps "alpha beta". With nothing selected in the field, copy still takes the whole
    // keyword.
    QTest::newRow("dialog: copy takes the whole keyword") << "main" << true << false << "copy"
                                                          << "key word"
                                                          << "key word"
                                                          << "alpha beta";
    // Only "key" (positions 0 to 3) is selected, yet cut moves the whole keyword to the clipboard
    // and empties the field.
    QTest::newRow("dialog: cut with part selected") << "main" << true << true << "cut"
                                                    << "key word"
                                                    << ""
                                                    << "alpha beta";
    // With nothing selected in the field, cut does nothing: the clipboard and the keyword both
    // keep their values.
    QTest::newRow("dialog: cut with nothing selected") << "main" << true << false << "cut"
                                                       << "clip"
                                                       << "key word"
                                                       << "alpha beta";
    // Paste replaces the whole keyword, not only the selected "key", which would have given "clip
    // word".
    QTest::newRow("dialog: paste replaces the keyword") << "main" << true << true << "paste"
                                                        << "clip"
                                                        << "clip"
                                                        << "alpha beta";
    // The clipboard holds data with no text, so its text reads as empty and the paste leaves the
    // keyword empty.
    QTest::newRow("dialog: paste without text empties it")
        << "main" << true << false << "pasteempty"
        << ""
        << ""
        << "alpha beta";
}

void TestEdit::editCommands() {
    QFETCH(QString, Active);
    QFETCH(bool, DialogOpen);
    QFETCH(bool, KeywordSelected);
    QFETCH(QString, Command);
    QFETCH(QString, ClipboardAfter);
    QFETCH(QString, KeywordAfter);
    QFETCH(QString, PaneAfter);

    // Active chooses between the upper (main) and the lower (sub) pane.
    TRichEdit* Pane = Active == "main" ? MainEditorOf(Form) : SubEditorOf(Form);
    Pane->AppendLine("alpha beta");
    Pane->setFocus();
    // Focus arrives through events, so the active editor is polled until it follows; every command
    // below acts on it.
    QTRY_COMPARE(Form->ActiveEditor(), Pane);
    if (Command == "typeundo") {
        // "alpha beta" has ten characters, so position 10 puts the caret at its end and the typed
        // "XY" lands after "beta".
        Pane->SetSelStart(10);
        QTest::keyClicks(Pane, "XY");
        QCOMPARE(Pane->Text(), QString("alpha betaXY"));
    }
    // Positions 6 to 9 are "beta"; in the typeundo rows this selection is made after the typing,
    // so the undo follows a selection change.
    Pane->SetSelStart(6);
    Pane->SetSelLength(4);

    TdlgFind* dlgFind = ControlOf<TdlgFind>(Form, "dlgFind");
    QComboBox* Keyword = dlgFind->txtKeyword;
    // The keyword is set even with the dialog closed, so those rows show that the commands leave
    // the field alone.
    Keyword->setEditText("key word");
    if (DialogOpen) {
        // The rows with the dialog open expect the pane given to ShowFor to keep its text.
        dlgFind->ShowFor(Pane);
        QVERIFY(dlgFind->isVisible());
    }
    // setSelection(0, 3) selects "key"; deselect drops any selection that setEditText left.
    if (KeywordSelected)
        Keyword->lineEdit()->setSelection(0, 3);
    else
        Keyword->lineEdit()->deselect();

    QClipboard* Clipboard = QApplication::clipboard();
    // QClipboard takes ownership of the mime data; an empty QMimeData leaves the clipboard without
    // any text format.
    if (Command == "pasteempty")
        Clipboard->setMimeData(new QMimeData); // no text at all
    else
        Clipboard->setText("clip");

    // The commands are called directly with their actions; every Command not matched here, that is
    // "typeundo", falls through to EditUndo.
    if (Command == "copy")
        Form->EditCopy(ControlOf<TAction>(Form, "EditCopyItem"));
    else if (Command == "cut")
        Form->EditCut(ControlOf<TAction>(Form, "EditCutItem"));
    else if (Command.startsWith("paste"))
        Form->EditPaste(ControlOf<TAction>(Form, "EditPasteItem"));
    else
        Form->EditUndo(ControlOf<TAction>(Form, "EditUndoItem"));

    // All three are checked on every row, so a command that touches the wrong target fails as
    // well.
    QCOMPARE(Clipboard->text(), ClipboardAfter);
    QCOMPARE(Keyword->currentText(), KeywordAfter);
    QCOMPARE(Pane->Text(), PaneAfter);
}

// The edit commands take their states from the pane they act on: a selection only in the
// lower pane is copied and cut by its keys and by the tool bar, and the upper pane's own
// selection does not enable them for the lower pane.
void TestEdit::editKeysActOnTheActivePane_data() {
    QTest::addColumn<QString>("How");
    QTest::addColumn<bool>("UpperSelected");
    QTest::addColumn<QString>("ClipboardAfter");
    QTest::addColumn<QString>("LowerAfter");
    QTest::newRow("Ctrl+C") << "Ctrl+C" << false << "beta"
                            << "alpha beta";
    QTest::newRow("Ctrl+X") << "Ctrl+X" << false << "beta"
                            << "alpha ";
    QTest::newRow("copy button") << "CopyButton" << false << "beta"
                                 << "alpha beta";
    QTest::newRow("cut button") << "CutButton" << false << "beta"
                                << "alpha ";
    // The upper pane has its first five characters selected and the lower pane nothing, so copy
    // and cut must not run: the clipboard stays "clip" and the lower text "alpha".
    QTest::newRow("Ctrl+C, nothing selected here") << "Ctrl+C" << true << "clip"
                                                   << "alpha";
    QTest::newRow("Ctrl+X, nothing selected here") << "Ctrl+X" << true << "clip"
                                                   << "alpha";
}

void TestEdit::editKeysActOnTheActivePane() {
    QFETCH(QString, How);
    QFETCH(bool, UpperSelected);
    QFETCH(QString, ClipboardAfter);
    QFETCH(QString, LowerAfter);
    TRichEdit* Upper = MainEditorOf(Form);
    TRichEdit* Lower = SubEditorOf(Form);
    Upper->AppendLine("upper text");
    Upper->SetSelStart(0);
    if (UpperSelected)
        Upper->SetSelLength(5);
    // The lower pane gets the shorter "alpha" in the rows where it must have nothing selected.
    Lower->AppendLine(UpperSelected ? "alpha" : "alpha beta");
    QApplication::clipboard()->setText("clip");
    // Shortcuts are delivered only to the active window.
    QApplication::setActiveWindow(Form);
    QVERIFY(QTest::qWaitForWindowActive(Form));
    Lower->setFocus();
    QTRY_COMPARE(Form->ActiveEditor(), Lower);
    Lower->SetSelStart(6);
    // Positions 6 to 9 are "beta" in "alpha beta"; length 0 in the other rows leaves no selection
    // in the lower pane.
    Lower->SetSelLength(UpperSelected ? 0 : 4);

    if (How.startsWith("Ctrl+")) {
        // The key goes to whichever widget has the focus, which the check above made the lower
        // pane.
        QTest::keyClick(QApplication::focusWidget(), How.endsWith('C') ? Qt::Key_C : Qt::Key_X,
                        Qt::ControlModifier);
    } else {
        // The tool buttons are found by object name; waiting for them to be enabled checks that
        // their state followed the lower pane's selection before the click.
        auto* Button = Form->findChild<QToolButton*>(How);
        QTRY_VERIFY(Button->isEnabled());
        QTest::mouseClick(Button, Qt::LeftButton);
    }
    QCOMPARE(QApplication::clipboard()->text(), ClipboardAfter);
    QCOMPARE(Lower->Text(), LowerAfter);
    // The upper pane keeps its text in every row, the cut rows included.
    QCOMPARE(Upper->Text(), QString("upper text"));
}

void TestEdit::fontDialogChangesMainEditor_data() {
    QTest::addColumn<bool>("Selected");
    QTest::addColumn<bool>("Confirmed");
    QTest::newRow("selection") << true << true;
    QTest::newRow("default text") << false << true;
    // Cancel with a selection present: nothing may change.
    QTest::newRow("cancelled") << true << false;
}

void TestEdit::fontDialogChangesMainEditor() {
    QFETCH(bool, Selected);
    QFETCH(bool, Confirmed);
    MainEditorOf(Form)->AppendLine("main text");
    SubEditorOf(Form)->AppendLine("sub text");
    MainEditorOf(Form)->SetSelStart(0);
    if (Selected)
        MainEditorOf(Form)->SetSelLength(4);
    SubEditorOf(Form)->setFocus(); // the command works on MainEditor all the same
    QTRY_COMPARE(Form->ActiveEditor(), SubEditorOf(Form));

    QFont Offered;
    // The hook stands in for running the dialog: it records the font the dialog was given, shows
    // it, edits it when confirming, clicks OK or Cancel and returns whether it was accepted.
    dialoghooks::FontDialog.Set([&](TFontDialog& Dialog) {
        Offered = Dialog.Font();
        Dialog.show();
        if (Confirmed) {
            Retype(Dialog.edtFace, "IPAGothic");
            Retype(Dialog.edtSize, "21");
            // Picks the style entry with that label; the checks below expect it to give italic.
            ClickItem(Dialog.lstStyle, QStringLiteral("斜体"));
        }
        QTest::mouseClick(Confirmed ? Dialog.btnOK : Dialog.btnCancel, Qt::LeftButton);
        return Dialog.result() == QDialog::Accepted;
    });
    // The size at the main pane's caret or selection before the command, which the dialog must be
    // offered.
    const int SizeBefore = MainEditorOf(Form)->SelAttributes().Size();
    Form->SelectFont(ControlOf<TAction>(Form, "EditFontCmd"));

    QCOMPARE(Offered.pointSize(), SizeBefore);
    // With a selection the command changes the selection's attributes, otherwise the default ones.
    const TTextAttributes Changed =
        Selected ? MainEditorOf(Form)->SelAttributes() : MainEditorOf(Form)->DefAttributes();
    // Written as equalities with Confirmed, so in the cancelled row they check that size 21 and
    // italic did not arrive.
    QCOMPARE(Changed.Size() == 21, Confirmed);
    QCOMPARE(bool(Changed.Style() & fsItalic), Confirmed);
    if (Confirmed)
        QCOMPARE(Changed.Name(), QString("IPAGothic"));
    // The default text is both panes': the lower pane takes its new face and size too.
    const bool Shared = Confirmed && !Selected;
    QCOMPARE(SubEditorOf(Form)->DefAttributes().Size() == 21, Shared);
    QCOMPARE(SubEditorOf(Form)->DefAttributes().Name() == QString("IPAGothic"), Shared);
    // The tool bar shows the result and MainEditor has the focus.
    QCOMPARE(ControlOf<QLineEdit>(Form, "FontSize")->text(),
             QString::number(MainEditorOf(Form)->SelAttributes().Size()));
    // Focus returns through events, hence the polling.
    QTRY_VERIFY(MainEditorOf(Form)->hasFocus());
}

// The dialog confirmed unchanged keeps every attribute of the selection, bold and italic on a
// face that has no such variant included; a colour chosen in it is applied.
void TestEdit::fontDialogKeepsStylesAndSetsColour_data() {
    QTest::addColumn<int>("Style");
    QTest::addColumn<int>("ColorKey"); // key typed in the colour list, 0 for none
    QTest::addColumn<int>("ColorAfter");
    // Each row starts the seven selected characters in red with the given style flags.
    QTest::newRow("bold") << int(fsBold) << 0 << int(clRed);
    QTest::newRow("italic") << int(fsItalic) << 0 << int(clRed);
    QTest::newRow("bold italic, underline, strike-out")
        << int(fsBold | fsItalic | fsUnderline | fsStrikeOut) << 0 << int(clRed);
    // Home and End move the colour list to its first and last entries; the expected colours say
    // these are the automatic colour and white.
    QTest::newRow("white chosen") << int(fsBold) << int(Qt::Key_End) << int(clWhite);
    QTest::newRow("automatic colour chosen")
        << int(fsBold) << int(Qt::Key_Home) << int(clWindowText);
}

void TestEdit::fontDialogKeepsStylesAndSetsColour() {
    QFETCH(int, Style);
    QFETCH(int, ColorKey);
    QFETCH(int, ColorAfter);
    // IPAGothic has only a regular variant: the pane draws bold and italic itself.
    QCOMPARE(QFontDatabase::styles(QStringLiteral("IPAGothic")).size(), 1);
    TRichEdit* Main = MainEditorOf(Form);
    Main->AppendLine("keyword line");
    // Selects the first seven characters, "keyword", so setting and checking cover the same span.
    auto Select = [Main] {
        Main->SetSelStart(0);
        Main->SetSelLength(7);
    };
    Select();
    // These attributes are set on the selection, so they apply to those seven characters only.
    Main->SelAttributes().SetName(QStringLiteral("IPAGothic"));
    Main->SelAttributes().SetSize(14);
    Main->SelAttributes().SetStyle(Style);
    Main->SelAttributes().SetColor(clRed);

    QString ShownStyle;
    // The dialog is confirmed with its contents untouched except, in the rows with a key, the
    // colour.
    dialoghooks::FontDialog.Set([&](TFontDialog& Dialog) {
        Dialog.show();
        ShownStyle = Dialog.edtStyle->text();
        if (ColorKey) {
            Dialog.cmbColor->setFocus();
            QTest::keyClick(Dialog.cmbColor, static_cast<Qt::Key>(ColorKey));
        }
        QTest::mouseClick(Dialog.btnOK, Qt::LeftButton);
        return Dialog.result() == QDialog::Accepted;
    });
    Form->SelectFont(ControlOf<TAction>(Form, "EditFontCmd"));

    // Bold adds 2 and italic 1 to the index into StyleNames: the bold-italic row reads entry 3,
    // bold alone 2, italic alone 1; underline and strike-out do not enter it.
    QCOMPARE(ShownStyle, TFontDialog::StyleNames().value(((Style & fsBold) ? 2 : 0) +
                                                         ((Style & fsItalic) ? 1 : 0)));
    // Selected again before reading, so the checks cover the same characters whatever selection
    // the command left.
    Select();
    // All four flags are compared, so underline and strike-out must survive the dialog too.
    QCOMPARE(Main->SelAttributes().Style(), TFontStyles(Style));
    QCOMPARE(Main->SelAttributes().Name(), QStringLiteral("IPAGothic"));
    QCOMPARE(Main->SelAttributes().Size(), 14);
    QCOMPARE(Main->SelAttributes().Color(), TColor(ColorAfter));
}

void TestEdit::fontDialogOffersTheFaceThatDrawsTheText() {
    // A design face this machine lacks must reach the dialog as the installed family that
    // draws it, with its style, so confirming the dialog unchanged keeps the text's look.
    TRichEdit* Main = MainEditorOf(Form);
    Main->AppendLine("keyword line");
    Main->SetSelStart(0);
    Main->SetSelLength(7);
    const QString Face = QStringLiteral("ＭＳ ゴシック");
    // The face must not be installed, since the point is a name this machine cannot draw.
    QVERIFY(!QFontDatabase::families().contains(Face));
    Main->SelAttributes().SetName(Face);
    Main->SelAttributes().SetStyle(fsBold);
    // QFontInfo reports the family actually used to draw the font, the installed one that stands
    // in for the missing face.
    const QString Drawn = QFontInfo(Main->SelAttributes().Font()).family();
    QString Offered;
    dialoghooks::FontDialog.Set([&](TFontDialog& Dialog) {
        Dialog.show();
        // The face field as shown, read before OK is clicked.
        Offered = Dialog.edtFace->text();
        QTest::mouseClick(Dialog.btnOK, Qt::LeftButton);
        return Dialog.result() == QDialog::Accepted;
    });
    Form->SelectFont(ControlOf<TAction>(Form, "EditFontCmd"));
    QCOMPARE(Offered, Drawn);
    // The drawn family is an installed one, so the dialog offered a face it can apply.
    QVERIFY(QFontDatabase::families().contains(Drawn));
    Main->SetSelStart(0);
    Main->SetSelLength(7);
    // After confirming, the text is still drawn with that family and keeps bold.
    QCOMPARE(QFontInfo(Main->SelAttributes().Font()).family(), Drawn);
    QVERIFY(Main->SelAttributes().Style() & fsBold);
}

void TestEdit::wordWrapKeepsPanes() {
    TRichEdit* Main = MainEditorOf(Form);
    TRichEdit* Sub = SubEditorOf(Form);
    Main->AppendLine("bold start and plain rest");
    Main->SetSelStart(0);
    Main->SetSelLength(4);
    Main->SelAttributes().SetStyle(fsBold);
    Sub->AppendLine("sub line");
    // Opposite flags, so keeping each pane's own flag is told apart from setting both alike.
    Main->SetModified(true);
    Sub->SetModified(false);
    Main->SetBGColor(0x00C0FFEE);
    Sub->SetBGColor(0x00C0FFEE);
    Main->DefAttributes().SetSize(33); // a default format such as the settings load gives
    Main->DefAttributes().SetColor(0x00FFFFFF);

    // Starts unwrapped; the first click turns wrapping on for both panes and the second turns it
    // off again.
    QVERIFY(!ControlOf<TAction>(Form, "miWordWarp")->isChecked());
    Form->miWordWarpClick(ControlOf<TAction>(Form, "miWordWarp"));
    QVERIFY(ControlOf<TAction>(Form, "miWordWarp")->isChecked());
    for (TRichEdit* Pane : {Main, Sub})
        QCOMPARE(Pane->lineWrapMode(), QTextEdit::WidgetWidth);
    // Text, modified flags, background and the bold of the first four characters all survive the
    // switch.
    QCOMPARE(Main->Text(), QString("bold start and plain rest"));
    QCOMPARE(Sub->Text(), QString("sub line"));
    QVERIFY(Main->Modified());
    QVERIFY(!Sub->Modified());
    QCOMPARE(Main->BGColor(), TColor(0x00C0FFEE));
    QCOMPARE(Sub->BGColor(), TColor(0x00C0FFEE));
    // Selected again before reading: the first four characters, "bold", must still be bold.
    Main->SetSelStart(0);
    Main->SetSelLength(4);
    QVERIFY(Main->SelAttributes().Style() & fsBold);
    // The default text the user chose stays.
    QCOMPARE(Main->DefAttributes().Size(), 33);
    QCOMPARE(Main->DefAttributes().Color(), TColor(0x00FFFFFF));

    // The second click returns both panes to no wrapping.
    Form->miWordWarpClick(ControlOf<TAction>(Form, "miWordWarp"));
    QVERIFY(!ControlOf<TAction>(Form, "miWordWarp")->isChecked());
    for (TRichEdit* Pane : {Main, Sub})
        QCOMPARE(Pane->lineWrapMode(), QTextEdit::NoWrap);
}

void TestEdit::backgroundColourOfBothPanes() {
    QColor Offered;
    // Empty means the hook answers as if the dialog were cancelled.
    std::optional<QColor> Answer; // cancelled
    // The colour comes by reference: the hook records what the dialog is offered and, only when
    // there is an answer, writes it back and returns true.
    dialoghooks::ColorDialog.Set([&](QColor& Color) {
        Offered = Color;
        if (!Answer)
            return false;
        Color = *Answer;
        return true;
    });
    // The theme's window colour: the dialog opens on the colour the pane shows.
    QCOMPARE(MainEditorOf(Form)->BGColor(), clWindow);
    Form->miEditBGClick(ControlOf<TAction>(Form, "B1"));
    // The dialog gets the concrete colour behind clWindow, the palette's base colour.
    QCOMPARE(Offered, MainEditorOf(Form)->palette().color(QPalette::Base));
    // Cancelled, the pane keeps clWindow.
    QCOMPARE(MainEditorOf(Form)->BGColor(), clWindow);

    // Only the upper pane is set; the command offers its colour.
    MainEditorOf(Form)->SetBGColor(0x00102030);
    Answer = QColor(0x11, 0x22, 0x33);
    Form->miEditBGClick(ControlOf<TAction>(Form, "B1"));
    // TColor keeps red in its lowest byte: 0x00102030 is offered as red 0x30, green 0x20, blue
    // 0x10, and the answer 0x11, 0x22, 0x33 comes back as 0x00332211.
    QCOMPARE(Offered, QColor(0x30, 0x20, 0x10));
    // Both panes take the chosen colour, though only the upper one was read.
    QCOMPARE(MainEditorOf(Form)->BGColor(), TColor(0x00332211));
    QCOMPARE(SubEditorOf(Form)->BGColor(), TColor(0x00332211));

    Answer = std::nullopt; // cancelled
    // Cancelled again: both panes keep the colour from before.
    Form->miEditBGClick(ControlOf<TAction>(Form, "B1"));
    QCOMPARE(MainEditorOf(Form)->BGColor(), TColor(0x00332211));
    QCOMPARE(SubEditorOf(Form)->BGColor(), TColor(0x00332211));
}

void TestEdit::alwaysOnTopKeepsPlace() {
    // The window system places the window in its own time, so the geometry is polled before it is
    // recorded.
    Form->setGeometry(40, 50, 700, 480);
    QTRY_COMPARE(Form->geometry(), QRect(40, 50, 700, 480));
    const QRect Before = Form->geometry();
    // In Qt, changing window flags hides the widget, so the checks below require it shown again
    // and at the same place.
    Form->miTopMostClick(ControlOf<TAction>(Form, "miTopMost"));
    QVERIFY(ControlOf<TAction>(Form, "miTopMost")->isChecked());
    QVERIFY(Form->windowFlags() & Qt::WindowStaysOnTopHint);
    // The flag must reach the native window as well, not only the widget.
    QVERIFY(Form->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
    QVERIFY(Form->isVisible());
    QTRY_COMPARE(Form->geometry(), Before);
    // The second click clears the flag.
    Form->miTopMostClick(ControlOf<TAction>(Form, "miTopMost"));
    QVERIFY(!ControlOf<TAction>(Form, "miTopMost")->isChecked());
    QVERIFY(!(Form->windowFlags() & Qt::WindowStaysOnTopHint));
    QVERIFY(Form->isVisible());
    QTRY_COMPARE(Form->geometry(), Before);
}

void TestEdit::lowerPaneFollowsNewestLine() {
    // The user is in the upper pane, so the lower one is free to follow.
    MainEditorOf(Form)->setFocus();
    QTRY_VERIFY(MainEditorOf(Form)->hasFocus());
    TRichEdit* Sub = SubEditorOf(Form);
    // Two hundred lines give the lower pane a vertical scroll range.
    for (int I = 0; I < 200; ++I)
        Sub->AppendLine(QString("keyword line %1").arg(I));
    // After each append the caret sits at the start of the last line, with nothing selected.
    QCOMPARE(Sub->SelStart(), Sub->LineIndex(Sub->LineCount() - 1));
    QCOMPARE(Sub->SelLength(), 0);
    QScrollBar* Bar = Sub->verticalScrollBar();
    // Without a scroll range the next check would hold trivially.
    QVERIFY(Bar->maximum() > 0);
    // Scrolling may come after the append, hence the polling.
    QTRY_COMPARE(Bar->value(), Bar->maximum());
    // Typing in the upper pane meanwhile does not stop the following.
    QTest::keyClicks(MainEditorOf(Form), "typed");
    // One more line still moves caret and scroll bar to the end.
    Sub->AppendLine("one more");
    QCOMPARE(Sub->SelStart(), Sub->LineIndex(Sub->LineCount() - 1));
    QTRY_COMPARE(Bar->value(), Bar->maximum());
}

void TestEdit::lowerPaneStaysWhileUserIsInIt() {
    TRichEdit* Sub = SubEditorOf(Form);
    for (int I = 0; I < 200; ++I)
        Sub->AppendLine(QString("keyword line %1").arg(I));
    // Here the user is in the lower pane itself.
    Sub->setFocus();
    QTRY_VERIFY(Sub->hasFocus());
    Sub->SetSelStart(0);
    // Caret and view are put at the top before typing.
    Sub->verticalScrollBar()->setValue(0);
    // Five typed characters put the caret at 5, and the view stays at the top instead of jumping
    // to the newest line.
    QTest::keyClicks(Sub, "note ");
    QCOMPARE(Sub->SelStart(), 5);
    QCOMPARE(Sub->verticalScrollBar()->value(), 0);
}

// QTEST_MAIN makes a QApplication, which the widgets need; the moc include supplies the Q_OBJECT
// code for a class declared in this source file.
QTEST_MAIN(TestEdit)
#include "tst_edit.moc"
