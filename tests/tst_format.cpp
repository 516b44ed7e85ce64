// SPDX-License-Identifier: GPL-3.0-or-later
// The formatting tool bar, ruler and caret panel of the main window, driven through the
// controls the user touches.

#include "gui/MessageBox.h"
#include "mainform/MainForm.h"
#include "tests/support/DialogHooksGuard.h"
#include "tests/support/WindowControls.h"
#include "widgets/Ruler.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <optional>

// Each test slot gets a new main form, shown at a fixed size, from init and loses it in cleanup.
// Message boxes the form raises are not shown: their texts go to Errors and the answer is OK.
// Checks read the editors and the named tool bar, ruler and status bar controls directly.
class TestFormat : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void styleButtonsFormatTarget_data();
    void styleButtonsFormatTarget();
    void boldMakesMixedItalicUniform();
    void sizeBoxAppliesWholeNumbers();
    void faceBoxTakesSelectedEntry();
    void alignmentButtons_data();
    void alignmentButtons();
    void bulletsRaiseAndClearLeftIndent();
    void refreshShowsSelectionWithoutWritingBack();
    void markerDropRestoresTruncatedIndent_data();
    void markerDropRestoresTruncatedIndent();
    void draggingFirstMarkerKeepsOtherLines();
    void firstMarkerPastRulerStartGivesNegativeIndent();
    void rightMarkerKeepsDistanceOnResize();
    void rightMarkerStandsAtRulerEndWhenShown();
    void caretPanel_data();
    void caretPanel();
    void subEditorLeavesToolBarAlone();
    void emptiedPaneShowsItsPlainLook();

private:
    // MainEditor holding Lines, the caret at the start.
    void Fill(const QStringList& Lines);
    void SelectMain(int Start, int Length);
    // Press a marker at its centre, move it by Dx pixels, release it there.
    void Drag(QWidget* Marker, int Dx);

    // Emplaced in init before the message hook is set, and reset in cleanup only after the form is
    // deleted, so the hook stays in place for as long as the form lives.
    std::optional<testsupport::TDialogHooksGuard> Hooks;
    // Owned by the test: created in init, deleted and cleared in cleanup.
    TMainForm* Form = nullptr;
    // Texts of the message boxes raised during one test, in the order they came; cleared in init.
    QStringList Errors;
};

void TestFormat::init() {
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    Errors.clear();
    Hooks.emplace();
    // Instead of a modal box waiting for a user, the text is recorded and OK is answered at once,
    // so the test runs on.
    dialoghooks::MessageDlg.Set([this](const platform::TMessageBoxRequest& Request) {
        Errors.append(Request.Text);
        return platform::TMsgDlgBtn::OK;
    });
    Form = new TMainForm;
    // A fixed starting size gives the ruler the same width in every run, and the ruler and marker
    // checks measure against that width.
    Form->resize(747, 502);
    Form->show();
    // Until the window is exposed, its layout has not given the ruler and markers their real
    // sizes.
    QVERIFY(QTest::qWaitForWindowExposed(Form));
}

void TestFormat::cleanup() {
    delete Form;
    Form = nullptr;
    Hooks.reset();
}

void TestFormat::Fill(const QStringList& Lines) {
    for (const QString& Line : Lines)
        MainEditorOf(Form)->AppendLine(Line);
    // The caret goes back to the start, so that callers begin from position 0 of the first line.
    MainEditorOf(Form)->SetSelStart(0);
}

// The start is set first and the length counts from it: in "alpha beta", SelectMain(6, 4) selects
// "beta".
void TestFormat::SelectMain(int Start, int Length) {
    MainEditorOf(Form)->SetSelStart(Start);
    MainEditorOf(Form)->SetSelLength(Length);
}

void TestFormat::Drag(QWidget* Marker, int Dx) {
    const QPoint Centre(Marker->width() / 2, Marker->height() / 2);
    // Press and release both use the marker's own coordinates.
    QTest::mousePress(Marker, Qt::LeftButton, {}, Centre);
    if (Dx != 0) {
        // The marker follows the pointer, so the pointer stays at the marker's centre plus
        // the distance still to go; one move carries it all the way.
        QTest::mouseMove(Marker, Centre + QPoint(Dx, 0));
    }
    // After the move the marker stands under the pointer again, so its centre is where the release
    // belongs.
    QTest::mouseRelease(Marker, Qt::LeftButton, {}, Centre);
}

// Three style buttons, each with and without a selection: six rows.
void TestFormat::styleButtonsFormatTarget_data() {
    QTest::addColumn<QString>("Button");
    QTest::addColumn<int>("Flag");
    QTest::addColumn<bool>("WithSelection");
    for (bool Selected : {true, false}) {
        const char* Where = Selected ? "selection" : "default";
        QTest::addRow("bold %s", Where) << "BoldButton" << int(fsBold) << Selected;
        QTest::addRow("italic %s", Where) << "ItalicButton" << int(fsItalic) << Selected;
        QTest::addRow("underline %s", Where) << "UnderlineButton" << int(fsUnderline) << Selected;
    }
}

void TestFormat::styleButtonsFormatTarget() {
    QFETCH(QString, Button);
    QFETCH(int, Flag);
    QFETCH(bool, WithSelection);
    Fill({"alpha beta"});
    if (WithSelection)
        SelectMain(0, 5);
    auto* Tool = Form->findChild<QToolButton*>(Button);
    QVERIFY(Tool);
    Tool->click();
    TRichEdit* Pane = MainEditorOf(Form);
    // With a selection the flag goes only to the selected text and the default attributes are
    // untouched. With only the caret it goes to the default attributes.
    QCOMPARE(int(Pane->DefAttributes().Style() & Flag) != 0, !WithSelection);
    if (WithSelection) {
        QVERIFY(Pane->SelAttributes().Style() & Flag);
        SelectMain(6, 4); // outside the selection nothing changed
        QCOMPARE(int(Pane->SelAttributes().Style() & Flag), 0);
    } else {
        // The default text carries the change to what comes after.
        Pane->AppendLine("later");
        // LineIndex(1) is where the second line starts, and 5 characters cover "later".
        SelectMain(Pane->LineIndex(1), 5);
        QVERIFY(Pane->SelAttributes().Style() & Flag);
        // With only the caret, the button shows the change and takes it back.
        Pane->SetSelStart(0);
        // With an empty selection the button reflects the default attributes, so it shows as down.
        QVERIFY(Tool->isChecked());
        Tool->click();
        QCOMPARE(int(Pane->DefAttributes().Style() & Flag), 0);
    }
}

// Characters 3 to 5 are italic and 0 to 2 are not. The style read over the whole mixed selection
// decides what every character ends with once bold is applied.
void TestFormat::boldMakesMixedItalicUniform() {
    Fill({"abcdef"});
    SelectMain(3, 3);
    MainEditorOf(Form)->SelAttributes().SetStyle(fsItalic);
    SelectMain(0, 6);
    const bool ItalicRead = MainEditorOf(Form)->SelAttributes().Style() & fsItalic;
    // Unchecked first, so that the click turns bold on whatever state the refresh left the button
    // in.
    ControlOf<QToolButton>(Form, "BoldButton")->setChecked(false);
    ControlOf<QToolButton>(Form, "BoldButton")->click();
    for (int Pos = 0; Pos < 6; ++Pos) {
        SelectMain(Pos, 1);
        const TFontStyles Style = MainEditorOf(Form)->SelAttributes().Style();
        QVERIFY(Style & fsBold);
        QCOMPARE(bool(Style & fsItalic), ItalicRead);
    }
}

// Each keystroke is applied at once: "1" already sets size 1 before "2" makes the text "12".
void TestFormat::sizeBoxAppliesWholeNumbers() {
    Fill({"sized text"});
    SelectMain(0, 5);
    QLineEdit* Box = ControlOf<QLineEdit>(Form, "FontSize");
    Box->setFocus();
    Box->selectAll();
    QTest::keyClick(Box, Qt::Key_1);
    QCOMPARE(MainEditorOf(Form)->SelAttributes().Size(), 1);
    QTest::keyClick(Box, Qt::Key_2);
    QCOMPARE(Box->text(), QString("12"));
    QCOMPARE(MainEditorOf(Form)->SelAttributes().Size(), 12);
    QVERIFY(Errors.isEmpty());

    // setText is also applied, so the size is 1 before the backspace.
    Box->setText("1");
    // An entry that is not a whole number raises an error box with the text in quotes and leaves
    // the last good size in place.
    QTest::keyClick(Box, Qt::Key_Backspace); // the empty text
    QCOMPARE(Errors, QStringList({"'' は整数ではありません."}));
    QCOMPARE(MainEditorOf(Form)->SelAttributes().Size(), 1);
    Box->setText("x2");
    // The second recorded message; the size stays 1 from the earlier setText.
    QCOMPARE(Errors.value(1), QString("'x2' は整数ではありません."));
    QCOMPARE(MainEditorOf(Form)->SelAttributes().Size(), 1);
}

void TestFormat::faceBoxTakesSelectedEntry() {
    // The list must not be empty, since Last is count minus one.
    QVERIFY(ControlOf<QComboBox>(Form, "FontName")->count() > 0);
    Fill({"face text"});
    SelectMain(0, 4);
    const int Last = ControlOf<QComboBox>(Form, "FontName")->count() - 1;
    ControlOf<QComboBox>(Form, "FontName")->setCurrentIndex(Last);
    QCOMPARE(MainEditorOf(Form)->SelAttributes().Name(),
             ControlOf<QComboBox>(Form, "FontName")->itemText(Last));
    // The list is sorted as names are compared without case.
    for (int I = 1; I < ControlOf<QComboBox>(Form, "FontName")->count(); ++I)
        QVERIFY(ControlOf<QComboBox>(Form, "FontName")
                    ->itemText(I - 1)
                    .compare(ControlOf<QComboBox>(Form, "FontName")->itemText(I),
                             Qt::CaseInsensitive) <= 0);
}

// Each row checks a button's tool tip and status tip and the alignment it sets.
void TestFormat::alignmentButtons_data() {
    QTest::addColumn<QString>("Button");
    QTest::addColumn<int>("Alignment");
    QTest::addColumn<QString>("Hint");
    QTest::newRow("right") << "RightAlign" << int(TAlignment::RightJustify) << "右寄せ";
    QTest::newRow("centre") << "CenterAlign" << int(TAlignment::Center) << "センタリング";
    QTest::newRow("left") << "LeftAlign" << int(TAlignment::LeftJustify) << "左寄せ";
}

void TestFormat::alignmentButtons() {
    QFETCH(QString, Button);
    QFETCH(int, Alignment);
    QFETCH(QString, Hint);
    Fill({"one", "two"});
    // Justify matches none of the three buttons, so each click makes a visible change.
    MainEditorOf(Form)->Paragraph().SetAlignment(TAlignment::Justify);
    QToolButton* Pressed = Form->findChild<QToolButton*>(Button);
    QCOMPARE(Pressed->toolTip(), Hint);
    QCOMPARE(Pressed->statusTip(), Hint);
    Pressed->click();
    QCOMPARE(int(MainEditorOf(Form)->Paragraph().Alignment()), Alignment);
    // Only the pressed button is down, and pressing it again leaves it down.
    for (QToolButton* Other :
         {ControlOf<QToolButton>(Form, "LeftAlign"), ControlOf<QToolButton>(Form, "CenterAlign"),
          ControlOf<QToolButton>(Form, "RightAlign")})
        QCOMPARE(Other->isChecked(), Other == Pressed);
    // A second click on the button that is down does not raise it.
    Pressed->click();
    QVERIFY(Pressed->isChecked());
    QCOMPARE(int(MainEditorOf(Form)->Paragraph().Alignment()), Alignment);
    // Only the caret's paragraph was changed, so the second line still has the default left
    // alignment.
    MainEditorOf(Form)->SetSelStart(MainEditorOf(Form)->LineIndex(1));
    QCOMPARE(MainEditorOf(Form)->Paragraph().Alignment(), TAlignment::LeftJustify);
}

// Turning bullets on raises a smaller left indent to 10, and turning them off sets it to 0.
void TestFormat::bulletsRaiseAndClearLeftIndent() {
    Fill({"item"});
    // The handle reads the editor's current values, so the checks below see what each click
    // changed.
    TParaAttributes Paragraph = MainEditorOf(Form)->Paragraph();
    Paragraph.SetLeftIndent(4);
    ControlOf<QToolButton>(Form, "BulletsButton")->click();
    QCOMPARE(Paragraph.Numbering(), TNumberingStyle::Bullet);
    QCOMPARE(Paragraph.LeftIndent(), 10);
    ControlOf<QToolButton>(Form, "BulletsButton")->click();
    QCOMPARE(Paragraph.Numbering(), TNumberingStyle::None);
    QCOMPARE(Paragraph.LeftIndent(), 0);
    // A wider indent is kept when bullets come on.
    Paragraph.SetLeftIndent(25);
    ControlOf<QToolButton>(Form, "BulletsButton")->click();
    QCOMPARE(Paragraph.LeftIndent(), 25);
}

void TestFormat::refreshShowsSelectionWithoutWritingBack() {
    Fill({"big small", "right"});
    SelectMain(0, 1);
    MainEditorOf(Form)->SelAttributes().SetSize(20);
    MainEditorOf(Form)->SelAttributes().SetStyle(fsBold | fsUnderline);
    // The controls show the first character of the selection: 20 points, bold and underlined, not
    // italic.
    SelectMain(0, 9); // first character 20 points bold, the rest default
    QCOMPARE(ControlOf<QLineEdit>(Form, "FontSize")->text(), QString("20"));
    QVERIFY(ControlOf<QToolButton>(Form, "BoldButton")->isChecked());
    QVERIFY(!ControlOf<QToolButton>(Form, "ItalicButton")->isChecked());
    QVERIFY(ControlOf<QToolButton>(Form, "UnderlineButton")->isChecked());
    // Showing the size did not give it to the rest of the selection.
    SelectMain(4, 5);
    QVERIFY(MainEditorOf(Form)->SelAttributes().Size() != 20);
    QVERIFY(!ControlOf<QToolButton>(Form, "BoldButton")->isChecked());
    QCOMPARE(ControlOf<QComboBox>(Form, "FontName")->currentText(),
             MainEditorOf(Form)->SelAttributes().Name());

    // Alignment, indent and bullets are set on the second paragraph with the caret at its start.
    MainEditorOf(Form)->SetSelStart(MainEditorOf(Form)->LineIndex(1));
    MainEditorOf(Form)->Paragraph().SetAlignment(TAlignment::RightJustify);
    MainEditorOf(Form)->Paragraph().SetLeftIndent(10);
    MainEditorOf(Form)->Paragraph().SetNumbering(TNumberingStyle::Bullet);
    // Moving one character within the same paragraph is a selection change, and the controls
    // refresh from it.
    MainEditorOf(Form)->SetSelStart(MainEditorOf(Form)->LineIndex(1) + 1);
    QVERIFY(ControlOf<QToolButton>(Form, "RightAlign")->isChecked());
    QVERIFY(!ControlOf<QToolButton>(Form, "LeftAlign")->isChecked());
    QVERIFY(ControlOf<QToolButton>(Form, "BulletsButton")->isChecked());
}

// The ruler keeps marker positions in whole pixels at 4/3 per point. 9 points is 12 pixels and
// reads back as 9, but 10 points is 13 pixels and reads back as 13 * 3 / 4 = 9. For the right
// marker, 10 gives (10 + 6) * 4 / 3 = 21 pixels, and 21 * 3 / 4 - 6 = 9.
void TestFormat::markerDropRestoresTruncatedIndent_data() {
    QTest::addColumn<QString>("Marker");
    QTest::addColumn<int>("Points");
    QTest::addColumn<int>("Stored");
    QTest::newRow("first 9 stays 9") << "FirstInd" << 9 << 9;
    QTest::newRow("first 10 becomes 9") << "FirstInd" << 10 << 9;
    QTest::newRow("first 0 stays 0") << "FirstInd" << 0 << 0;
    QTest::newRow("left 9 stays 9") << "LeftInd" << 9 << 9;
    QTest::newRow("left 10 becomes 9") << "LeftInd" << 10 << 9;
    QTest::newRow("right 9 stays 9") << "RightInd" << 9 << 9;
    QTest::newRow("right 10 becomes 9") << "RightInd" << 10 << 9;
    QTest::newRow("right 0 stays 0") << "RightInd" << 0 << 0;
}

void TestFormat::markerDropRestoresTruncatedIndent() {
    QFETCH(QString, Marker);
    QFETCH(int, Points);
    QFETCH(int, Stored);
    Fill({"paragraph"});
    TParaAttributes Paragraph = MainEditorOf(Form)->Paragraph();
    if (Marker == "FirstInd")
        Paragraph.SetFirstIndent(Points);
    else if (Marker == "LeftInd")
        Paragraph.SetLeftIndent(Points);
    else
        Paragraph.SetRightIndent(Points);
    // Called directly so the ruler takes up the indent set through the paragraph handle.
    Form->SelectionChange(MainEditorOf(Form));
    auto* Widget = ControlOf<TRulerPanel>(Form, "Ruler")->findChild<QWidget*>(Marker);
    QVERIFY(Widget);
    // A drop without any movement still writes the marker's position back into the paragraph.
    Drag(Widget, 0);
    // The release ended the drag.
    QVERIFY(!Form->MarkerDragging());
    const int Read = Marker == "FirstInd"  ? Paragraph.FirstIndent()
                     : Marker == "LeftInd" ? Paragraph.LeftIndent()
                                           : Paragraph.RightIndent();
    QCOMPARE(Read, Stored);
}

void TestFormat::draggingFirstMarkerKeepsOtherLines() {
    Fill({"paragraph"});
    TParaAttributes Paragraph = MainEditorOf(Form)->Paragraph();
    Paragraph.SetLeftIndent(21); // other lines at 21 points, the first at 0
    Form->SelectionChange(MainEditorOf(Form));
    const int LeftAt = ControlOf<TRulerMarker>(Form, "LeftInd")->x();
    Drag(ControlOf<TRulerMarker>(Form, "FirstInd"), 16); // 16 pixels are 12 points
    QCOMPARE(Paragraph.FirstIndent(), 12);
    // The left indent counts from the first line's indent, so it drops to 9 to keep the other
    // lines at 21.
    QCOMPARE(Paragraph.FirstIndent() + Paragraph.LeftIndent(), 21);
    // The first marker stood at x 2 for indent 0 and moved the full 16 pixels.
    QCOMPARE(ControlOf<TRulerMarker>(Form, "FirstInd")->x(), 16 + 2);
    QCOMPARE(ControlOf<TRulerMarker>(Form, "LeftInd")->x(), LeftAt);
}

void TestFormat::firstMarkerPastRulerStartGivesNegativeIndent() {
    Fill({"paragraph"});
    Form->SelectionChange(MainEditorOf(Form));
    Drag(ControlOf<TRulerMarker>(Form, "FirstInd"), -40);
    // (2 - 40 + 4 - 6) * 3/4 = -30; the left marker stayed, so the other lines stay at 0.
    QCOMPARE(MainEditorOf(Form)->Paragraph().FirstIndent(), -30);
    // First indent -30 plus left indent 30 keeps the other lines at 0.
    QCOMPARE(MainEditorOf(Form)->Paragraph().LeftIndent(), 30);
    // The marker may stand left of the ruler's origin.
    QVERIFY(ControlOf<TRulerMarker>(Form, "FirstInd")->x() < 0);
}

void TestFormat::rightMarkerKeepsDistanceOnResize() {
    Fill({"paragraph"});
    MainEditorOf(Form)->Paragraph().SetRightIndent(15);
    Form->SelectionChange(MainEditorOf(Form));
    const int Distance = ControlOf<TRulerPanel>(Form, "Ruler")->width() -
                         ControlOf<TRulerMarker>(Form, "RightInd")->x();
    // 6 + (15 + 6) * 4 / 3 = 6 + 28 = 34 pixels from the ruler's right end.
    QCOMPARE(Distance, 6 + (15 + 6) * 4 / 3);
    const int Width = ControlOf<TRulerPanel>(Form, "Ruler")->width();
    Form->resize(Form->width() + 120, Form->height());
    // The resize reaches the ruler only through layout in the event loop, hence the waits.
    QTRY_VERIFY(ControlOf<TRulerPanel>(Form, "Ruler")->width() > Width);
    QTRY_COMPARE(ControlOf<TRulerPanel>(Form, "Ruler")->width() -
                     ControlOf<TRulerMarker>(Form, "RightInd")->x(),
                 Distance);
    // The line spans the ruler's width less 6 pixels, at every width.
    QCOMPARE(ControlOf<QWidget>(Form, "RulerLine")->width(),
             ControlOf<TRulerPanel>(Form, "Ruler")->width() - 6);
}

void TestFormat::rightMarkerStandsAtRulerEndWhenShown() {
    // Nothing has moved the caret since start: the marker must already know the ruler's width.
    QTRY_COMPARE(ControlOf<TRulerMarker>(Form, "RightInd")->x(),
                 ControlOf<TRulerPanel>(Form, "Ruler")->width() - 6 - 6 * 4 / 3);
}

void TestFormat::caretPanel_data() {
    QTest::addColumn<int>("Line");
    QTest::addColumn<int>("Column");
    QTest::addColumn<QString>("Panel");
    // Line and column are counted from 1 and padded to three places.
    QTest::newRow("very start") << 0 << 0 << "行:   1   桁:   1";
    QTest::newRow("second line") << 1 << 3 << "行:   2   桁:   4";
    QTest::newRow("wide numbers") << 119 << 0 << "行: 120   桁:   1";
}

void TestFormat::caretPanel() {
    QFETCH(int, Line);
    QFETCH(int, Column);
    QFETCH(QString, Panel);
    QStringList Lines;
    // 120 lines, so that a line index of 119 exists.
    for (int I = 0; I < 120; ++I)
        Lines << QString("line %1").arg(I);
    Fill(Lines);
    MainEditorOf(Form)->SetSelStart(MainEditorOf(Form)->LineIndex(Line) + Column);
    QCOMPARE(StatusBarOf(Form)->PanelText(0), Panel);
}

// Setting focus to SubEditor and changing its text and selection leaves the status panel, size
// box, ruler and bold button as they showed MainEditor.
void TestFormat::subEditorLeavesToolBarAlone() {
    Fill({"main text"});
    SubEditorOf(Form)->AppendLine("sub text on its own");
    SubEditorOf(Form)->setFocus();
    SubEditorOf(Form)->SetSelStart(0);
    SubEditorOf(Form)->SelAttributes().SetSize(30);
    SubEditorOf(Form)->SelAttributes().SetStyle(fsBold);
    SubEditorOf(Form)->Paragraph().SetFirstIndent(30);
    // Taken before SubEditor's selection changes, to compare against afterwards.
    const QString Panel = StatusBarOf(Form)->PanelText(0);
    const QString Size = ControlOf<QLineEdit>(Form, "FontSize")->text();
    const int FirstAt = ControlOf<TRulerMarker>(Form, "FirstInd")->x();
    SubEditorOf(Form)->SetSelStart(4);
    SubEditorOf(Form)->SetSelLength(3);
    QCOMPARE(StatusBarOf(Form)->PanelText(0), Panel);
    QCOMPARE(ControlOf<QLineEdit>(Form, "FontSize")->text(), Size);
    QCOMPARE(ControlOf<TRulerMarker>(Form, "FirstInd")->x(), FirstAt);
    QVERIFY(!ControlOf<QToolButton>(Form, "BoldButton")->isChecked());
    // Bold still works on MainEditor, here its default text.
    ControlOf<QToolButton>(Form, "BoldButton")->click();
    // With only the caret in MainEditor, bold goes to its default attributes, and SubEditor's stay
    // plain.
    QVERIFY(MainEditorOf(Form)->DefAttributes().Style() & fsBold);
    QCOMPARE(int(SubEditorOf(Form)->DefAttributes().Style() & fsBold), 0);
}

void TestFormat::emptiedPaneShowsItsPlainLook() {
    Fill({"KEY and more"});
    SelectMain(0, 3);
    MainEditorOf(Form)->SelAttributes().SetStyle(fsBold | fsUnderline);
    Form->SelectionChange(MainEditorOf(Form));
    QVERIFY(ControlOf<QToolButton>(Form, "BoldButton")->isChecked());
    // Clearing the pane refreshes the controls from its plain default look, so bold and underline
    // are no longer shown.
    MainEditorOf(Form)->Clear();
    QVERIFY(!ControlOf<QToolButton>(Form, "BoldButton")->isChecked());
    QVERIFY(!ControlOf<QToolButton>(Form, "UnderlineButton")->isChecked());
}

// A full QApplication, since the form and its widgets are shown.
QTEST_MAIN(TestFormat)
#include "tst_format.moc"
