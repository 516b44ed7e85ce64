// SPDX-License-Identifier: GPL-3.0-or-later
// Highlight rules through the real window: a keyword added in the options dialog with real
// keys while lines arrive, the ANSI colours of a log and their menu item, the moves between
// keyword lines (F4, Shift+F4) and the lower pane's way back to its lines (Ctrl+G), with line
// numbers off and after the upper pane dropped its oldest lines.

#include "dialogs/TailOptionDialog.h"
#include "tests/support/TailWindowFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowControls.h"
#include "widgets/StatusBar.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTextBlock>
#include <QtTest>

namespace {

QByteArray Numbered(int From, int To, const QByteArray& Text) {
    QByteArray Lines;
    for (int I = From; I <= To; ++I)
        Lines += Text + ' ' + QByteArray::number(I) + '\n';
    return Lines;
}

// The format of the character at Offset in line Line of Pane.
QTextCharFormat FormatAt(TRichEdit* Pane, int Line, int Offset) {
    const QTextBlock Block = Pane->document()->findBlockByNumber(Line);
    for (QTextBlock::iterator It = Block.begin(); !It.atEnd(); ++It) {
        const QTextFragment F = It.fragment();
        if (Offset >= F.position() - Block.position() &&
            Offset < F.position() - Block.position() + F.length())
            return F.charFormat();
    }
    return {};
}

} // namespace

class TestMainFormHighlight : public QObject, private TTailWindowFixture {
    Q_OBJECT

private slots:
    void init() { SetUpWindow(QByteArray(), true); }
    void cleanup() { TearDownWindow(); }

    // The dialog driven with keys: a whole-word keyword typed and added while lines arrive
    // marks the next line, and no line is lost.
    void keywordAddedWithKeys() {
        Form->TailFile(Log);
        WaitUntilFollowing();
        testsupport::AppendToFile(Log, Numbered(1, 20, "line"));
        QTRY_COMPARE(MainEditorOf(Form)->LineCount(), 20);
        dialoghooks::TailOptionDialog.Set([this](TfrmTailOption& D) {
            testsupport::AppendToFile(Log, Numbered(21, 40, "line"));
            // Shown, as the keys reach only a visible dialog's controls.
            D.show();
            QApplication::setActiveWindow(&D);
            D.pgcOptions->setCurrentIndex(1);
            D.chkKeyword->setChecked(true);
            auto Press = [](QWidget* Control, Qt::Key Key) {
                Control->setFocus();
                QTest::keyClick(Control, Key);
            };
            Press(D.chkKwWholeWord, Qt::Key_Space);
            D.edtKeyword->setFocus();
            QTest::keyClicks(D.edtKeyword, QStringLiteral("fail"));
            Press(D.btnAddKeyword, Qt::Key_Space);
            Press(D.btnOk, Qt::Key_Return);
            return D.result();
        });
        ControlOf<TAction>(Form, "miTailOptions")->Execute();
        QVERIFY(Form->TailOptions().KeywordMatchAt(0).WholeWord);
        testsupport::AppendToFile(Log, "no failure\na fail here\n" + Numbered(43, 60, "line"));
        QTRY_COMPARE(MainEditorOf(Form)->LineCount(), 60);
        QCOMPARE(SubEditorOf(Form)->Lines(), QStringList{QStringLiteral("a fail here")});
        QCOMPARE(MarkedText(SubEditorOf(Form)), QStringLiteral("fail"));
        const QStringList Lines = MainEditorOf(Form)->Lines();
        QCOMPARE(Lines.at(39), QStringLiteral("line 40"));
        QCOMPARE(Lines.at(59), QStringLiteral("line 60"));
    }

    // A log's colours become formats; the menu item turns them off for the lines read next.
    void ansiColoursAndTheirMenuItem() {
        Form->TailFile(Log);
        WaitUntilFollowing();
        testsupport::AppendToFile(Log, "\x1b[1;31mred\x1b[0m plain \x1b[44mblue\x1b[0m\n");
        QTRY_COMPARE(MainEditorOf(Form)->Lines().size(), 1);
        QCOMPARE(MainEditorOf(Form)->Lines().first(), QStringLiteral("red plain blue"));
        const QTextCharFormat Red = FormatAt(MainEditorOf(Form), 0, 0);
        QCOMPARE(Red.fontWeight(), int(QFont::Bold));
        QCOMPARE(Red.foreground().color().red() > 150 && Red.foreground().color().green() < 80,
                 true);
        QVERIFY(!FormatAt(MainEditorOf(Form), 0, 5).hasProperty(QTextFormat::ForegroundBrush));
        QVERIFY(FormatAt(MainEditorOf(Form), 0, 11).hasProperty(QTextFormat::BackgroundBrush));

        TAction* Item = ControlOf<TAction>(Form, "miAnsiColors");
        QVERIFY(Item->isChecked());
        Item->Execute();
        QVERIFY(!Item->isChecked());
        QVERIFY(!Form->TailOptions().AnsiColors);
        testsupport::AppendToFile(Log, "\x1b[31mred\x1b[0m\n");
        QTRY_COMPARE(MainEditorOf(Form)->LineCount(), 2);
        QCOMPARE(MainEditorOf(Form)->Lines().last(), QStringLiteral("red"));
        QVERIFY(!FormatAt(MainEditorOf(Form), 1, 0).hasProperty(QTextFormat::ForegroundBrush));
    }

    // F4 and Shift+F4 go from keyword line to keyword line; Ctrl+G in the lower pane selects
    // the line it was copied from, without line numbers and after the upper pane dropped
    // lines; a copy whose line is gone says so.
    void keywordLinesAndTheWayBack() {
        TTailOptions Options = Form->TailOptions();
        Options.MaxLines = MinMaxLines;
        FollowWithKeyword(Options);
        testsupport::AppendToFile(Log, "ERR first\n" + Numbered(1, 1000, "line") + "ERR second\n" +
                                           Numbered(1001, 1010, "line") + "ERR third\nlast\n");
        QTRY_COMPARE(SubEditorOf(Form)->LineCount(), 3);
        QTRY_VERIFY(MainEditorOf(Form)->Lines().last() == QStringLiteral("last"));
        // The upper pane dropped its oldest lines, the first keyword line among them.
        QCOMPARE(MainEditorOf(Form)->LineCount(), MinMaxLines);
        const int Second = int(MainEditorOf(Form)->Lines().indexOf(QStringLiteral("ERR second")));
        const int Third = int(MainEditorOf(Form)->Lines().indexOf(QStringLiteral("ERR third")));
        QVERIFY(Second > 0 && Third > Second);

        TRichEdit* Main = MainEditorOf(Form);
        Main->setFocus();
        QTextCursor Top(Main->document());
        Main->setTextCursor(Top);
        QTest::keyClick(Main, Qt::Key_F4);
        QCOMPARE(Main->textCursor().blockNumber(), Second);
        QCOMPARE(Main->textCursor().selectedText(), QStringLiteral("ERR second"));
        QTest::keyClick(Main, Qt::Key_F4);
        QCOMPARE(Main->textCursor().blockNumber(), Third);
        QTest::keyClick(Main, Qt::Key_F4);
        QCOMPARE(Main->textCursor().blockNumber(), Third);
        QCOMPARE(StatusBarOf(Form)->PanelText(4),
                 QStringLiteral("これより後にキーワード行はありません。"));
        QTest::keyClick(Main, Qt::Key_F4, Qt::ShiftModifier);
        QCOMPARE(Main->textCursor().blockNumber(), Second);

        TRichEdit* Sub = SubEditorOf(Form);
        Sub->setFocus();
        QTextCursor Line(Sub->document()->findBlockByNumber(1));
        Sub->setTextCursor(Line);
        Main->setTextCursor(QTextCursor(Main->document()));
        QTest::keyClick(Sub, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(Main->textCursor().blockNumber(), Second);
        QCOMPARE(Main->textCursor().selectedText(), QStringLiteral("ERR second"));
        QVERIFY(Main->hasFocus());

        // A double-click with Ctrl on the third copy goes to its line too.
        const QRect Third3 = Sub->cursorRect(QTextCursor(Sub->document()->findBlockByNumber(2)));
        QTest::mouseDClick(Sub->viewport(), Qt::LeftButton, Qt::ControlModifier,
                           Third3.center() + QPoint(4, 0));
        QCOMPARE(Main->textCursor().blockNumber(), Third);

        // The first copy's line was dropped.
        Sub->setFocus();
        Sub->setTextCursor(QTextCursor(Sub->document()->findBlockByNumber(0)));
        QTest::keyClick(Sub, Qt::Key_G, Qt::ControlModifier);
        QCOMPARE(StatusBarOf(Form)->PanelText(4),
                 QStringLiteral("元の行は上のペインから削除されています。"));
        QCOMPARE(Main->textCursor().blockNumber(), Third);
    }

    // A stored pattern that does not compile is skipped, with a note in the status bar.
    void storedBadPatternNoted() {
        TTailOptions Options = Form->TailOptions();
        Options.Keywords = "\"a(\"";
        Options.KeywordFlags[0] = true;
        Options.KeywordMatch = {TMatchKind{true, false, true}};
        Form->SetTailOptions(Options);
        QVERIFY(StatusBarOf(Form)->PanelText(4).contains(QStringLiteral("キーワード 1")));
        Options.KeywordMatch.clear();
        Form->SetTailOptions(Options);
        QCOMPARE(StatusBarOf(Form)->PanelText(4), QString());
    }
};

QTEST_MAIN(TestMainFormHighlight)
#include "tst_mainform_highlight.moc"
