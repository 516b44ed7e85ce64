// SPDX-License-Identifier: GPL-3.0-or-later
// The pane's document layout: paragraphs stand, take the caret and answer hit tests exactly
// where Qt's own rich-text layout puts them (wrapped and unwrapped, with indents, bullets, each
// alignment, a bigger font); heights are estimated until a paragraph is shown, and the reader's
// view stays on its text through drops, lines filled in above and appends, wrapped or not; a
// shown pane is typed in, has text selected with the mouse and dropped where the mouse is.

#include "pane/PaneLayout.h"
#include "pane/RichEdit.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>
#include <memory>

namespace {

// Where the caret at Position stands, as the editor works it out: the paragraph's bounding
// rectangle, then its own layout's line.
QRectF CaretRect(const QTextDocument& Document, int Position) {
    const QTextBlock Block = Document.findBlock(Position);
    const QPointF Origin = Document.documentLayout()->blockBoundingRect(Block).topLeft();
    const QTextLine Line = Block.layout()->lineForTextPosition(Position - Block.position());
    return QRectF(Origin.x() + Line.cursorToX(Position - Block.position()), Origin.y() + Line.y(),
                  1, Line.height());
}

// A line of Words words, long enough to wrap several times in a narrow pane.
QString Words(int First, int Count) {
    QStringList Text;
    for (int I = First; I < First + Count; ++I)
        Text << QStringLiteral("word%1").arg(I);
    return Text.join(QLatin1Char(' '));
}

QList<TPaneLine> Numbered(int From, int Count, bool Long) {
    QList<TPaneLine> Lines;
    for (int I = From; I < From + Count; ++I)
        Lines.append(
            {QStringLiteral("line %1 ").arg(I) + (Long && I % 3 == 0 ? Words(I, 30) : "")});
    return Lines;
}

} // namespace

class TstPaneLayout : public QObject {
    Q_OBJECT
private slots:
    void standsWhereTheRichTextLayoutPutsIt_data();
    void standsWhereTheRichTextLayoutPutsIt();
    void viewStaysOnItsText_data();
    void viewStaysOnItsText();
    void onlyWhatIsShownIsLaidOut();
    void inputMethodTextIsDrawn();
    void keysMoveAsInTheRichTextEditor_data();
    void keysMoveAsInTheRichTextEditor();
    void typeSelectAndDragInAWindow();

private:
    // A shown pane of the given size, active.
    std::unique_ptr<TRichEdit> ShownPane(int Width, int Height);
};

std::unique_ptr<TRichEdit> TstPaneLayout::ShownPane(int Width, int Height) {
    auto Pane = std::make_unique<TRichEdit>();
    Pane->resize(Width, Height);
    Pane->show();
    QApplication::setActiveWindow(Pane.get());
    if (!QTest::qWaitForWindowActive(Pane.get()))
        return nullptr;
    return Pane;
}

// The same document laid out by Qt's rich-text layout (a copy keeps the page, font and wrapping)
// is the reference: every paragraph's place, every caret position and every hit test agree.
void TstPaneLayout::standsWhereTheRichTextLayoutPutsIt_data() {
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("format");
    for (const bool Wrap : {false, true}) {
        for (const char* Format :
             {"plain", "indents", "hanging indent", "bullet", "centre", "right", "bigger font"}) {
            QTest::addRow("%s, %s", Wrap ? "wrapped" : "unwrapped", Format) << Wrap << Format;
        }
    }
}

void TstPaneLayout::standsWhereTheRichTextLayoutPutsIt() {
    QFETCH(bool, wrap);
    QFETCH(QString, format);
    const auto Pane = ShownPane(360, 400);
    QVERIFY(Pane);
    Pane->AppendLines({{QStringLiteral("short line")},
                       {Words(0, 25)},
                       {QStringLiteral("日本語の行 ") + Words(40, 12)},
                       {QString()},
                       {Words(60, 8)}});
    // Paragraphs 1 and 2 take the format; the wrapping changes once all is in.
    Pane->SetSelStart(Pane->LineIndex(1) + 3);
    Pane->SetSelLength(Pane->LineIndex(2) + 5 - Pane->SelStart());
    TParaAttributes Paragraph = Pane->Paragraph();
    if (format == "indents") {
        Paragraph.SetFirstIndent(20);
        Paragraph.SetLeftIndent(10);
        Paragraph.SetRightIndent(25);
    } else if (format == "hanging indent") {
        Paragraph.SetFirstIndent(0);
        Paragraph.SetLeftIndent(30);
    } else if (format == "bullet") {
        Paragraph.SetLeftIndent(10);
        Paragraph.SetNumbering(TNumberingStyle::Bullet);
    } else if (format == "centre") {
        Paragraph.SetAlignment(TAlignment::Center);
    } else if (format == "right") {
        Paragraph.SetAlignment(TAlignment::RightJustify);
    } else if (format == "bigger font") {
        Pane->SelAttributes().SetSize(20);
    }
    Pane->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    QApplication::processEvents();

    const QTextDocument& Ours = *Pane->document();
    const std::unique_ptr<QTextDocument> Reference(Ours.clone());
    const QAbstractTextDocumentLayout* Theirs = Reference->documentLayout();
    QCOMPARE(Ours.documentLayout()->documentSize().height(), Theirs->documentSize().height());
    for (QTextBlock Block = Ours.begin(); Block.isValid(); Block = Block.next()) {
        const QRectF Rect = Ours.documentLayout()->blockBoundingRect(Block);
        const QRectF Expected =
            Theirs->blockBoundingRect(Reference->findBlockByNumber(Block.blockNumber()));
        QCOMPARE(Rect.topLeft(), Expected.topLeft());
        QCOMPARE(Rect.height(), Expected.height());
        QCOMPARE(Block.layout()->lineCount(),
                 Reference->findBlockByNumber(Block.blockNumber()).layout()->lineCount());
    }
    for (int Position = 0; Position < Ours.characterCount(); ++Position)
        QCOMPARE(CaretRect(Ours, Position), CaretRect(*Reference, Position));
    // Points in the middle of pixels, as the mouse gives them. (On a pixel row's top edge, where
    // one paragraph ends and the next begins, the rich-text layout answers the end of the upper
    // one; the pane answers the lower one, whose row it is: below.)
    const QSizeF Size = Theirs->documentSize();
    for (qreal Y = -3.5; Y < Size.height() + 8; Y += 3) {
        for (qreal X = -3.5; X < Size.width() + 8; X += 5) {
            const QPointF Point(X, Y);
            for (const Qt::HitTestAccuracy Accuracy : {Qt::FuzzyHit, Qt::ExactHit}) {
                const int Got = Ours.documentLayout()->hitTest(Point, Accuracy);
                const int Want = Theirs->hitTest(Point, Accuracy);
                if (Got != Want)
                    QFAIL(qPrintable(QStringLiteral("hit test at (%1, %2), %3: %4, expected %5")
                                         .arg(X)
                                         .arg(Y)
                                         .arg(Accuracy == Qt::FuzzyHit ? "fuzzy" : "exact")
                                         .arg(Got)
                                         .arg(Want)));
            }
        }
    }
    const QTextBlock Second = Ours.findBlockByNumber(1);
    const QPointF TopRow = Ours.documentLayout()->blockBoundingRect(Second).topLeft();
    QCOMPARE(Ours.documentLayout()->hitTest(TopRow - QPointF(2, 0), Qt::FuzzyHit),
             Second.position());
}

// The reader's view keeps the line at its top, at the same distance, through a drop of the
// oldest lines, lines filled in above and lines appended; a view at the end stays at the end
// with the last line in view. Wrapped, the paragraphs above the view are only estimated (long
// ones wrap onto several lines), which must not move the view.
void TstPaneLayout::viewStaysOnItsText_data() {
    QTest::addColumn<bool>("wrap");
    QTest::addColumn<QString>("change");
    QTest::addColumn<bool>("atEnd");
    for (const bool Wrap : {false, true}) {
        for (const char* Change : {"drop", "fill above", "append"}) {
            for (const bool AtEnd : {false, true}) {
                QTest::addRow("%s, %s, %s", Wrap ? "wrapped" : "unwrapped", Change,
                              AtEnd ? "view at the end" : "view in the middle")
                    << Wrap << Change << AtEnd;
            }
        }
    }
}

void TstPaneLayout::viewStaysOnItsText() {
    QFETCH(bool, wrap);
    QFETCH(QString, change);
    QFETCH(bool, atEnd);
    const auto Pane = ShownPane(420, 240);
    QVERIFY(Pane);
    Pane->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    Pane->SetMaxLines(300);
    Pane->MarkInsertionPoint();
    Pane->AppendLines(Numbered(100, 250, true));
    QScrollBar* V = Pane->verticalScrollBar();
    if (atEnd) {
        QVERIFY(Pane->ViewAtEnd());
    } else {
        V->setValue(V->maximum() / 2 + 7); // a line cut at the top
        QVERIFY(!Pane->ViewAtEnd());
    }
    QApplication::processEvents();
    const TPaneLayout* Layout = Pane->Layout();
    const QTextCursor TopBefore = Pane->cursorForPosition(QPoint(2, 2));
    const QString TopText = TopBefore.block().text();
    const int TopColumn = TopBefore.positionInBlock();
    const qreal Offset = V->value() - Layout->BlockTop(TopBefore.block());

    if (change == "drop")
        Pane->AppendLines(Numbered(350, 100, true)); // 350 lines: the 50 oldest go
    else if (change == "fill above")
        Pane->InsertLines(Numbered(0, 100, true));
    else
        Pane->AppendLines(Numbered(350, 20, true));
    QApplication::processEvents();

    if (change == "drop")
        QVERIFY(Pane->Lines().first().startsWith(QStringLiteral("line 150 ")));
    if (atEnd) {
        QVERIFY(Pane->ViewAtEnd());
        QCOMPARE(V->value(), V->maximum());
        const QTextCursor End(Pane->document()->lastBlock());
        QVERIFY(Pane->viewport()->rect().contains(Pane->cursorRect(End).center()));
    } else {
        const QTextCursor TopAfter = Pane->cursorForPosition(QPoint(2, 2));
        QCOMPARE(TopAfter.block().text(), TopText);
        QCOMPARE(TopAfter.positionInBlock(), TopColumn);
        QCOMPARE(V->value() - Layout->BlockTop(TopAfter.block()), Offset);
    }
}

// A pane of many lines lays out the lines it shows and estimates the others, and the estimate
// of an unwrapped line of plain text is its height: scrolling through the pane, which lays out
// every line on the way, leaves the document's height as it was.
void TstPaneLayout::onlyWhatIsShownIsLaidOut() {
    const auto Pane = ShownPane(400, 200);
    QVERIFY(Pane);
    for (int I = 0; I < 20000; I += 500)
        Pane->AppendLines(Numbered(I, 500, false));
    QApplication::processEvents();
    const TPaneLayout* Layout = Pane->Layout();
    const QTextDocument* Doc = Pane->document();
    QVERIFY(Layout->IsMeasured(Doc->lastBlock()));
    const QTextBlock Early = Doc->findBlockByNumber(100);
    QVERIFY(!Layout->IsMeasured(Early));
    QCOMPARE(Layout->BlockHeight(Early), Layout->LineAdvance());
    const qreal Height = Layout->documentSize().height();

    QScrollBar* V = Pane->verticalScrollBar();
    for (int Y = V->maximum(); Y >= 0; Y -= V->pageStep()) {
        V->setValue(Y);
        QApplication::processEvents();
    }
    V->setValue(0);
    QApplication::processEvents();
    QVERIFY(Layout->IsMeasured(Doc->firstBlock()));
    QCOMPARE(Layout->documentSize().height(), Height);
    QCOMPARE(Pane->cursorForPosition(QPoint(2, 2)).block().text(), QStringLiteral("line 0 "));
}

// The text an input method is composing is drawn at the caret before it is committed (it lives
// in the paragraph's own layout, not in the document), and the committed text goes in.
void TstPaneLayout::inputMethodTextIsDrawn() {
    const auto Pane = ShownPane(400, 200);
    QVERIFY(Pane);
    Pane->AppendLines({{QStringLiteral("first line")}, {QStringLiteral("second line")}});
    Pane->setFocus();
    Pane->SetSelStart(Pane->LineIndex(1) + 7);
    // What the line shows right of the caret (the caret's own blinking left out).
    const QRect Caret = Pane->cursorRect();
    const QRect Right(Caret.right() + 3, Caret.top(), 150, Caret.height());
    auto RightOfCaret = [&] { return Pane->viewport()->grab(Right).toImage(); };
    const QImage Before = RightOfCaret();
    QInputMethodEvent Compose(QStringLiteral("にほんご"), {});
    QApplication::sendEvent(Pane.get(), &Compose);
    QCOMPARE(Pane->Lines().at(1), QStringLiteral("second line"));
    const QImage Composing = RightOfCaret();
    QVERIFY(Composing != Before);
    QInputMethodEvent Commit;
    Commit.setCommitString(QStringLiteral("日本語"));
    QApplication::sendEvent(Pane.get(), &Commit);
    QCOMPARE(Pane->Lines().at(1), QStringLiteral("second 日本語line"));
    QVERIFY(RightOfCaret() != Composing);
}

// The caret keys that depend on the layout (lines up and down, a page up and down, the ends of a
// line) take the caret where they take it in Qt's rich-text editor holding the same text.
void TstPaneLayout::keysMoveAsInTheRichTextEditor_data() {
    QTest::addColumn<bool>("wrap");
    QTest::newRow("unwrapped") << false;
    QTest::newRow("wrapped") << true;
}

void TstPaneLayout::keysMoveAsInTheRichTextEditor() {
    QFETCH(bool, wrap);
    const auto Pane = ShownPane(360, 220);
    QVERIFY(Pane);
    QTextEdit Editor;
    Editor.resize(Pane->size());
    Editor.setFont(Pane->font());
    Editor.setHorizontalScrollBarPolicy(Pane->horizontalScrollBarPolicy());
    Editor.setVerticalScrollBarPolicy(Pane->verticalScrollBarPolicy());
    Editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Editor));
    Pane->AppendLines(Numbered(0, 120, true));
    Editor.setPlainText(Pane->Lines().join(QLatin1Char('\n')));
    for (QTextEdit* Edit : {static_cast<QTextEdit*>(Pane.get()), &Editor}) {
        Edit->setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
        Edit->moveCursor(QTextCursor::Start);
    }
    // Unwrapped, even the heights of the lines not laid out yet are exact.
    if (!wrap)
        QCOMPARE(Pane->document()->documentLayout()->documentSize().height(),
                 Editor.document()->documentLayout()->documentSize().height());
    const QList<QPair<int, Qt::KeyboardModifiers>> Keys{
        {Qt::Key_PageDown, {}}, {Qt::Key_PageDown, {}}, {Qt::Key_Down, {}},
        {Qt::Key_Down, {}},     {Qt::Key_End, {}},      {Qt::Key_Up, {}},
        {Qt::Key_PageUp, {}},   {Qt::Key_Right, {}},    {Qt::Key_End, Qt::ControlModifier},
        {Qt::Key_PageUp, {}},   {Qt::Key_Up, {}},       {Qt::Key_Home, {}}};
    for (const auto& [Key, Modifiers] : Keys) {
        QTest::keyClick(Pane.get(), Qt::Key(Key), Modifiers);
        QTest::keyClick(&Editor, Qt::Key(Key), Modifiers);
        QVERIFY2(Pane->textCursor().position() == Editor.textCursor().position(),
                 qPrintable(QStringLiteral("after key %1: %2, expected %3")
                                .arg(QKeySequence(Key | Modifiers).toString())
                                .arg(Pane->textCursor().position())
                                .arg(Editor.textCursor().position())));
        QVERIFY(Pane->viewport()->rect().intersects(Pane->cursorRect()));
    }
}

// In a shown pane: text typed at the caret placed by a click, a word selected by dragging the
// mouse over it, and the selection dragged to the end of the next line and dropped there.
void TstPaneLayout::typeSelectAndDragInAWindow() {
    const auto Pane = ShownPane(400, 200);
    QVERIFY(Pane);
    Pane->AppendLines({{QStringLiteral("alpha gamma")}, {QStringLiteral("second line")}});
    Pane->setFocus();
    QWidget* Port = Pane->viewport();
    // The caret after "alpha", by a click there, then typing.
    auto PointAt = [&Pane](int Position) {
        QTextCursor Cursor(Pane->document());
        Cursor.setPosition(Position);
        const QRect Rect = Pane->cursorRect(Cursor);
        return QPoint(Rect.left(), Rect.center().y());
    };
    QTest::mouseClick(Port, Qt::LeftButton, {}, PointAt(5));
    QCOMPARE(Pane->SelStart(), 5);
    QTest::keyClicks(Pane.get(), QStringLiteral(" beta"));
    QCOMPARE(Pane->Lines().first(), QStringLiteral("alpha beta gamma"));

    // "beta" selected by pressing before it and moving to its end with the button held.
    QTest::mousePress(Port, Qt::LeftButton, {}, PointAt(6) + QPoint(1, 0));
    QTest::mouseMove(Port, PointAt(8));
    QTest::mouseMove(Port, PointAt(10));
    QTest::mouseRelease(Port, Qt::LeftButton, {}, PointAt(10));
    QCOMPARE(Pane->textCursor().selectedText(), QStringLiteral("beta"));

    // The selection dragged to the end of the second line and dropped there (the offscreen
    // platform runs no drag of its own: the window gets the drag's events as the window system
    // delivers them to a drop target).
    QMimeData Data;
    Data.setText(Pane->textCursor().selectedText());
    const QPoint Target = PointAt(Pane->LineIndex(1) + 11) + QPoint(3, 0);
    QDragEnterEvent Enter(PointAt(8), Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Port, &Enter);
    QVERIFY(Enter.isAccepted());
    QDragMoveEvent Move(Target, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Port, &Move);
    QVERIFY(Move.isAccepted());
    QDropEvent Drop(Target, Qt::CopyAction, &Data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Port, &Drop);
    QCOMPARE(Pane->Lines(), (QStringList{"alpha beta gamma", "second linebeta"}));
    QCOMPARE(Pane->SelStart(), Pane->TextLength());
}

QTEST_MAIN(TstPaneLayout)
#include "tst_pane_layout.moc"
