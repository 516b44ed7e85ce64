// SPDX-License-Identifier: GPL-3.0-or-later
// A pane that is read and edited while lines are appended to it: the caret, selection and view
// stay where the reader put them (a view at the end follows), the user's edits stay undoable,
// and a full pane drops exactly its oldest lines beyond the limit while the reader's place moves
// with its text. Driven with real key and wheel events on a shown pane.

#include "pane/RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QWheelEvent>
#include <QtTest>

class TstPaneReading : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void appendLeavesTheReader_data();
    void appendLeavesTheReader();
    void caretAtTheEndStays();
    void fullPaneDropsOldestLines_data();
    void fullPaneDropsOldestLines();
    void readerMovesWithDroppedText();
    void userEditsSurviveAppends_data();
    void userEditsSurviveAppends();
    void undoForgetsEditsInDroppedText();
    void insertAboveLeavesTheReader_data();
    void insertAboveLeavesTheReader();
    void insertBeforeAnyAppendGoesAtTheEnd();
    void insertIntoAFullPaneDropsOnlyLinesAbove();

private:
    void Append(int From, int Count);
    void Insert(int From, int Count);
    // One notch of the mouse wheel on the pane: positive Notches scroll up.
    void Wheel(int Notches);

    TRichEdit* Pane = nullptr;
};

void TstPaneReading::init() {
    Pane = new TRichEdit;
    Pane->resize(400, 200);
    Pane->show();
    QApplication::setActiveWindow(Pane);
    QVERIFY(QTest::qWaitForWindowActive(Pane));
}

void TstPaneReading::cleanup() {
    delete Pane;
    Pane = nullptr;
}

void TstPaneReading::Append(int From, int Count) {
    QList<TPaneLine> Lines;
    for (int I = From; I < From + Count; ++I)
        Lines.append({QStringLiteral("line %1").arg(I)});
    Pane->AppendLines(Lines);
}

void TstPaneReading::Insert(int From, int Count) {
    QList<TPaneLine> Lines;
    for (int I = From; I < From + Count; ++I)
        Lines.append({QStringLiteral("line %1").arg(I)});
    Pane->InsertLines(Lines);
}

void TstPaneReading::Wheel(int Notches) {
    QWidget* Port = Pane->viewport();
    const QPointF At = Port->rect().center();
    QWheelEvent Event(At, Port->mapToGlobal(At), QPoint(), QPoint(0, 120 * Notches), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(Port, &Event);
}

// Whatever the reader did, new lines leave the caret and selection alone; the view follows
// only when it showed the end and nothing was selected.
void TstPaneReading::appendLeavesTheReader_data() {
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("scrolledUp");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("follows");
    QTest::newRow("at the end, focused") << true << false << false << true;
    QTest::newRow("at the end, not focused") << false << false << false << true;
    QTest::newRow("at the end, text selected") << true << false << true << false;
    QTest::newRow("scrolled up") << true << true << false << false;
    QTest::newRow("scrolled up, not focused") << false << true << false << false;
    QTest::newRow("scrolled up, text selected") << true << true << true << false;
}

void TstPaneReading::appendLeavesTheReader() {
    QFETCH(bool, focused);
    QFETCH(bool, scrolledUp);
    QFETCH(bool, selected);
    QFETCH(bool, follows);
    Append(0, 100);
    Pane->setFocus();
    QTRY_VERIFY(Pane->hasFocus());
    // The caret on line 98, by keys, then the end of the view by Ctrl+End and back up.
    QTest::keyClick(Pane, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(Pane, Qt::Key_Up);
    QTest::keyClick(Pane, Qt::Key_Home);
    if (selected)
        QTest::keyClick(Pane, Qt::Key_End, Qt::ShiftModifier);
    if (scrolledUp)
        Wheel(3);
    if (!focused)
        Pane->clearFocus();
    QCOMPARE(Pane->ViewAtEnd(), !scrolledUp);
    const int Anchor = Pane->textCursor().anchor();
    const int Position = Pane->textCursor().position();
    const int Top = Pane->verticalScrollBar()->value();

    Append(100, 50);
    Append(150, 50);

    QCOMPARE(Pane->textCursor().anchor(), Anchor);
    QCOMPARE(Pane->textCursor().position(), Position);
    QCOMPARE(Pane->textCursor().selectedText(), selected ? QStringLiteral("line 98") : QString());
    QCOMPARE(Pane->ViewAtEnd(), follows);
    if (!follows)
        QCOMPARE(Pane->verticalScrollBar()->value(), Top);
    QCOMPARE(Pane->LineFromChar(Pane->SelStart()), 98);
}

// A caret at the very end of the text is not carried along by the lines after it, nor is the
// view of a lower pane that does not follow while the user works in it.
void TstPaneReading::caretAtTheEndStays() {
    Pane->setFocus();
    Append(0, 1);
    QCOMPARE(Pane->SelStart(), 0);
    QTest::keyClick(Pane, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(Pane, QStringLiteral(" note"));
    Append(1, 30);
    QCOMPARE(Pane->SelStart(), QStringLiteral("line 0 note").size());
    QCOMPARE(Pane->Lines().at(0), QStringLiteral("line 0 note"));
    QVERIFY(Pane->ViewAtEnd());

    Pane->SetFollowsWhileFocused(false);
    QTest::keyClick(Pane, Qt::Key_End, Qt::ControlModifier);
    const int Top = Pane->verticalScrollBar()->value();
    Append(31, 30);
    QCOMPARE(Pane->verticalScrollBar()->value(), Top);
}

// Past its limit the pane drops exactly as many of its oldest lines as it holds beyond it, keeps
// the newest ones in order, and says how many went.
void TstPaneReading::fullPaneDropsOldestLines_data() {
    QTest::addColumn<int>("maxLines");
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("firstKept"); // after lines 0 … 299 arrived in batches of 50
    QTest::addColumn<int>("drops");
    // 200 lines: at 250 lines the 50 over go, and again at the next 250.
    QTest::newRow("line limit") << 200 << 1 << 100 << 2;
    QTest::newRow("limit of one line") << 1 << 1 << 299 << 6;
    // 1000 characters: lines go until no more than 1000 are left, from the 3rd batch on.
    QTest::newRow("character capacity") << 1000 << 1000 << 189 << 4;
}

void TstPaneReading::fullPaneDropsOldestLines() {
    QFETCH(int, maxLines);
    QFETCH(int, capacity);
    QFETCH(int, firstKept);
    QFETCH(int, drops);
    Pane->SetMaxLines(maxLines);
    if (capacity > 1)
        Pane->SetCapacity(capacity);
    QSignalSpy Dropped(Pane, &TRichEdit::LinesDropped);
    for (int I = 0; I < 300; I += 50)
        Append(I, 50);
    QCOMPARE(Dropped.count(), drops);
    const QStringList Lines = Pane->Lines();
    QVERIFY(Lines.size() <= maxLines);
    QVERIFY(Pane->TextLength() <= Pane->Capacity());
    QCOMPARE(Lines.first(), QStringLiteral("line %1").arg(firstKept));
    QCOMPARE(Lines.last(), QStringLiteral("line 299"));
    QCOMPARE(Lines.size(), 300 - firstKept);
    int Total = 0;
    for (const QList<QVariant>& Signal : Dropped)
        Total += Signal.at(0).toInt();
    QCOMPARE(Total, firstKept);
}

// Scrolled up with a word selected: the dropped lines take nothing of the reader's place; the
// selection and the line at the top of the view are the same text as before.
void TstPaneReading::readerMovesWithDroppedText() {
    Pane->SetMaxLines(300);
    Append(0, 250);
    Pane->setFocus();
    const int Line = 200;
    Pane->SetSelStart(Pane->LineIndex(Line) + 5);
    QTest::keyClick(Pane, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(Pane, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(Pane, Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(Pane->textCursor().selectedText(), QStringLiteral("200"));
    Wheel(1);
    QVERIFY(!Pane->ViewAtEnd());
    const QTextCursor TopBefore = Pane->cursorForPosition(QPoint(2, 2));
    const QString TopLine = TopBefore.block().text();
    const int Offset =
        Pane->verticalScrollBar()->value() -
        qRound(Pane->document()->documentLayout()->blockBoundingRect(TopBefore.block()).top());

    Append(250, 100); // 350 lines: 50 dropped
    QCOMPARE(Pane->Lines().first(), QStringLiteral("line 50"));
    QCOMPARE(Pane->textCursor().selectedText(), QStringLiteral("200"));
    QCOMPARE(Pane->textCursor().block().text(), QStringLiteral("line 200"));
    const QTextCursor TopAfter = Pane->cursorForPosition(QPoint(2, 2));
    QCOMPARE(TopAfter.block().text(), TopLine);
    QCOMPARE(
        Pane->verticalScrollBar()->value() -
            qRound(Pane->document()->documentLayout()->blockBoundingRect(TopAfter.block()).top()),
        Offset);
}

// The user's own edit, made between arrivals, is undone by Ctrl+Z after more lines arrived
// and old ones were dropped: exactly that edit goes, the lines stay.
void TstPaneReading::userEditsSurviveAppends_data() {
    QTest::addColumn<QString>("edit");
    QTest::newRow("typing") << "type";
    QTest::newRow("typing cut by arriving lines") << "type in two parts";
    QTest::newRow("deleting a selection over two lines") << "delete";
    QTest::newRow("bold") << "bold";
    QTest::newRow("alignment") << "centre";
    QTest::newRow("bullet") << "bullet";
}

void TstPaneReading::userEditsSurviveAppends() {
    QFETCH(QString, edit);
    Pane->SetMaxLines(100);
    Append(0, 80);
    Pane->setFocus();
    QTextDocument* Doc = Pane->document();
    // Line Number as the reader sees it: text, look of every character, paragraph look.
    auto Look = [Doc](int Number) {
        const QTextBlock Block = Doc->findBlockByNumber(Number);
        QTextCursor Line(Block);
        Line.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        return Line.selection().toHtml() + QString::number(int(Block.blockFormat().alignment())) +
               (Block.textList() ? QStringLiteral("bullet") : QString());
    };
    const QString TextBefore = Pane->Text().mid(Pane->LineIndex(60));
    const QString LookBefore = Look(70) + Look(71);
    // The edit is on line 70 and the next; line 60 on survives the drop below.
    Pane->SetSelStart(Pane->LineIndex(70) + 4);
    if (edit == "type") {
        QTest::keyClicks(Pane, QStringLiteral(" typed"));
    } else if (edit == "type in two parts") {
        QTest::keyClicks(Pane, QStringLiteral(" ty"));
        Append(80, 10);
        QTest::keyClicks(Pane, QStringLiteral("ped"));
    } else if (edit == "delete") {
        QTest::keyClick(Pane, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(Pane, Qt::Key_Delete);
    } else if (edit == "bold") {
        QTest::keyClick(Pane, Qt::Key_End, Qt::ShiftModifier);
        Pane->SelAttributes().SetStyle(fsBold);
    } else if (edit == "centre") {
        Pane->Paragraph().SetAlignment(TAlignment::Center);
    } else {
        Pane->Paragraph().SetNumbering(TNumberingStyle::Bullet);
    }
    if (Pane->LineCount() < 90)
        Append(80, 10);
    QVERIFY(Pane->CanUndo());
    QVERIFY(Look(70) + Look(71) != LookBefore);

    // 130 lines (129 when two were joined): 30 (29) dropped, so line 70 is now line 40 (41).
    Append(90, 40);
    const int Dropped = edit == "delete" ? 29 : 30;
    QCOMPARE(Pane->Lines().first(), QStringLiteral("line %1").arg(Dropped));
    QTest::keyClick(Pane, Qt::Key_Z, Qt::ControlModifier);

    QString Expected = TextBefore;
    for (int I = 80; I < 130; ++I)
        Expected += QStringLiteral("\nline %1").arg(I);
    QCOMPARE(Pane->Text().mid(Pane->LineIndex(60 - Dropped)), Expected);
    QCOMPARE(Look(70 - Dropped) + Look(71 - Dropped), LookBefore);
    QVERIFY(!Pane->CanUndo());
    // Undo with nothing left changes nothing.
    QTest::keyClick(Pane, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Pane->Text().mid(Pane->LineIndex(60 - Dropped)), Expected);
}

// An edit on a line that is later dropped cannot be undone any more, nor can anything before
// it; a later edit on a kept line still can.
void TstPaneReading::undoForgetsEditsInDroppedText() {
    Pane->SetMaxLines(100);
    Append(0, 100);
    Pane->setFocus();
    Pane->SetSelStart(Pane->LineIndex(20));
    QTest::keyClicks(Pane, QStringLiteral("early "));
    Append(100, 1); // 101 lines: 1 dropped; a separate step from the next edit
    const int Late = static_cast<int>(Pane->Lines().indexOf(QStringLiteral("line 90")));
    Pane->SetSelStart(Pane->LineIndex(Late));
    QTest::keyClicks(Pane, QStringLiteral("late "));
    Append(101, 20); // 120 lines: 20 more dropped, "early" with them
    QCOMPARE(Pane->Lines().first(), QStringLiteral("line 21"));
    QVERIFY(Pane->CanUndo());
    QTest::keyClick(Pane, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(Pane->Lines().at(90 - 21), QStringLiteral("line 90"));
    QVERIFY(!Pane->CanUndo());
}

// Lines filled in above the lines appended (a long file shown newest lines first) go in file
// order above the first appended line; whatever the reader did meanwhile stays on its text: the
// caret, the selection, the line at the top of the view, an edit still undoable, the look of a
// paragraph; a view at the end stays at the end.
void TstPaneReading::insertAboveLeavesTheReader_data() {
    QTest::addColumn<QString>("reader");
    QTest::newRow("at the end") << "end";
    QTest::newRow("at the end, not following while focused") << "end, still";
    QTest::newRow("scrolled up, text selected") << "select";
    QTest::newRow("caret at the pane's start") << "first";
    QTest::newRow("note typed, then undone") << "type";
    QTest::newRow("first line centred") << "centre";
}

void TstPaneReading::insertAboveLeavesTheReader() {
    QFETCH(QString, reader);
    Pane->MarkInsertionPoint();
    Append(100, 100);
    Pane->setFocus();
    QTRY_VERIFY(Pane->hasFocus());
    if (reader.startsWith(QStringLiteral("end"))) {
        Pane->SetFollowsWhileFocused(reader == "end");
        QTest::keyClick(Pane, Qt::Key_End, Qt::ControlModifier);
    } else if (reader == "select") {
        Pane->SetSelStart(Pane->LineIndex(50));
        QTest::keyClick(Pane, Qt::Key_End, Qt::ShiftModifier);
        Wheel(2);
    } else if (reader == "type") {
        Pane->SetSelStart(Pane->LineIndex(50) + 8);
        QTest::keyClicks(Pane, QStringLiteral(" note"));
    } else {
        QTest::keyClick(Pane, Qt::Key_Home, Qt::ControlModifier);
        if (reader == "centre")
            Pane->Paragraph().SetAlignment(TAlignment::Center);
    }
    const bool AtEnd = Pane->ViewAtEnd();
    QVERIFY(AtEnd == reader.startsWith(QStringLiteral("end")));
    const QTextCursor Caret = Pane->textCursor();
    const QString CaretLine = Caret.block().text();
    const int CaretColumn = Caret.positionInBlock();
    const QString Selected = Caret.selectedText();
    const QTextCursor TopBefore = Pane->cursorForPosition(QPoint(2, 2));
    const QString TopLine = TopBefore.block().text();
    auto TopOffset = [this](const QTextCursor& Top) {
        return Pane->verticalScrollBar()->value() -
               qRound(Pane->document()->documentLayout()->blockBoundingRect(Top.block()).top());
    };
    const int Offset = TopOffset(TopBefore);

    Insert(0, 25);
    Insert(25, 25);

    QStringList Expected;
    for (int I = 0; I < 200; I = I == 49 ? 100 : I + 1)
        Expected += QStringLiteral("line %1").arg(I) +
                    (reader == "type" && I == 150 ? QStringLiteral(" note") : QString());
    QCOMPARE(Pane->Lines(), Expected);
    if (reader == "first" || reader == "centre") {
        // A caret at the pane's very start stays there, as a fresh pane's caret does.
        QCOMPARE(Pane->textCursor().position(), 0);
    } else {
        QCOMPARE(Pane->textCursor().block().text(), CaretLine);
        QCOMPARE(Pane->textCursor().positionInBlock(), CaretColumn);
    }
    QCOMPARE(Pane->textCursor().selectedText(), Selected);
    QCOMPARE(Pane->ViewAtEnd(), AtEnd);
    const QTextCursor TopAfter = Pane->cursorForPosition(QPoint(2, 2));
    if (reader != "end") {
        QCOMPARE(TopAfter.block().text(), TopLine);
        QCOMPARE(TopOffset(TopAfter), Offset);
    }
    if (reader == "type") {
        QTest::keyClick(Pane, Qt::Key_Z, Qt::ControlModifier);
        Expected[100] = QStringLiteral("line 150");
        QCOMPARE(Pane->Lines(), Expected);
    }
    if (reader == "centre") {
        const QTextDocument* Doc = Pane->document();
        QCOMPARE(Doc->findBlockByNumber(50).blockFormat().alignment(), Qt::AlignHCenter);
        QCOMPARE(Doc->findBlockByNumber(0).blockFormat().alignment(), Qt::AlignLeft);
        QCOMPARE(Doc->findBlockByNumber(49).blockFormat().alignment(), Qt::AlignLeft);
    }
}

// Until a line has been appended since the mark, lines filled in above are appended, and the
// lines appended next go below them (the lower pane, whose first keyword line may be one of
// those filled in); a pane emptied meanwhile starts the same way again.
void TstPaneReading::insertBeforeAnyAppendGoesAtTheEnd() {
    Pane->AppendLine(QStringLiteral("before"));
    Pane->MarkInsertionPoint();
    Insert(0, 2);
    Append(10, 2);
    Insert(2, 2);
    QCOMPARE(Pane->Lines(),
             (QStringList{"before", "line 0", "line 1", "line 2", "line 3", "line 10", "line 11"}));
    Pane->Clear();
    Insert(20, 1);
    Append(30, 1);
    Insert(21, 1);
    QCOMPARE(Pane->Lines(), (QStringList{"line 20", "line 21", "line 30"}));
}

// Lines filled in above a pane that is full of long lines go again from the top, but never
// the lines below the point: those are newer, and no gap opens among the lines kept.
void TstPaneReading::insertIntoAFullPaneDropsOnlyLinesAbove() {
    Pane->SetCapacity(200);
    Pane->MarkInsertionPoint();
    QList<TPaneLine> Newest;
    for (int I = 100; I < 110; ++I)
        Newest.append({QStringLiteral("line %1 ..........").arg(I)}); // 199 characters in all
    Pane->AppendLines(Newest);
    const QStringList Kept = Pane->Lines();
    Insert(0, 2);
    Insert(2, 1);
    QCOMPARE(Pane->Lines(), Kept);
}

QTEST_MAIN(TstPaneReading)
#include "tst_pane_reading.moc"
