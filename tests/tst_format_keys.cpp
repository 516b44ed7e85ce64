// SPDX-License-Identifier: GPL-3.0-or-later
// Formatting without the mouse: the keys of the 書式 menu act on the upper pane as the tool
// buttons do and the buttons and menu items show the result; F6 reaches the tool bar, whose
// buttons the arrow keys, Enter and Esc work.

#include "mainform/MainForm.h"
#include "tests/support/WindowControls.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

class TestFormatKeys : public QObject {
    Q_OBJECT
private slots:
    void init() {
        QApplication::setApplicationName(QStringLiteral("Vantrel"));
        Form = new TMainForm;
        Form->show();
        QApplication::setActiveWindow(Form);
        QVERIFY(QTest::qWaitForWindowActive(Form));
        Main = MainEditorOf(Form);
        Main->AppendLine(QStringLiteral("alpha beta"));
        Main->AppendLine(QStringLiteral("second line"));
        Main->setFocus();
        QTRY_VERIFY(Main->hasFocus());
    }
    void cleanup() {
        delete Form;
        Form = nullptr;
    }

    void styleKeys_data() {
        QTest::addColumn<int>("Key");
        QTest::addColumn<int>("Flag");
        QTest::addColumn<QString>("Button");
        QTest::addColumn<QString>("Item");
        QTest::newRow("Ctrl+B") << int(Qt::Key_B) << int(fsBold) << "BoldButton"
                                << "FormatBoldItem";
        QTest::newRow("Ctrl+I") << int(Qt::Key_I) << int(fsItalic) << "ItalicButton"
                                << "FormatItalicItem";
        QTest::newRow("Ctrl+U") << int(Qt::Key_U) << int(fsUnderline) << "UnderlineButton"
                                << "FormatUnderlineItem";
    }
    // The key formats the selection, the button and the menu item show it down; the same key
    // takes it back.
    void styleKeys() {
        QFETCH(int, Key);
        QFETCH(int, Flag);
        QFETCH(QString, Button);
        QFETCH(QString, Item);
        Main->SetSelStart(0);
        Main->SetSelLength(5);
        auto* Tool = ControlOf<QToolButton>(Form, qPrintable(Button));
        auto* MenuItem = ControlOf<TAction>(Form, qPrintable(Item));
        QVERIFY(MenuItem->isCheckable());
        QTest::keyClick(Main, Qt::Key(Key), Qt::ControlModifier);
        QVERIFY(Main->SelAttributes().Style() & Flag);
        QVERIFY(Tool->isChecked());
        QVERIFY(MenuItem->isChecked());
        QCOMPARE(Main->Text(), QStringLiteral("alpha beta\nsecond line"));
        // Outside the selection nothing changed.
        Main->SetSelStart(6);
        Main->SetSelLength(4);
        QCOMPARE(int(Main->SelAttributes().Style() & Flag), 0);
        QVERIFY(!Tool->isChecked() && !MenuItem->isChecked());
        Main->SetSelStart(0);
        Main->SetSelLength(5);
        QVERIFY(Tool->isChecked());
        QTest::keyClick(Main, Qt::Key(Key), Qt::ControlModifier);
        QCOMPARE(int(Main->SelAttributes().Style() & Flag), 0);
        QVERIFY(!Tool->isChecked() && !MenuItem->isChecked());
    }

    void paragraphKeys_data() {
        QTest::addColumn<int>("Key");
        QTest::addColumn<int>("Alignment");
        QTest::addColumn<QString>("Button");
        QTest::newRow("Ctrl+Shift+R")
            << int(Qt::Key_R) << int(TAlignment::RightJustify) << "RightAlign";
        QTest::newRow("Ctrl+Shift+E") << int(Qt::Key_E) << int(TAlignment::Center) << "CenterAlign";
        QTest::newRow("Ctrl+Shift+L")
            << int(Qt::Key_L) << int(TAlignment::LeftJustify) << "LeftAlign";
    }
    // An alignment key aligns the caret's paragraph and puts its button alone down; pressed
    // again it stays. Ctrl+Shift+B switches bullets on and off.
    void paragraphKeys() {
        QFETCH(int, Key);
        QFETCH(int, Alignment);
        QFETCH(QString, Button);
        Main->Paragraph().SetAlignment(TAlignment::Justify);
        const auto Shifted = Qt::ControlModifier | Qt::ShiftModifier;
        for (int Press = 0; Press < 2; ++Press) {
            QTest::keyClick(Main, Qt::Key(Key), Shifted);
            QCOMPARE(int(Main->Paragraph().Alignment()), Alignment);
            for (const char* Name : {"LeftAlign", "CenterAlign", "RightAlign"})
                QCOMPARE(ControlOf<QToolButton>(Form, Name)->isChecked(), Button == Name);
        }
        QCOMPARE(Main->Paragraph().Numbering(), TNumberingStyle::None);
        QTest::keyClick(Main, Qt::Key_B, Shifted);
        QCOMPARE(Main->Paragraph().Numbering(), TNumberingStyle::Bullet);
        QVERIFY(ControlOf<TAction>(Form, "FormatBulletsItem")->isChecked());
        QTest::keyClick(Main, Qt::Key_B, Shifted);
        QCOMPARE(Main->Paragraph().Numbering(), TNumberingStyle::None);
        // The second line kept its own alignment.
        Main->SetSelStart(Main->LineIndex(1));
        QCOMPARE(Main->Paragraph().Alignment(), TAlignment::LeftJustify);
    }

    // F6 goes round the lower pane, the tool bar and the upper pane; in the tool bar the
    // arrow keys move between the controls that can act now, Enter presses a button and Esc
    // goes back to the pane last used. A click on a button leaves the focus where it was.
    void toolBarFromTheKeyboard() {
        auto* Sub = SubEditorOf(Form);
        auto Focused = [] { return QApplication::focusWidget(); };
        auto Press = [&](Qt::Key Key, Qt::KeyboardModifiers Modifiers = {}) {
            QTest::keyClick(Focused(), Key, Modifiers);
        };
        Press(Qt::Key_F6);
        QCOMPARE(Focused(), Sub);
        Press(Qt::Key_F6);
        QCOMPARE(Focused(), ControlOf<QToolButton>(Form, "OpenButton"));
        Press(Qt::Key_F6, Qt::ShiftModifier);
        QCOMPARE(Focused(), Sub);
        Press(Qt::Key_F6);
        Press(Qt::Key_Right);
        QCOMPARE(Focused(), ControlOf<QToolButton>(Form, "SaveButton"));
        // Nothing is selected, to undo or to paste: cut, copy, paste and undo are disabled
        // and skipped.
        QGuiApplication::clipboard()->clear();
        QTRY_VERIFY(!ControlOf<QToolButton>(Form, "PasteButton")->isEnabled());
        QVERIFY(!ControlOf<QToolButton>(Form, "CutButton")->isEnabled());
        Press(Qt::Key_Right);
        Press(Qt::Key_Right);
        QCOMPARE(Focused(), ControlOf<QToolButton>(Form, "ClearButton"));
        Press(Qt::Key_Left);
        QCOMPARE(Focused(), ControlOf<QToolButton>(Form, "PrintButton"));
        Press(Qt::Key_End);
        QCOMPARE(Focused(), ControlOf<QToolButton>(Form, "BulletsButton"));
        Press(Qt::Key_Left);
        QCOMPARE(Focused(), ControlOf<QToolButton>(Form, "RightAlign"));
        Press(Qt::Key_Return);
        QCOMPARE(Main->Paragraph().Alignment(), TAlignment::RightJustify);
        QVERIFY(ControlOf<QToolButton>(Form, "RightAlign")->isChecked());
        // The boxes are in the row too, and the row wraps round at its ends.
        Press(Qt::Key_Home);
        QCOMPARE(Focused(), ControlOf<QToolButton>(Form, "OpenButton"));
        Press(Qt::Key_Left);
        QCOMPARE(Focused(), ControlOf<QToolButton>(Form, "BulletsButton"));
        for (int I = 0; I < 7; ++I)
            Press(Qt::Key_Left);
        QCOMPARE(Focused(), ControlOf<QLineEdit>(Form, "FontSize"));
        Press(Qt::Key_Escape);
        QCOMPARE(Focused(), Sub);
        Press(Qt::Key_F6);
        Press(Qt::Key_F6);
        QCOMPARE(Focused(), Main);
        QTest::mouseClick(ControlOf<QToolButton>(Form, "ItalicButton"), Qt::LeftButton);
        QCOMPARE(Focused(), Main);
        QVERIFY(Main->DefAttributes().Style() & fsItalic);
    }

private:
    TMainForm* Form = nullptr;
    TRichEdit* Main = nullptr;
};

QTEST_MAIN(TestFormatKeys)
#include "tst_format_keys.moc"
