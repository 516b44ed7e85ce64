// SPDX-License-Identifier: GPL-3.0-or-later
// Comma text: the list form of keyword, filter and flag lists.

#include "platform/CodePage.h"
#include "tail/TailOptions.h"

#include <QtTest>

using ByteList = QList<QByteArray>;

// Tests CommaTextToList and ListToCommaText against fixed texts, then checks that writing and
// reading again give the entries back.
class TestCommaText : public QObject {
    Q_OBJECT

private slots:
    // roundTrip rows can switch the process-wide code page to Cp932; each row is reset to Utf8 so
    // the rest read UTF-8.
    void cleanup() { platform::SetAnsiCodePage(platform::TCodePage::Utf8); }

    // Unquoted blanks separate entries just as commas do. A comma followed only by blanks adds no
    // entry, yet a comma at the very end adds an empty one: "a," gives ["a", ""] but "a, " gives
    // ["a"].
    void read_data() {
        QTest::addColumn<QByteArray>("Text");
        QTest::addColumn<ByteList>("Expected");
        QTest::newRow("empty text") << QByteArray() << ByteList{};
        QTest::newRow("only blanks") << QByteArray(" \t ") << ByteList{};
        QTest::newRow("plain") << QByteArray("a,bc,d") << ByteList{"a", "bc", "d"};
        QTest::newRow("leading blanks skipped") << QByteArray("  a, b") << ByteList{"a", "b"};
        QTest::newRow("unquoted blank separates") << QByteArray("a b") << ByteList{"a", "b"};
        QTest::newRow("blanks around a comma") << QByteArray("a , b") << ByteList{"a", "b"};
        QTest::newRow("quoted blank kept") << QByteArray("\"a b\",c") << ByteList{"a b", "c"};
        QTest::newRow("doubled quote")
            << QByteArray("\"say \"\"hi\"\"\"") << ByteList{"say \"hi\""};
        QTest::newRow("quoted comma") << QByteArray("\"a,b\"") << ByteList{"a,b"};
        QTest::newRow("two quotes are one empty entry") << QByteArray("\"\"") << ByteList{""};
        QTest::newRow("two commas give an empty entry")
            << QByteArray("a,,b") << ByteList{"a", "", "b"};
        QTest::newRow("leading comma") << QByteArray(",a") << ByteList{"", "a"};
        QTest::newRow("trailing comma adds one") << QByteArray("a,") << ByteList{"a", ""};
        QTest::newRow("single comma") << QByteArray(",") << ByteList{"", ""};
        QTest::newRow("comma then blank adds none") << QByteArray("a, ") << ByteList{"a"};
        // With no closing quote, the entry runs to the end of the text, and the comma inside it is
        // kept.
        QTest::newRow("unclosed quote runs to the end") << QByteArray("\"a,b") << ByteList{"a,b"};
        // A closing quote ends the entry, so the "b" after it starts a new entry even though no
        // comma separates them.
        QTest::newRow("text after closing quote") << QByteArray("\"a\"b") << ByteList{"a", "b"};
    }
    void read() {
        QFETCH(QByteArray, Text);
        QFETCH(ByteList, Expected);
        QCOMPARE(CommaTextToList(Text), Expected);
    }

    // An entry is quoted when it is the only entry and empty, or holds a blank, a control
    // character, a comma or a quote. Quotes inside are doubled.
    void write_data() {
        QTest::addColumn<ByteList>("Entries");
        QTest::addColumn<QByteArray>("Expected");
        QTest::newRow("no entries") << ByteList{} << QByteArray();
        QTest::newRow("one empty entry") << ByteList{""} << QByteArray("\"\"");
        QTest::newRow("plain") << ByteList{"a", "b"} << QByteArray("a,b");
        QTest::newRow("blank quoted") << ByteList{"a b"} << QByteArray("\"a b\"");
        QTest::newRow("control character quoted") << ByteList{"a\tb"} << QByteArray("\"a\tb\"");
        QTest::newRow("comma quoted") << ByteList{"a,b"} << QByteArray("\"a,b\"");
        QTest::newRow("quote doubled") << ByteList{"a\"b"} << QByteArray("\"a\"\"b\"");
        // An empty entry among others is written bare; only a list of one empty entry needs the
        // quotes.
        QTest::newRow("empty among others") << ByteList{"a", "", "b"} << QByteArray("a,,b");
        // Bytes above the ASCII range do not force quoting.
        QTest::newRow("multibyte unquoted") << ByteList{"日本"} << QByteArray("日本");
    }
    void write() {
        QFETCH(ByteList, Entries);
        QFETCH(QByteArray, Expected);
        QCOMPARE(ListToCommaText(Entries), Expected);
    }

    // Writing then reading gives the entries back. In CP932 a double-byte character's second
    // byte is never a separator; a comma or a quote cannot be such a byte, so a lead byte
    // before one (an entry cut after its lead byte) never swallows it.
    void roundTrip_data() {
        // Cp932 selects the page for the row before writing and reading; cleanup restores Utf8
        // afterwards.
        QTest::addColumn<bool>("Cp932");
        QTest::addColumn<ByteList>("Entries");
        QTest::addColumn<QByteArray>("Written");
        QTest::newRow("mixed") << false << ByteList{"a b", "", "x\"y", "z,", "w"}
                               << QByteArray("\"a b\",,\"x\"\"y\",\"z,\",w");
        QTest::newRow("empty last entry") << false << ByteList{"a", ""} << QByteArray("a,");
        // 表 is 95 5C: its second byte is a backslash, and with a blank the entry is quoted.
        QTest::newRow("CP932 second byte in the ASCII range")
            << true << ByteList{"\x95\x5C b", "y"} << QByteArray("\"\x95\x5C b\",y");
        // The entry ends in the lead byte 83, followed by the separating comma. Reading must not
        // treat that comma as the byte's second half, or "cd" would be joined into the first
        // entry.
        QTest::newRow("CP932 entry ending in a lone lead byte")
            << true << ByteList{"ab\x83", "cd"} << QByteArray("ab\x83,cd");
        QTest::newRow("CP932 lone lead byte before a comma in an entry")
            << true << ByteList{"\x81,x", "y"} << QByteArray("\"\x81,x\",y");
        QTest::newRow("CP932 lone lead byte before the closing quote")
            << true << ByteList{"a b\x81", "y"} << QByteArray("\"a b\x81\",y");
        QTest::newRow("CP932 lone lead byte before a quote in an entry")
            << true << ByteList{"\x81\" b"} << QByteArray("\"\x81\"\" b\"");
        // In UTF-8 a character cut short at the end of an entry does not hide the comma after it
        // either.
        QTest::newRow("UTF-8 entry ending in a cut character")
            << false << ByteList{"ab\xE3\x81", "cd"} << QByteArray("ab\xE3\x81,cd");
    }
    void roundTrip() {
        QFETCH(bool, Cp932);
        QFETCH(ByteList, Entries);
        QFETCH(QByteArray, Written);
        if (Cp932)
            platform::SetAnsiCodePage(platform::TCodePage::Cp932);
        // Both directions are checked, so each row fixes the exact written form as well as the
        // round trip.
        QCOMPARE(ListToCommaText(Entries), Written);
        QCOMPARE(CommaTextToList(Written), Entries);
    }

    // The options record is a plain value whose default is all zero.
    void defaultOptions() {
        // A default-constructed TTailOptions has every flag false and numbers at zero.
        const TTailOptions Options;
        QVERIFY(!Options.OutCounter && !Options.OutDateTime && !Options.CheckTimeStamp &&
                !Options.CheckFileSize && !Options.UseKeyword && !Options.UseFilter &&
                !Options.AllOutput);
        QCOMPARE(Options.SleepTime, 0);
        QCOMPARE(Options.Priority, 0);
        QCOMPARE(Options.KeywordColor, clBlack);
        QCOMPARE(Options.KeywordStyle, TFontStyles(0));
        QVERIFY(Options.Keywords.isEmpty() && Options.Filter.isEmpty());
        QVERIFY(std::none_of(Options.KeywordFlags.begin(), Options.KeywordFlags.end(),
                             [](bool F) { return F; }));
        // Changing the copy's Keywords and KeywordFlags[255] leaves the original untouched, so the
        // options are copied as values, and index 255 is a valid flag.
        TTailOptions Copy = Options;
        Copy.Keywords = "changed";
        Copy.KeywordFlags[255] = true;
        QVERIFY(Options.Keywords.isEmpty() && !Options.KeywordFlags[255]);
    }
};

// The tests need no display, so a GUI-less application runs them.
QTEST_GUILESS_MAIN(TestCommaText)
#include "tst_commatext.moc"
