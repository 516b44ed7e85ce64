// SPDX-License-Identifier: GPL-3.0-or-later
// Reading, selecting, copying and searching in the main window while a log is followed, with
// the real events a user sends (mouse clicks and the wheel on a pane, keys on the focused
// widget): lines arriving leave the reader's caret, selection and view alone, F3 goes from
// match to match, a keyword line does not take the selection, and a file longer than a pane
// holds shows its end with its own line numbers.

#include "dialogs/FindDialog.h"
#include "dialogs/FontDialog.h"
#include "gui/DialogHooks.h"
#include "mainform/MainForm.h"
#include "tests/support/TailWindowFixture.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowControls.h"
#include "widgets/Splitter.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTextBlock>
#include <QWheelEvent>
#include <QtTest>

class TstMainFormReading : public QObject, private TTailWindowFixture {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void readingWhileLinesArrive_data();
    void readingWhileLinesArrive();
    void upperPaneFollowsFromTheEnd();
    void viewAtTheEndStaysThere_data();
    void viewAtTheEndStaysThere();
    void keywordLineWhileTextSelected();
    void findNextWhileLinesArrive();
    void allOutputShowsTheEndOfALongFile();
    void allOutputShowsTheNewestLinesFirst_data();
    void allOutputShowsTheNewestLinesFirst();

private:
    // Follows the log with every line containing the keyword ERR.
    void Follow(bool Numbers = false);
    // Appends lines First … First + Count - 1 and waits until the upper pane shows the last.
    void Arrive(int First, int Count, const QByteArray& Extra = " ERR");
};

namespace {

void Wheel(TRichEdit* Pane, int Notches) {
    QWidget* Port = Pane->viewport();
    const QPointF At = Port->rect().center();
    QWheelEvent Event(At, Port->mapToGlobal(At), QPoint(), QPoint(0, 120 * Notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Port, &Event);
}

} // namespace

void TstMainFormReading::init() {
    SetUpWindow(QByteArray(), true);
    QApplication::setActiveWindow(Form);
    QVERIFY(QTest::qWaitForWindowActive(Form));
}

void TstMainFormReading::cleanup() {
    TearDownWindow();
}

void TstMainFormReading::Follow(bool Numbers) {
    TTailOptions Options = Form->TailOptions();
    Options.OutCounter = Numbers;
    FollowWithKeyword(Options);
}

void TstMainFormReading::Arrive(int First, int Count, const QByteArray& Extra) {
    QByteArray Lines;
    for (int I = First; I < First + Count; ++I)
        Lines += "line " + QByteArray::number(I) + Extra + '\n';
    testsupport::AppendToFile(Log, Lines);
    const QString Last = QStringLiteral("line %1").arg(First + Count - 1) + Extra;
    QTRY_COMPARE(MainEditorOf(Form)->document()->lastBlock().text(), Last);
    if (Extra.contains("ERR"))
        QTRY_COMPARE(SubEditorOf(Form)->document()->lastBlock().text(), Last);
}

// A reader in either pane scrolls up with the wheel, clicks a line, selects it with the keys
// and copies it while lines arrive: nothing of it moves. The other pane goes on showing its
// newest line.
void TstMainFormReading::readingWhileLinesArrive_data() {
    QTest::addColumn<bool>("lower");
    QTest::newRow("upper pane") << false;
    QTest::newRow("lower pane") << true;
}

void TstMainFormReading::readingWhileLinesArrive() {
    QFETCH(bool, lower);
    Follow();
    Arrive(0, 100);
    TRichEdit* Pane = lower ? SubEditorOf(Form) : MainEditorOf(Form);
    TRichEdit* Other = lower ? MainEditorOf(Form) : SubEditorOf(Form);
    Wheel(Pane, 5);
    QTest::mouseClick(Pane->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    QTRY_VERIFY(Pane->hasFocus());
    QTest::keyClick(Pane, Qt::Key_Home);
    QTest::keyClick(Pane, Qt::Key_End, Qt::ShiftModifier);
    const QString Selected = Pane->textCursor().selectedText();
    QVERIFY2(Selected.startsWith(QStringLiteral("line ")) &&
                 Selected.endsWith(QStringLiteral("ERR")),
             qPrintable(Selected));
    QTest::keyClick(Pane, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), Selected);
    const int Top = Pane->verticalScrollBar()->value();
    QVERIFY(!Pane->ViewAtEnd());
    const int Anchor = Pane->textCursor().anchor();
    const int Position = Pane->textCursor().position();

    Arrive(100, 50);
    Arrive(150, 50);

    QCOMPARE(Pane->verticalScrollBar()->value(), Top);
    QCOMPARE(Pane->textCursor().anchor(), Anchor);
    QCOMPARE(Pane->textCursor().position(), Position);
    QCOMPARE(Pane->textCursor().selectedText(), Selected);
    QTest::keyClick(Pane, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), Selected);
    QTRY_VERIFY(Other->ViewAtEnd());
    QVERIFY(Boxes.isEmpty());
}

// The upper pane shows its newest line while its view is at the end, stands still once the
// reader scrolls up, and follows again after Ctrl+End.
void TstMainFormReading::upperPaneFollowsFromTheEnd() {
    Follow();
    TRichEdit* Pane = MainEditorOf(Form);
    QTRY_VERIFY(Pane->hasFocus());
    Arrive(0, 100);
    QVERIFY(Pane->ViewAtEnd());
    QVERIFY(Pane->verticalScrollBar()->value() > 0);
    QCOMPARE(Pane->SelStart(), 0); // the caret stays where the reader left it
    Wheel(Pane, 2);
    const int Top = Pane->verticalScrollBar()->value();
    Arrive(100, 20);
    QCOMPARE(Pane->verticalScrollBar()->value(), Top);
    QTest::keyClick(Pane, Qt::Key_End, Qt::ControlModifier);
    QVERIFY(Pane->ViewAtEnd());
    Arrive(120, 20);
    QVERIFY(Pane->ViewAtEnd());
    QVERIFY(Pane->verticalScrollBar()->value() > Top);
}

// A view at the end of a pane stays at the end when the pane changes size or its text is laid
// out anew, in both panes, and goes on following new lines; a view scrolled up stays where it
// is. Each change is made as the user makes it: the window resized, the splitter dragged with
// the mouse, the menu's 右端で折り返す, a font chosen in the font dialog.
void TstMainFormReading::viewAtTheEndStaysThere_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("scrolledUp");
    for (const char* Change : {"window made lower", "splitter dragged up", "splitter dragged down",
                               "word wrap on", "larger font"})
        QTest::newRow(Change) << QString::fromLatin1(Change) << false;
    QTest::newRow("window made lower, view scrolled up") << "window made lower" << true;
    QTest::newRow("word wrap on, view scrolled up") << "word wrap on" << true;
}

void TstMainFormReading::viewAtTheEndStaysThere() {
    QFETCH(QString, change);
    QFETCH(bool, scrolledUp);
    Follow();
    TRichEdit* Main = MainEditorOf(Form);
    TRichEdit* Sub = SubEditorOf(Form);
    QTRY_VERIFY(Main->hasFocus());
    // Lines long enough to wrap.
    const QByteArray Long = " ERR " + QByteArray(300, 'x');
    Arrive(0, 100, Long);
    QTRY_VERIFY(Main->ViewAtEnd() && Sub->ViewAtEnd());
    if (scrolledUp)
        Wheel(Main, 3);
    const int Top = Main->verticalScrollBar()->value();
    QCOMPARE(Main->ViewAtEnd(), !scrolledUp);

    if (change == QLatin1String("window made lower")) {
        Form->resize(Form->width(), Form->height() - 120);
        QTRY_VERIFY(Main->height() < 250);
    } else if (change.startsWith(QLatin1String("splitter"))) {
        const int Delta = change.endsWith(QLatin1String("up")) ? -80 : 40;
        const int Height = Main->height();
        const QPoint Grip = ControlOf<TSplitter>(Form, "Splitter1")->rect().center();
        QTest::mousePress(ControlOf<TSplitter>(Form, "Splitter1"), Qt::LeftButton, {}, Grip);
        QTest::mouseMove(ControlOf<TSplitter>(Form, "Splitter1"), Grip + QPoint(0, Delta));
        QTest::mouseRelease(ControlOf<TSplitter>(Form, "Splitter1"), Qt::LeftButton, {},
                            Grip + QPoint(0, Delta));
        QTRY_COMPARE(Main->height(), Height + Delta);
    } else if (change == QLatin1String("word wrap on")) {
        ControlOf<TAction>(Form, "miWordWarp")->trigger();
        QVERIFY(ControlOf<TAction>(Form, "miWordWarp")->isChecked());
    } else {
        dialoghooks::FontDialog.Set([](TFontDialog& Dialog) {
            QFont Font = Dialog.Font();
            Font.setPointSize(Font.pointSize() * 2);
            Dialog.SetFont(Font);
            return true;
        });
        ControlOf<TAction>(Form, "Font1")->trigger();
    }
    QCoreApplication::processEvents();
    if (scrolledUp) {
        QCOMPARE(Main->verticalScrollBar()->value(), Top);
        QVERIFY(!Main->ViewAtEnd());
        return;
    }
    QTRY_VERIFY(Main->ViewAtEnd());
    QTRY_VERIFY(Sub->ViewAtEnd());
    QVERIFY(Main->verticalScrollBar()->value() > 0);
    // Following goes on.
    Arrive(100, 30, Long);
    QTRY_VERIFY(Main->ViewAtEnd() && Sub->ViewAtEnd());
}

// A keyword line arriving while text is selected: the selection stays, and the keyword is
// marked in both panes all the same.
void TstMainFormReading::keywordLineWhileTextSelected() {
    Follow();
    TRichEdit* Pane = MainEditorOf(Form);
    QTRY_VERIFY(Pane->hasFocus());
    Arrive(0, 10, " plain");
    QTest::keyClick(Pane, Qt::Key_Down);
    QTest::keyClick(Pane, Qt::Key_End, Qt::ShiftModifier);
    QCOMPARE(Pane->textCursor().selectedText(), QStringLiteral("line 1 plain"));
    Arrive(10, 1);
    QCOMPARE(Pane->textCursor().selectedText(), QStringLiteral("line 1 plain"));
    QCOMPARE(MarkedText(MainEditorOf(Form)), QStringLiteral("ERR"));
    QCOMPARE(MarkedText(SubEditorOf(Form)), QStringLiteral("ERR"));
    QCOMPARE(SubEditorOf(Form)->SelLength(), 0);
}

// F3 and Shift+F3 typed in the upper pane go from match to match while lines arrive between
// the presses, and never report the end while matches lie ahead.
void TstMainFormReading::findNextWhileLinesArrive() {
    TdlgFind& Dialog = *ControlOf<TdlgFind>(Form, "dlgFind");
    Follow();
    TRichEdit* Pane = MainEditorOf(Form);
    QTRY_VERIFY(Pane->hasFocus());
    auto Needles = [this](int First) {
        QByteArray Lines;
        for (int I = First; I < First + 20; ++I)
            Lines += "line " + QByteArray::number(I) + (I % 10 == 5 ? " needle" : "") + '\n';
        testsupport::AppendToFile(Log, Lines);
        QTRY_COMPARE(MainEditorOf(Form)->LineCount(), First + 20);
    };
    Needles(0);
    QTest::keyClick(Pane, Qt::Key_F, Qt::ControlModifier);
    QTRY_COMPARE(QApplication::activeWindow(), &Dialog);
    Dialog.txtKeyword->setEditText(QStringLiteral("needle"));
    QTest::keyClick(Dialog.txtKeyword, Qt::Key_F3);
    QTRY_VERIFY(Pane->hasFocus());
    auto Found = [Pane] {
        return QStringLiteral("%1:%2")
            .arg(Pane->LineFromChar(Pane->SelStart()))
            .arg(Pane->textCursor().selectedText());
    };
    QCOMPARE(Found(), QStringLiteral("5:needle"));
    for (int Match = 1; Match < 6; ++Match) {
        Needles(20 * Match);
        QTest::keyClick(Pane, Qt::Key_F3);
        QCOMPARE(Found(), QStringLiteral("%1:needle").arg(10 * Match + 5));
    }
    Needles(120);
    QTest::keyClick(Pane, Qt::Key_F3, Qt::ShiftModifier);
    QCOMPARE(Found(), QStringLiteral("45:needle"));
    QVERIFY(Boxes.isEmpty());
}

// AllOutput on a file with more lines than a pane holds: the pane shows the file's last lines
// with their numbers in the file, and the lines that follow go on from there.
void TstMainFormReading::allOutputShowsTheEndOfALongFile() {
    QByteArray Content;
    for (int I = 1; I <= 1000; ++I)
        Content += "line " + QByteArray::number(I) + '\n';
    testsupport::WriteFile(Log, Content);
    TTailOptions Options = Form->TailOptions();
    Options.AllOutput = true;
    Options.OutCounter = true;
    Options.MaxLines = 100;
    Form->SetTailOptions(Options);
    Form->TailFile(Log);
    QTRY_COMPARE(MainEditorOf(Form)->LineCount(), 100);
    QTRY_COMPARE(MainEditorOf(Form)->document()->lastBlock().text(),
                 QStringLiteral("[01000] line 1000"));
    QCOMPARE(MainEditorOf(Form)->Lines().first(), QStringLiteral("[00901] line 901"));
    testsupport::AppendToFile(Log, "line 1001\n");
    QTRY_COMPARE(MainEditorOf(Form)->document()->lastBlock().text(),
                 QStringLiteral("[01001] line 1001"));
    QVERIFY(MainEditorOf(Form)->LineCount() <= 100);
}

// AllOutput on a long file: its newest lines are in view at the end of the upper pane before
// the lines above them come, which then go in above in file order, in both panes and with their
// keywords marked, to the same text as a fill from the top; a reader who scrolled up and
// selected a line when the newest lines came keeps the view and the selection on that text.
void TstMainFormReading::allOutputShowsTheNewestLinesFirst_data() {
    QTest::addColumn<bool>("reads");
    QTest::newRow("view left at the end") << false;
    QTest::newRow("reader scrolls up and selects") << true;
}

void TstMainFormReading::allOutputShowsTheNewestLinesFirst() {
    QFETCH(bool, reads);
    auto Line = [](int I) { return "line " + QByteArray::number(I) + (I % 10 ? "" : " ERR"); };
    QByteArray Content;
    for (int I = 1; I <= 5000; ++I)
        Content += Line(I) + '\n';
    testsupport::WriteFile(Log, Content);
    TTailOptions Options = Form->TailOptions();
    Options.AllOutput = true;
    Options.OutCounter = true;
    Options.UseKeyword = true;
    Options.Keywords = "ERR";
    Options.KeywordFlags[0] = true;
    Options.MaxLines = 3000;
    Form->SetTailOptions(Options);
    TRichEdit* Main = MainEditorOf(Form);
    TRichEdit* Sub = SubEditorOf(Form);
    // The moment the file's last line is in: what the pane shows then, and what the reader does.
    const QString LastLine = QStringLiteral("[05000] line 5000 ERR");
    int LinesThen = -1;
    bool EndInView = false;
    QString Selected;
    QString TopLine;
    const QMetaObject::Connection Watch = connect(Main, &TRichEdit::Change, [&] {
        if (LinesThen >= 0 || Main->document()->lastBlock().text() != LastLine)
            return;
        LinesThen = Main->LineCount();
        EndInView = Main->ViewAtEnd();
        if (!reads)
            return;
        Wheel(Main, 5);
        QTest::mouseClick(Main->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
        QTest::keyClick(Main, Qt::Key_Home);
        QTest::keyClick(Main, Qt::Key_End, Qt::ShiftModifier);
        Selected = Main->textCursor().selectedText();
        TopLine = Main->cursorForPosition(QPoint(2, 2)).block().text();
    });
    const auto Disconnect = qScopeGuard([&] { disconnect(Watch); });
    Form->TailFile(Log);
    QTRY_COMPARE(Main->LineCount(), 3000);
    QTRY_COMPARE(Sub->LineCount(), 300);
    QCOMPARE(LinesThen, int(TTailThread::DefaultFillSplit));
    QVERIFY(EndInView);

    QStringList Expected;
    QStringList Keyword;
    for (int I = 2001; I <= 5000; ++I) {
        Expected +=
            QStringLiteral("[%1] ").arg(I, 5, 10, QChar(u'0')) + QString::fromLatin1(Line(I));
        if (I % 10 == 0)
            Keyword += Expected.last();
    }
    QCOMPARE(Main->Lines(), Expected);
    QCOMPARE(Sub->Lines(), Keyword);
    QCOMPARE(MarkedText(Main, 9), QStringLiteral("ERR"));
    QCOMPARE(MarkedText(Main, 2999), QStringLiteral("ERR"));
    QCOMPARE(MarkedText(Sub, 0), QStringLiteral("ERR"));
    QCOMPARE(MarkedText(Sub), QStringLiteral("ERR"));
    // The lower pane, without the focus, shows its newest line.
    QVERIFY(Sub->ViewAtEnd());
    if (reads) {
        QVERIFY(Selected.startsWith(QStringLiteral("[04")));
        QCOMPARE(Main->textCursor().selectedText(), Selected);
        QCOMPARE(Main->cursorForPosition(QPoint(2, 2)).block().text(), TopLine);
        QVERIFY(!Main->ViewAtEnd());
    } else {
        QVERIFY(Main->ViewAtEnd());
        QCOMPARE(Main->document()->lastBlock().text(), LastLine);
    }
    // Following goes on at the end.
    testsupport::AppendToFile(Log, "line 5001 ERR\n");
    QTRY_COMPARE(Main->document()->lastBlock().text(), QStringLiteral("[05001] line 5001 ERR"));
}

QTEST_MAIN(TstMainFormReading)
#include "tst_mainform_reading.moc"
