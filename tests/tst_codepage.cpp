// SPDX-License-Identifier: GPL-3.0-or-later
// The code page services with the code page chosen explicitly, so double-byte behaviour is
// tested on any machine.

#include "platform/CodePage.h"

#include <QtTest>

using platform::TCodePage;

// Registers TCodePage with Qt's meta-type system so it can serve as a QTest data column and be
// read back with QFETCH.
Q_DECLARE_METATYPE(platform::TCodePage)

class TestCodePage : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls cleanup after each test function and each data row. The code page set by
    // SetAnsiCodePage stays in effect for later calls, so a row that switched to Cp932 would
    // otherwise carry over into the next one.
    void cleanup() { platform::SetAnsiCodePage(TCodePage::Utf8); }

    // Any codeset that is not one of the CP932 names maps to SingleByte, EUC-JP included, even
    // though it is also a Japanese double-byte set. The C locale's ASCII codeset maps to Utf8.
    void codesetNames_data() {
        QTest::addColumn<QByteArray>("Codeset");
        QTest::addColumn<TCodePage>("Expected");
        QTest::newRow("UTF-8") << QByteArray("UTF-8") << TCodePage::Utf8;
        QTest::newRow("C locale") << QByteArray("ANSI_X3.4-1968") << TCodePage::Utf8;
        QTest::newRow("Shift_JIS") << QByteArray("SHIFT_JIS") << TCodePage::Cp932;
        QTest::newRow("CP932") << QByteArray("CP932") << TCodePage::Cp932;
        QTest::newRow("Windows-31J") << QByteArray("WINDOWS-31J") << TCodePage::Cp932;
        QTest::newRow("Latin-1") << QByteArray("ISO-8859-1") << TCodePage::SingleByte;
        QTest::newRow("EUC-JP is not CP932") << QByteArray("EUC-JP") << TCodePage::SingleByte;
    }
    void codesetNames() {
        QFETCH(QByteArray, Codeset);
        QFETCH(TCodePage, Expected);
        QCOMPARE(platform::CodePageFromCodeset(Codeset), Expected);
    }

    // Positions are 1-based; a match never starts on a trailing byte.
    void ansiPos_data() {
        QTest::addColumn<TCodePage>("Page");
        QTest::addColumn<QByteArray>("Sub");
        QTest::addColumn<QByteArray>("S");
        QTest::addColumn<int>("Expected");
        // AnsiPos returns a 1-based position, with 0 for no match. "lo" starts at the fourth byte
        // of "hello", so the result is 4.
        QTest::newRow("found") << TCodePage::Utf8 << QByteArray("lo") << QByteArray("hello") << 4;
        QTest::newRow("first of two")
            << TCodePage::Utf8 << QByteArray("ab") << QByteArray("xabab") << 2;
        QTest::newRow("not found") << TCodePage::Utf8 << QByteArray("z") << QByteArray("abc") << 0;
        QTest::newRow("case differs") << TCodePage::Utf8 << QByteArray("A") << QByteArray("a") << 0;
        // An empty Sub finds nothing and gives 0, rather than matching at position 1.
        QTest::newRow("empty sub") << TCodePage::Utf8 << QByteArray() << QByteArray("abc") << 0;
        QTest::newRow("empty text") << TCodePage::Utf8 << QByteArray("a") << QByteArray() << 0;
        // アイ = 83 41 83 42: "41 83" lies across the two characters.
        QTest::newRow("CP932 across two characters")
            << TCodePage::Cp932 << QByteArray("\x41\x83") << QByteArray("\x83\x41\x83\x42") << 0;
        // Trace of this row: byte 1 is 83, a lead byte, so byte 2 (41, "A") is its trailing byte
        // and is skipped. Byte 3 is "x" and byte 4 is "A", which gives 4.
        QTest::newRow("CP932 trailing byte skipped, later match found")
            << TCodePage::Cp932 << QByteArray("A") << QByteArray("\x83\x41xA") << 4;
        // The keyword 83 42 begins on byte 3, which is a lead byte, so a whole double-byte
        // character matches.
        QTest::newRow("CP932 double-byte keyword")
            << TCodePage::Cp932 << QByteArray("\x83\x42") << QByteArray("\x83\x41\x83\x42") << 3;
        // With SingleByte no byte counts as trailing, so the 41 83 that the CP932 row rejects is
        // found here at position 2.
        QTest::newRow("single-byte set has no trailing bytes")
            << TCodePage::SingleByte << QByteArray("\x41\x83") << QByteArray("\x83\x41\x83\x42")
            << 2;
        QTest::newRow("UTF-8 continuation byte never starts a match")
            << TCodePage::Utf8 << QByteArray("\x82") << QByteArray("\xe3\x81\x82") << 0;
    }
    void ansiPos() {
        QFETCH(TCodePage, Page);
        QFETCH(QByteArray, Sub);
        QFETCH(QByteArray, S);
        QFETCH(int, Expected);
        platform::SetAnsiCodePage(Page);
        QCOMPARE(platform::AnsiPos(Sub, S), Expected);
    }

    // Unlike AnsiPos, IsTrailByte takes a 0-based index. Only index 2 is trailing. Index 5 is a
    // comma, which cannot be a second byte, so the lead byte before it has no partner. Index 6 is
    // a lead byte with nothing after it.
    void trailBytes() {
        platform::SetAnsiCodePage(TCodePage::Cp932);
        // "a", "ア" (83 41), "b", a lead byte before a comma (no second byte of any character),
        // a lead byte cut off at the end
        const QByteArray S("a\x83\x41"
                           "b\x83,\x83");
        const QList<bool> Expected{false, false, true, false, false, false, false};
        for (qsizetype I = 0; I < S.size(); ++I)
            QCOMPARE(platform::IsTrailByte(S, I), Expected.at(I));
        // The lead-byte checks cover both ends of the range, 0x81 and 0xFC, and two single-byte
        // values outside it.
        QVERIFY(platform::IsLeadByte(0x81));
        QVERIFY(platform::IsLeadByte(0xFC));
        QVERIFY(!platform::IsLeadByte(0xA0)); // half-width katakana is one byte
        QVERIFY(!platform::IsLeadByte('A'));
    }

    void upperCase_data() {
        QTest::addColumn<TCodePage>("Page");
        QTest::addColumn<QByteArray>("S");
        QTest::addColumn<QByteArray>("Expected");
        QTest::newRow("ASCII") << TCodePage::Utf8 << QByteArray("abc-XyZ 1")
                               << QByteArray("ABC-XYZ 1");
        // Only the ASCII letter "t" is raised. The bytes of each non-ASCII character pass through
        // unchanged.
        QTest::newRow("non-ASCII left alone") << TCodePage::Utf8 << QByteArray("\xc3\xa9t\xc3\xa9")
                                              << QByteArray("\xc3\xa9T\xc3\xa9");
        // ヂ is 83 61: its trailing byte is an "a" that must not become "A" (ア is 83 41).
        QTest::newRow("CP932 trailing byte untouched") << TCodePage::Cp932
                                                       << QByteArray("\x83\x61"
                                                                     "a")
                                                       << QByteArray("\x83\x61"
                                                                     "A");
    }
    // Whether a byte is a trailing byte depends on the page in effect, so the page is set before
    // the call.
    void upperCase() {
        QFETCH(TCodePage, Page);
        QFETCH(QByteArray, S);
        QFETCH(QByteArray, Expected);
        platform::SetAnsiCodePage(Page);
        QCOMPARE(platform::AsciiUpperCase(S), Expected);
    }

    // Each row is checked in both directions, so conversion to display text and back must return
    // the exact bytes.
    void displayText_data() {
        QTest::addColumn<TCodePage>("Page");
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Text");
        QTest::newRow("UTF-8") << TCodePage::Utf8
                               << QByteArray("\xe3\x81\x82"
                                             "a")
                               << QStringLiteral("あa");
        QTest::newRow("CP932") << TCodePage::Cp932
                               << QByteArray("\x82\xa0\x83\x41"
                                             "a")
                               << QStringLiteral("あアa");
        QTest::newRow("CP932 NEC extension")
            << TCodePage::Cp932 << QByteArray("\x87\x40") << QStringLiteral("①");
    }
    void displayText() {
        QFETCH(TCodePage, Page);
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Text);
        platform::SetAnsiCodePage(Page);
        QCOMPARE(platform::AnsiToDisplay(Bytes), Text);
        QCOMPARE(platform::DisplayToAnsi(Text), Bytes);
    }
};

QTEST_GUILESS_MAIN(TestCodePage)
#include "tst_codepage.moc"
