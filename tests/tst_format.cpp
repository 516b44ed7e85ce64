// The formatting tool bar, ruler and caret panel of the main window, driven through the
// controls the user touches.

#include "gui/MessageBox.h"
#include "mainform/MainForm.h"
#include "tests/support/DialogHooksGuard.h"
#include "widgets/Ruler.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>
#include <optional>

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

    std::optional<testsupport::TDialogHooksGuard> Hooks;
    TMainForm* Form = nullptr;
    QStringList Errors;
};

void TestFormat::init() {
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    Errors.clear();
    Hooks.emplace();
    dialoghooks::MessageDlg.Set([this](const platform::TMessageBoxRequest& Request) {
        Errors.append(Request.Text);
        return platform::TMsgDlgBtn::OK;
    });
    Form = new TMainForm;
    Form->resize(747, 502);
    Form->show();
    QVERIFY(QTest::qWaitForWindowExposed(Form));
}

void TestFormat::cleanup() {
    delete Form;
    Form = nullptr;
    Hooks.reset();
}

void TestFormat::Fill(const QStringList& Lines) {
    for (const QString& Line : Lines)
        Form->MainEditor->AppendLine(Line);
    Form->MainEditor->SetSelStart(0);
}

void TestFormat::SelectMain(int Start, int Length) {
    Form->MainEditor->SetSelStart(Start);
    Form->MainEditor->SetSelLength(Length);
}

void TestFormat::Drag(QWidget* Marker, int Dx) {
    const QPoint Centre(Marker->width() / 2, Marker->height() / 2);
    QTest::mousePress(Marker, Qt::LeftButton, {}, Centre);
    if (Dx != 0) {
        // The marker follows the pointer, so the pointer stays at the marker's centre plus
        // the distance still to go; one move carries it all the way.
        QTest::mouseMove(Marker, Centre + QPoint(Dx, 0));
    }
    QTest::mouseRelease(Marker, Qt::LeftButton, {}, Centre);
}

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
    TRichEdit* Pane = Form->MainEditor;
    QCOMPARE(int(Pane->DefAttributes().Style() & Flag) != 0, !WithSelection);
    if (WithSelection) {
        QVERIFY(Pane->SelAttributes().Style() & Flag);
        SelectMain(6, 4); // outside the selection nothing changed
        QCOMPARE(int(Pane->SelAttributes().Style() & Flag), 0);
    } else {
        // The default text carries the change to what comes after.
        Pane->AppendLine("later");
        SelectMain(Pane->LineIndex(1), 5);
        QVERIFY(Pane->SelAttributes().Style() & Flag);
        // With only the caret, the button shows the change and takes it back.
        Pane->SetSelStart(0);
        QVERIFY(Tool->isChecked());
        Tool->click();
        QCOMPARE(int(Pane->DefAttributes().Style() & Flag), 0);
    }
}

void TestFormat::boldMakesMixedItalicUniform() {
    Fill({"abcdef"});
    SelectMain(3, 3);
    Form->MainEditor->SelAttributes().SetStyle(fsItalic);
    SelectMain(0, 6);
    const bool ItalicRead = Form->MainEditor->SelAttributes().Style() & fsItalic;
    Form->BoldButton->setChecked(false);
    Form->BoldButton->click();
    for (int Pos = 0; Pos < 6; ++Pos) {
        SelectMain(Pos, 1);
        const TFontStyles Style = Form->MainEditor->SelAttributes().Style();
        QVERIFY(Style & fsBold);
        QCOMPARE(bool(Style & fsItalic), ItalicRead);
    }
}

void TestFormat::sizeBoxAppliesWholeNumbers() {
    Fill({"sized text"});
    SelectMain(0, 5);
    QLineEdit* Box = Form->FontSize;
    Box->setFocus();
    Box->selectAll();
    QTest::keyClick(Box, Qt::Key_1);
    QCOMPARE(Form->MainEditor->SelAttributes().Size(), 1);
    QTest::keyClick(Box, Qt::Key_2);
    QCOMPARE(Box->text(), QString("12"));
    QCOMPARE(Form->MainEditor->SelAttributes().Size(), 12);
    QVERIFY(Errors.isEmpty());

    Box->setText("1");
    QTest::keyClick(Box, Qt::Key_Backspace); // the empty text
    QCOMPARE(Errors, QStringList({"'' は整数ではありません."}));
    QCOMPARE(Form->MainEditor->SelAttributes().Size(), 1);
    Box->setText("x2");
    QCOMPARE(Errors.value(1), QString("'x2' は整数ではありません."));
    QCOMPARE(Form->MainEditor->SelAttributes().Size(), 1);
}

void TestFormat::faceBoxTakesSelectedEntry() {
    QVERIFY(Form->FontName->count() > 0);
    Fill({"face text"});
    SelectMain(0, 4);
    const int Last = Form->FontName->count() - 1;
    Form->FontName->setCurrentIndex(Last);
    QCOMPARE(Form->MainEditor->SelAttributes().Name(), Form->FontName->itemText(Last));
    // The list is sorted as names are compared without case.
    for (int I = 1; I < Form->FontName->count(); ++I)
        QVERIFY(Form->FontName->itemText(I - 1).compare(Form->FontName->itemText(I),
                                                        Qt::CaseInsensitive) <= 0);
}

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
    Form->MainEditor->Paragraph().SetAlignment(TAlignment::Justify);
    QToolButton* Pressed = Form->findChild<QToolButton*>(Button);
    QCOMPARE(Pressed->toolTip(), Hint);
    QCOMPARE(Pressed->statusTip(), Hint);
    Pressed->click();
    QCOMPARE(int(Form->MainEditor->Paragraph().Alignment()), Alignment);
    // Only the pressed button is down, and pressing it again leaves it down.
    for (QToolButton* Other : {Form->LeftAlign, Form->CenterAlign, Form->RightAlign})
        QCOMPARE(Other->isChecked(), Other == Pressed);
    Pressed->click();
    QVERIFY(Pressed->isChecked());
    QCOMPARE(int(Form->MainEditor->Paragraph().Alignment()), Alignment);
    Form->MainEditor->SetSelStart(Form->MainEditor->LineIndex(1));
    QCOMPARE(Form->MainEditor->Paragraph().Alignment(), TAlignment::LeftJustify);
}

void TestFormat::bulletsRaiseAndClearLeftIndent() {
    Fill({"item"});
    TParaAttributes Paragraph = Form->MainEditor->Paragraph();
    Paragraph.SetLeftIndent(4);
    Form->BulletsButton->click();
    QCOMPARE(Paragraph.Numbering(), TNumberingStyle::Bullet);
    QCOMPARE(Paragraph.LeftIndent(), 10);
    Form->BulletsButton->click();
    QCOMPARE(Paragraph.Numbering(), TNumberingStyle::None);
    QCOMPARE(Paragraph.LeftIndent(), 0);
    // A wider indent is kept when bullets come on.
    Paragraph.SetLeftIndent(25);
    Form->BulletsButton->click();
    QCOMPARE(Paragraph.LeftIndent(), 25);
}

void TestFormat::refreshShowsSelectionWithoutWritingBack() {
    Fill({"big small", "right"});
    SelectMain(0, 1);
    Form->MainEditor->SelAttributes().SetSize(20);
    Form->MainEditor->SelAttributes().SetStyle(fsBold | fsUnderline);
    SelectMain(0, 9); // first character 20 points bold, the rest default
    QCOMPARE(Form->FontSize->text(), QString("20"));
    QVERIFY(Form->BoldButton->isChecked());
    QVERIFY(!Form->ItalicButton->isChecked());
    QVERIFY(Form->UnderlineButton->isChecked());
    // Showing the size did not give it to the rest of the selection.
    SelectMain(4, 5);
    QVERIFY(Form->MainEditor->SelAttributes().Size() != 20);
    QVERIFY(!Form->BoldButton->isChecked());
    QCOMPARE(Form->FontName->currentText(), Form->MainEditor->SelAttributes().Name());

    Form->MainEditor->SetSelStart(Form->MainEditor->LineIndex(1));
    Form->MainEditor->Paragraph().SetAlignment(TAlignment::RightJustify);
    Form->MainEditor->Paragraph().SetLeftIndent(10);
    Form->MainEditor->Paragraph().SetNumbering(TNumberingStyle::Bullet);
    Form->MainEditor->SetSelStart(Form->MainEditor->LineIndex(1) + 1);
    QVERIFY(Form->RightAlign->isChecked());
    QVERIFY(!Form->LeftAlign->isChecked());
    QVERIFY(Form->BulletsButton->isChecked());
}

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
    TParaAttributes Paragraph = Form->MainEditor->Paragraph();
    if (Marker == "FirstInd")
        Paragraph.SetFirstIndent(Points);
    else if (Marker == "LeftInd")
        Paragraph.SetLeftIndent(Points);
    else
        Paragraph.SetRightIndent(Points);
    Form->SelectionChange(Form->MainEditor);
    auto* Widget = Form->Ruler->findChild<QWidget*>(Marker);
    QVERIFY(Widget);
    Drag(Widget, 0);
    QVERIFY(!Form->MarkerDragging());
    const int Read = Marker == "FirstInd"  ? Paragraph.FirstIndent()
                     : Marker == "LeftInd" ? Paragraph.LeftIndent()
                                           : Paragraph.RightIndent();
    QCOMPARE(Read, Stored);
}

void TestFormat::draggingFirstMarkerKeepsOtherLines() {
    Fill({"paragraph"});
    TParaAttributes Paragraph = Form->MainEditor->Paragraph();
    Paragraph.SetLeftIndent(21); // other lines at 21 points, the first at 0
    Form->SelectionChange(Form->MainEditor);
    const int LeftAt = Form->LeftInd->x();
    Drag(Form->FirstInd, 16); // 16 pixels are 12 points
    QCOMPARE(Paragraph.FirstIndent(), 12);
    QCOMPARE(Paragraph.FirstIndent() + Paragraph.LeftIndent(), 21);
    QCOMPARE(Form->FirstInd->x(), 16 + 2);
    QCOMPARE(Form->LeftInd->x(), LeftAt);
}

void TestFormat::firstMarkerPastRulerStartGivesNegativeIndent() {
    Fill({"paragraph"});
    Form->SelectionChange(Form->MainEditor);
    Drag(Form->FirstInd, -40);
    // (2 - 40 + 4 - 6) * 3/4 = -30; the left marker stayed, so the other lines stay at 0.
    QCOMPARE(Form->MainEditor->Paragraph().FirstIndent(), -30);
    QCOMPARE(Form->MainEditor->Paragraph().LeftIndent(), 30);
    QVERIFY(Form->FirstInd->x() < 0);
}

void TestFormat::rightMarkerKeepsDistanceOnResize() {
    Fill({"paragraph"});
    Form->MainEditor->Paragraph().SetRightIndent(15);
    Form->SelectionChange(Form->MainEditor);
    const int Distance = Form->Ruler->width() - Form->RightInd->x();
    QCOMPARE(Distance, 6 + (15 + 6) * 4 / 3);
    const int Width = Form->Ruler->width();
    Form->resize(Form->width() + 120, Form->height());
    QTRY_VERIFY(Form->Ruler->width() > Width);
    QTRY_COMPARE(Form->Ruler->width() - Form->RightInd->x(), Distance);
    QCOMPARE(Form->RulerLine->width(), Form->Ruler->width() - 6);
}

void TestFormat::rightMarkerStandsAtRulerEndWhenShown() {
    // Nothing has moved the caret since start: the marker must already know the ruler's width.
    QTRY_COMPARE(Form->RightInd->x(), Form->Ruler->width() - 6 - 6 * 4 / 3);
}

void TestFormat::caretPanel_data() {
    QTest::addColumn<int>("Line");
    QTest::addColumn<int>("Column");
    QTest::addColumn<QString>("Panel");
    QTest::newRow("very start") << 0 << 0 << "行:   1   桁:   1";
    QTest::newRow("second line") << 1 << 3 << "行:   2   桁:   4";
    QTest::newRow("wide numbers") << 119 << 0 << "行: 120   桁:   1";
}

void TestFormat::caretPanel() {
    QFETCH(int, Line);
    QFETCH(int, Column);
    QFETCH(QString, Panel);
    QStringList Lines;
    for (int I = 0; I < 120; ++I)
        Lines << QString("line %1").arg(I);
    Fill(Lines);
    Form->MainEditor->SetSelStart(Form->MainEditor->LineIndex(Line) + Column);
    QCOMPARE(Form->StatusBar->PanelText(0), Panel);
}

void TestFormat::subEditorLeavesToolBarAlone() {
    Fill({"main text"});
    Form->SubEditor->AppendLine("sub text on its own");
    Form->SubEditor->setFocus();
    Form->SubEditor->SetSelStart(0);
    Form->SubEditor->SelAttributes().SetSize(30);
    Form->SubEditor->SelAttributes().SetStyle(fsBold);
    Form->SubEditor->Paragraph().SetFirstIndent(30);
    const QString Panel = Form->StatusBar->PanelText(0);
    const QString Size = Form->FontSize->text();
    const int FirstAt = Form->FirstInd->x();
    Form->SubEditor->SetSelStart(4);
    Form->SubEditor->SetSelLength(3);
    QCOMPARE(Form->StatusBar->PanelText(0), Panel);
    QCOMPARE(Form->FontSize->text(), Size);
    QCOMPARE(Form->FirstInd->x(), FirstAt);
    QVERIFY(!Form->BoldButton->isChecked());
    // Bold still works on MainEditor, here its default text.
    Form->BoldButton->click();
    QVERIFY(Form->MainEditor->DefAttributes().Style() & fsBold);
    QCOMPARE(int(Form->SubEditor->DefAttributes().Style() & fsBold), 0);
}

void TestFormat::emptiedPaneShowsItsPlainLook() {
    Fill({"KEY and more"});
    SelectMain(0, 3);
    Form->MainEditor->SelAttributes().SetStyle(fsBold | fsUnderline);
    Form->SelectionChange(Form->MainEditor);
    QVERIFY(Form->BoldButton->isChecked());
    Form->MainEditor->Clear();
    QVERIFY(!Form->BoldButton->isChecked());
    QVERIFY(!Form->UnderlineButton->isChecked());
}

QTEST_MAIN(TestFormat)
#include "tst_format.moc"
