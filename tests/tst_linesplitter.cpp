// SPDX-License-Identifier: GPL-3.0-or-later
// The line splitter on its own: pieces of text in, lines out, without files or threads.

#include "platform/CodePage.h"
#include "tail/LineSplitter.h"

#include <QStringEncoder>
#include <QtTest>

using ByteList = QList<QByteArray>;
using platform::TCodePage;
using platform::TEncoding;

namespace {

// Feeds the pieces one by one, takes the lines after each, then finishes the text.
ByteList Split(const ByteList& Pieces, qsizetype Limit, TEncoding Encoding = TEncoding::Auto) {
    TLineSplitter Splitter(Limit);
    Splitter.SetEncoding(Encoding);
    ByteList Lines;
    QByteArrayView Line;
    for (const QByteArray& Piece : Pieces) {
        Splitter.Feed(Piece);
        while (Splitter.NextLine(Line))
            Lines.append(Line.toByteArray());
    }
    Splitter.Finish();
    while (Splitter.NextLine(Line))
        Lines.append(Line.toByteArray());
    return Lines;
}

ByteList Chunks(const QByteArray& Text, qsizetype Size) {
    ByteList Result;
    for (qsizetype I = 0; I < Text.size(); I += Size)
        Result.append(Text.mid(I, Size));
    return Result;
}

} // namespace

class TestLineSplitter : public QObject {
    Q_OBJECT

private slots:
    // Each row is split as its pieces are cut, and once more for every chunk size from 1 to
    // 5 bytes and as one piece: the lines must be the same for any cut.
    void lines_data() {
        QTest::addColumn<ByteList>("Pieces");
        QTest::addColumn<qsizetype>("Limit");
        QTest::addColumn<TCodePage>("Page");
        QTest::addColumn<ByteList>("Expected");

        const qsizetype Big = TLineSplitter::DefaultMaxLineLength;
        const TCodePage Utf8 = TCodePage::Utf8;
        const TCodePage Cp932 = TCodePage::Cp932;
        QTest::newRow("nothing") << ByteList{} << Big << Utf8 << ByteList{};
        QTest::newRow("empty pieces") << ByteList{"", ""} << Big << Utf8 << ByteList{};
        QTest::newRow("LF, CR LF and CR end lines; the rest is a line at the end")
            << ByteList{"a\nb\r\nc\rd"} << Big << Utf8 << ByteList{"a", "b", "c", "d"};
        QTest::newRow("a line end at the end makes no further line")
            << ByteList{"a\r\n"} << Big << Utf8 << ByteList{"a"};
        QTest::newRow("two line ends in a row make an empty line")
            << ByteList{"\n\r\n\r\r"} << Big << Utf8 << ByteList{"", "", "", ""};
        QTest::newRow("CR LF across pieces is one line end")
            << ByteList{"a\r", "\nb"} << Big << Utf8 << ByteList{"a", "b"};
        QTest::newRow("CR at the end of a piece, text after it")
            << ByteList{"a\r", "b\r", "\r", "\n"} << Big << Utf8 << ByteList{"a", "b", ""};
        QTest::newRow("NUL bytes dropped, the lines around them kept")
            << ByteList{QByteArray("a\0b\n\0\0\nc\0", 9)} << Big << Utf8 << ByteList{"ab", "", "c"};
        QTest::newRow("NUL between CR and LF: one line end")
            << ByteList{QByteArray("a\r\0\nb", 5)} << Big << Utf8 << ByteList{"a", "b"};
        QTest::newRow("piece of NUL bytes between CR and LF")
            << ByteList{"a\r", QByteArray("\0\0", 2), "\nb"} << Big << Utf8 << ByteList{"a", "b"};
        QTest::newRow("markup kept as it is")
            << ByteList{"<b>x</b>{\\rtf1 y}\n"} << Big << Utf8 << ByteList{"<b>x</b>{\\rtf1 y}"};

        QTest::newRow("line at the limit stays whole")
            << ByteList{"abcd\r\nef\n"} << qsizetype(4) << Utf8 << ByteList{"abcd", "ef"};
        QTest::newRow("longer line in pieces, the rest ends at its line end")
            << ByteList{"abcdefghij\nk"} << qsizetype(4) << Utf8
            << ByteList{"abcd", "efgh", "ij", "k"};
        QTest::newRow("line of twice the limit: no empty piece")
            << ByteList{"abcd\r\n", "e"} << qsizetype(2) << Utf8 << ByteList{"ab", "cd", "e"};
        QTest::newRow("unfinished long line cut at the end of the text")
            << ByteList{"abcde"} << qsizetype(2) << Utf8 << ByteList{"ab", "cd", "e"};
        QTest::newRow("UTF-8 characters kept whole")
            << ByteList{"ab日本\n"} << qsizetype(4) << Utf8 << ByteList{"ab", "日", "本"};
        // A character longer than the limit is a piece of its own; the line end after it ends
        // that piece and makes no empty line (it once did, when the limit was under 4 bytes).
        QTest::newRow("character longer than the limit, then a line end")
            << ByteList{"€€\nx€", "\r", "\ny"} << qsizetype(2) << Utf8
            << ByteList{"€", "€", "x", "€", "y"};
        QTest::newRow("malformed UTF-8 counts byte by byte")
            << ByteList{"\xE6\x97"
                        "a\xE6\n"}
            << qsizetype(2) << Utf8 << ByteList{"\xE6\x97", "a\xE6"};
        // 本 in Shift-JIS ends in the byte of "{".
        QTest::newRow("CP932 double-byte characters kept whole")
            << ByteList{"a\x93\xFA\x96\x7B\n"} << qsizetype(4) << Cp932
            << ByteList{"a\x93\xFA", "\x96\x7B"};
        QTest::newRow("CP932 character across pieces at the cut")
            << ByteList{"a\x93", "\xFA"
                                 "b\n"}
            << qsizetype(2) << Cp932 << ByteList{"a", "\x93\xFA", "b"};
        QTest::newRow("CP932 lead byte before a line end stands alone")
            << ByteList{"\x93\r\n\x93"} << qsizetype(1) << Cp932 << ByteList{"\x93", "\x93"};
        QTest::newRow("CP932 character around a NUL byte is one character")
            << ByteList{QByteArray("\x93\0\xFA\x93\xFA", 5)} << qsizetype(3) << Cp932
            << ByteList{"\x93\xFA", "\x93\xFA"};
    }
    void lines() {
        QFETCH(ByteList, Pieces);
        QFETCH(qsizetype, Limit);
        QFETCH(TCodePage, Page);
        QFETCH(ByteList, Expected);
        platform::SetAnsiCodePage(Page);

        QCOMPARE(Split(Pieces, Limit), Expected);
        const QByteArray Whole = Pieces.join();
        for (qsizetype Size = 1; Size <= 5; ++Size) {
            QCOMPARE(Split(Chunks(Whole, Size), Limit), Expected);
        }
        QCOMPARE(Split({Whole}, Limit), Expected);
    }

    // UTF-16 is cut in code units of two bytes, however the bytes are cut into pieces (an odd
    // piece ends inside a unit): a byte 0A or 0D inside a character ends no line, a NUL unit is
    // dropped but a zero byte inside a character is not, and a long line is never cut inside a
    // surrogate pair.
    void utf16Lines_data() {
        QTest::addColumn<QString>("Text");
        QTest::addColumn<qsizetype>("Limit");
        QTest::addColumn<QStringList>("Expected");

        const qsizetype Big = TLineSplitter::DefaultMaxLineLength;
        QTest::newRow("LF, CR LF and CR end lines")
            << QStringLiteral("a\nb\r\nc\rd") << Big << QStringList{"a", "b", "c", "d"};
        QTest::newRow("two line ends in a row make an empty line")
            << QStringLiteral("\r\n\n\r\r") << Big << QStringList{"", "", "", ""};
        // 上 is 4E0A, ഊ is 0D0A, 一 is 4E00: line-end and zero bytes inside characters.
        QTest::newRow("bytes of line ends inside characters")
            << QStringLiteral("上ഊ一\n") << Big << QStringList{"上ഊ一"};
        QTest::newRow("NUL units dropped")
            << QStringLiteral("a\u0000b\n\u0000\u0000c") << Big << QStringList{"ab", "c"};
        QTest::newRow("long line cut between characters")
            << QStringLiteral("日本語\nx") << qsizetype(4) << QStringList{"日本", "語", "x"};
        QTest::newRow("surrogate pair kept whole") << QStringLiteral("a\U0001F600b") << qsizetype(4)
                                                   << QStringList{"a", "\U0001F600", "b"};
        QTest::newRow("odd limit")
            << QStringLiteral("abc") << qsizetype(3) << QStringList{"a", "b", "c"};
    }
    void utf16Lines() {
        QFETCH(QString, Text);
        QFETCH(qsizetype, Limit);
        QFETCH(QStringList, Expected);
        for (const TEncoding Encoding : {TEncoding::Utf16LE, TEncoding::Utf16BE}) {
            QStringEncoder Encoder(Encoding == TEncoding::Utf16LE ? QStringConverter::Utf16LE
                                                                  : QStringConverter::Utf16BE);
            const QByteArray Whole = Encoder.encode(Text);
            for (qsizetype Size = 1; Size <= 5; ++Size) {
                QStringList Lines;
                for (const QByteArray& Line : Split(Chunks(Whole, Size), Limit, Encoding))
                    Lines << platform::DecodeText(Encoding, Line);
                QCOMPARE(Lines, Expected);
            }
        }
    }

    // Half a code unit at the end of a text makes no line and is held for the next text, so the
    // units after it keep their alignment. The held text is cut again when the encoding
    // changes.
    void utf16HalfUnitAndEncodingChange() {
        TLineSplitter Splitter;
        Splitter.SetEncoding(TEncoding::Utf16LE);
        QByteArrayView Line;
        Splitter.Feed(QByteArrayView("a\0\n\0b", 5));
        QVERIFY(Splitter.NextLine(Line));
        QCOMPARE(Line, QByteArrayView("a\0", 2));
        Splitter.Finish();
        QVERIFY(!Splitter.NextLine(Line));
        QCOMPARE(Splitter.PendingSize(), 0);
        Splitter.Feed(QByteArrayView("\0c\0\n\0", 5));
        QVERIFY(Splitter.NextLine(Line));
        QCOMPARE(Line, QByteArrayView("b\0c\0", 4));

        // Bytes held as an 8-bit line are cut in UTF-16 units once UTF-16 is chosen.
        platform::SetAnsiCodePage(TCodePage::Utf8);
        TLineSplitter Changing;
        Changing.Feed("x\nab");
        QVERIFY(Changing.NextLine(Line));
        QVERIFY(!Changing.NextLine(Line));
        Changing.SetEncoding(TEncoding::Utf16BE);
        Changing.Feed(QByteArrayView("\0\n", 2));
        QVERIFY(Changing.NextLine(Line));
        QCOMPARE(Line, QByteArrayView("ab"));
    }

    // Between pieces the unfinished last line is held, not given; the next piece continues it.
    // A line whose CR ends a piece is given at once.
    void unfinishedLineHeld() {
        platform::SetAnsiCodePage(TCodePage::Utf8);
        TLineSplitter Splitter;
        QByteArrayView Line;
        Splitter.Feed("one\rtw");
        QVERIFY(Splitter.NextLine(Line));
        QCOMPARE(Line, "one");
        QVERIFY(!Splitter.NextLine(Line));
        QCOMPARE(Splitter.PendingSize(), 2);
        Splitter.Feed("o\nthr");
        QVERIFY(Splitter.NextLine(Line));
        QCOMPARE(Line, "two");
        QVERIFY(!Splitter.NextLine(Line));
        QCOMPARE(Splitter.PendingSize(), 3);
        Splitter.Finish();
        QVERIFY(Splitter.NextLine(Line));
        QCOMPARE(Line, "thr");
        QVERIFY(!Splitter.NextLine(Line));
        QCOMPARE(Splitter.PendingSize(), 0);
    }

    // Finish ends a text: a CR at its end is not joined with an LF that begins the next text,
    // so that LF ends an empty line (a read that ended in CR, then a read that begins with LF).
    void finishEndsTheText() {
        platform::SetAnsiCodePage(TCodePage::Utf8);
        TLineSplitter Splitter;
        ByteList Lines;
        QByteArrayView Line;
        for (const QByteArray& Text : {QByteArray("a\r"), QByteArray("\nb")}) {
            Splitter.Feed(Text);
            Splitter.Finish();
            while (Splitter.NextLine(Line))
                Lines.append(Line.toByteArray());
        }
        QCOMPARE(Lines, (ByteList{"a", "", "b"}));
    }
};

QTEST_GUILESS_MAIN(TestLineSplitter)
#include "tst_linesplitter.moc"
