// SPDX-License-Identifier: GPL-3.0-or-later
// The rich-text pane's core: appended lines as plain text, the modified flag, keyword spans
// marked through formatting, a line longer than the capacity refused, and line and offset
// arithmetic. What appends leave alone (caret, selection, view, undo) and the line limit are
// tst_pane_reading.

#include "pane/RichEdit.h"

#include <QScrollBar>
#include <QSignalSpy>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

class TstRichEditCore : public QObject {
    Q_OBJECT
private slots:
    void appendKeepsTextVerbatim_data();
    void appendKeepsTextVerbatim();
    void appendTakesDefaultLook();
    void emptyLinesAreLines_data();
    void emptyLinesAreLines();
    void overlongLineRefused();
    void batchMarksEverySpan_data();
    void batchMarksEverySpan();
    void fullPaneRefusesRestOfBatch();
    void appendKeepsHorizontalScroll();
    void lineArithmetic_data();
    void lineArithmetic();
    void clearEmptiesEverything();
};

void TstRichEditCore::appendKeepsTextVerbatim_data() {
    QTest::addColumn<QString>("line");
    QTest::newRow("html") << R"(<b>bold</b> &amp; <br> <img src="x.png">)";
    QTest::newRow("rtf") << R"({\rtf1\ansi{\b bold}\par})";
    QTest::newRow("japanese") << "日本語のログ行 ｶﾀｶﾅ";
    QTest::newRow("tabs and blanks") << "\tcol1  col2\t";
    QTest::newRow("empty") << "";
}

void TstRichEditCore::appendKeepsTextVerbatim() {
    QFETCH(QString, line);
    TRichEdit Pane;
    QSignalSpy Changes(&Pane, &TRichEdit::Change);
    Pane.AppendLine(QStringLiteral("first"));
    Pane.AppendLine(line);
    QCOMPARE(Pane.Lines(), (QStringList{QStringLiteral("first"), line}));
    QCOMPARE(Pane.Text(), QStringLiteral("first\n") + line);
    QCOMPARE(Pane.TextLength(), 6 + line.size());
    QCOMPARE(Pane.LineCount(), 2);
    // The caret stays where it was, and the pane is modified.
    QCOMPARE(Pane.SelStart(), 0);
    QCOMPARE(Pane.SelLength(), 0);
    QVERIFY(Pane.Modified());
    QVERIFY(Changes.count() >= 2);
}

void TstRichEditCore::appendTakesDefaultLook() {
    TRichEdit Pane;
    Pane.AppendLine(QStringLiteral("ends with KEY"));
    // Mark the last word as a keyword would be marked.
    Pane.SetSelStart(10);
    Pane.SetSelLength(3);
    QTextCharFormat Red;
    Red.setForeground(QColor(255, 0, 0));
    Red.setFontWeight(QFont::Bold);
    Pane.textCursor().mergeCharFormat(Red);
    Pane.AppendLine(QStringLiteral("plain"));
    QTextCursor Cursor(Pane.document()->lastBlock());
    Cursor.movePosition(QTextCursor::NextCharacter);
    QVERIFY(Cursor.charFormat().foreground().color() != QColor(255, 0, 0));
    QVERIFY(Cursor.charFormat().fontWeight() < QFont::Bold);
}

// An empty line is a line of its own, also the first one of a pane (whose empty document alone
// would not tell it from no line at all): the lines after it, lines filled in above it, the
// text saved and the line count all keep it.
void TstRichEditCore::emptyLinesAreLines_data() {
    QTest::addColumn<QList<QStringList>>("batches");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("an empty first line, then a line")
        << QList<QStringList>{{""}, {"b"}} << QStringList{"", "b"};
    QTest::newRow("empty lines in one batch")
        << QList<QStringList>{{"", "", "b", ""}} << QStringList{"", "", "b", ""};
    QTest::newRow("only an empty line") << QList<QStringList>{{""}} << QStringList{""};
}

void TstRichEditCore::emptyLinesAreLines() {
    QFETCH(QList<QStringList>, batches);
    QFETCH(QStringList, lines);
    TRichEdit Pane;
    Pane.MarkInsertionPoint();
    for (const QStringList& Batch : batches) {
        QList<TPaneLine> Lines;
        for (const QString& Line : Batch)
            Lines.append({Line});
        Pane.AppendLines(Lines);
    }
    QCOMPARE(Pane.Lines(), lines);
    QCOMPARE(Pane.LineCount(), lines.size());
    QCOMPARE(Pane.StreamOutText(), lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n");
    Pane.InsertLines({{QStringLiteral("above")}});
    QCOMPARE(Pane.Lines(), QStringList{QStringLiteral("above")} + lines);
    // An emptied pane holds no line: the next line is its first.
    Pane.Clear();
    QCOMPARE(Pane.Lines(), QStringList());
    Pane.AppendLine(QStringLiteral("first"));
    QCOMPARE(Pane.Lines(), QStringList{QStringLiteral("first")});
}

// Only a line that alone is longer than the capacity is refused; a full pane drops old lines
// instead (tst_pane_reading).
void TstRichEditCore::overlongLineRefused() {
    TRichEdit Pane;
    QVERIFY(Pane.Capacity() > 1024 * 1024); // a line cut at 1 MiB always fits
    Pane.SetCapacity(6);
    Pane.AppendLine(QStringLiteral("12345"));
    Pane.AppendLine(QStringLiteral("123456"));
    try {
        Pane.AppendLine(QStringLiteral("1234567"));
        QFAIL("a line longer than the capacity was accepted");
    } catch (const Exception& E) {
        QCOMPARE(E.Message(), QStringLiteral("RichEdit での行の挿入エラー"));
    }
    QCOMPARE(Pane.Lines(), QStringList{QStringLiteral("123456")});
}

// The characters of line Line that carry the keyword look (red and bold).
static QString MarkedText(const TRichEdit& Pane, int Line) {
    const QTextBlock Block = Pane.document()->findBlockByNumber(Line);
    QString Marked;
    for (QTextBlock::iterator It = Block.begin(); !It.atEnd(); ++It) {
        const QTextCharFormat Format = It.fragment().charFormat();
        if (Format.foreground().color() == QColor(255, 0, 0) && Format.fontWeight() >= QFont::Bold)
            Marked += It.fragment().text();
    }
    return Marked;
}

// A batch goes in as one change, each span marked on exactly its characters through the
// text's formatting: nothing is selected, the caret stays where it was.
void TstRichEditCore::batchMarksEverySpan_data() {
    QTest::addColumn<bool>("lastMarked");
    QTest::newRow("ends with a marked line") << true;
    QTest::newRow("ends with a plain line") << false;
}

void TstRichEditCore::batchMarksEverySpan() {
    QFETCH(bool, lastMarked);
    TRichEdit Pane;
    Pane.AppendLine(QStringLiteral("before"));
    QSignalSpy Changes(&Pane, &TRichEdit::Change);
    QList<TPaneLine> Lines{{QStringLiteral("ERR first"), 0, 3},
                           {QStringLiteral("plain")},
                           {QStringLiteral("日本語のERR"), 4, 3},
                           {QStringLiteral("<b>ERR</b> last"), 3, 3}};
    if (!lastMarked)
        Lines.append({QStringLiteral("{\\rtf1 plain}")});
    Pane.AppendLines(Lines, clRed, fsBold);
    QCOMPARE(Changes.count(), 1);
    QCOMPARE(Pane.LineCount(), 1 + Lines.size());
    for (int I = 0; I < Lines.size(); ++I) {
        QCOMPARE(Pane.Lines().at(I + 1), Lines.at(I).Text);
        QCOMPARE(MarkedText(Pane, I + 1),
                 Lines.at(I).Text.mid(Lines.at(I).MarkStart, Lines.at(I).MarkLength));
    }
    QCOMPARE(MarkedText(Pane, 0), QString());
    QVERIFY(Pane.Modified());
    QVERIFY(!Pane.CanUndo());
    QCOMPARE(Pane.SelLength(), 0);
    QCOMPARE(Pane.SelStart(), 0);
    // The pane's own colour leaves the span in the automatic colour, with the styles given.
    Pane.AppendLines({{QStringLiteral("auto KEY"), 5, 3}}, clWindowText, fsItalic);
    QTextCursor Key(Pane.document()->lastBlock());
    Key.movePosition(QTextCursor::NextCharacter, QTextCursor::MoveAnchor, 6);
    QVERIFY(!Key.charFormat().hasProperty(QTextFormat::ForegroundBrush));
    QVERIFY(Key.charFormat().fontItalic());
    QVERIFY(Key.charFormat().fontWeight() < QFont::Bold);
}

// A batch with a line longer than the capacity: the lines before it go in, then the pane
// refuses.
void TstRichEditCore::fullPaneRefusesRestOfBatch() {
    TRichEdit Pane;
    Pane.SetCapacity(12);
    QSignalSpy Changes(&Pane, &TRichEdit::Change);
    const QList<TPaneLine> Lines{{QStringLiteral("12345")},
                                 {QStringLiteral("123456")},
                                 {QStringLiteral("1234567890123")},
                                 {QStringLiteral("x")}};
    QCOMPARE(Pane.LinesThatFit(Lines), 2);
    try {
        Pane.AppendLines(Lines);
        QFAIL("the line beyond the capacity was accepted");
    } catch (const Exception& E) {
        QCOMPARE(E.Message(), QStringLiteral("RichEdit での行の挿入エラー"));
    }
    QCOMPARE(Pane.Lines(), (QStringList{QStringLiteral("12345"), QStringLiteral("123456")}));
    QCOMPARE(Changes.count(), 1);
    QCOMPARE(Pane.LinesThatFit(Lines.mid(2)), 0);
}

void TstRichEditCore::appendKeepsHorizontalScroll() {
    // A long line brings the newest line into view without scrolling the line starts away.
    TRichEdit Pane;
    Pane.resize(300, 120);
    Pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&Pane));
    for (int I = 0; I < 30; ++I)
        Pane.AppendLine(QStringLiteral("line %1 ").arg(I) + QString(200, QLatin1Char('x')));
    QCOMPARE(Pane.horizontalScrollBar()->value(), 0);
    QVERIFY(Pane.verticalScrollBar()->value() > 0);
    QVERIFY(Pane.ViewAtEnd());
    // A reader who scrolled to the right stays there as lines arrive.
    Pane.horizontalScrollBar()->setValue(40);
    Pane.AppendLine(QStringLiteral("short"));
    QCOMPARE(Pane.horizontalScrollBar()->value(), 40);
}

void TstRichEditCore::lineArithmetic_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("line");
    // Text "ab\ncde\n\nf": lines start at 0, 3, 7 and 8.
    QTest::newRow("start") << 0 << 0;
    QTest::newRow("end of first line") << 2 << 0;
    QTest::newRow("second line") << 3 << 1;
    QTest::newRow("empty line") << 7 << 2;
    QTest::newRow("last character") << 8 << 3;
    QTest::newRow("end of text") << 9 << 3;
}

void TstRichEditCore::lineArithmetic() {
    QFETCH(int, offset);
    QFETCH(int, line);
    TRichEdit Pane;
    for (const char* Text : {"ab", "cde", "", "f"})
        Pane.AppendLine(QString::fromLatin1(Text));
    QCOMPARE(Pane.LineFromChar(offset), line);
    QVERIFY(Pane.LineIndex(line) <= offset);
    QCOMPARE(Pane.LineIndex(4), -1);
    QCOMPARE(Pane.Text().mid(Pane.LineIndex(1), 3), QStringLiteral("cde"));
}

void TstRichEditCore::clearEmptiesEverything() {
    TRichEdit Pane;
    Pane.AppendLine(QStringLiteral("line"));
    QTest::keyClicks(&Pane, QStringLiteral("x"));
    Pane.Clear();
    QCOMPARE(Pane.TextLength(), 0);
    QVERIFY(Pane.Lines().isEmpty());
    QVERIFY(!Pane.Modified());
    QVERIFY(!Pane.CanUndo());
    // What is typed next has the plain default look, whatever the removed text looked like.
    Pane.AppendLine(QStringLiteral("KEY"));
    Pane.SetSelStart(0);
    Pane.SetSelLength(3);
    QTextCharFormat Red;
    Red.setForeground(QColor(255, 0, 0));
    Red.setFontWeight(QFont::Bold);
    Pane.textCursor().mergeCharFormat(Red);
    Pane.Clear();
    QTest::keyClicks(&Pane, QStringLiteral("typed"));
    QTextCursor Cursor(Pane.document());
    Cursor.movePosition(QTextCursor::NextCharacter);
    QVERIFY(Cursor.charFormat().foreground().color() != QColor(255, 0, 0));
    QVERIFY(Cursor.charFormat().fontWeight() < QFont::Bold);
}

QTEST_MAIN(TstRichEditCore)
#include "tst_richedit_core.moc"
