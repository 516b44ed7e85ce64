// SPDX-License-Identifier: GPL-3.0-or-later
// Encodings of the followed file: byte-order marks, detection on short samples, character
// boundaries and keyword positions in each encoding, decoding, and ISO-2022-JP's conversion.
// Texts are written in each encoding with Qt's own converters, so the bytes are the real ones.

#include "platform/CodePage.h"
#include "platform/Encoding.h"
#include "platform/EncodingDetect.h"

#include <QRandomGenerator>
#include <QStringEncoder>
#include <QtTest>

using platform::TCodePage;
using platform::TEncoding;

// Lets TEncoding serve as the type of a data column and be fetched by QFETCH.
Q_DECLARE_METATYPE(platform::TEncoding)

namespace {

// The text is written as UTF-8 in the source and turned into the named encoding by Qt's converter.
QByteArray Encoded(const char* Converter, const char* Utf8Text) {
    QStringEncoder Encoder(Converter);
    return Encoder.encode(QString::fromUtf8(Utf8Text));
}

// The lengths of the characters of S, walking from its start.
QList<int> Walk(TEncoding Encoding, const QByteArray& S) {
    // Advances by the length CharLength gives at each position; a length of 0 would never end the
    // loop, so every position must yield at least 1.
    QList<int> Lengths;
    for (qsizetype I = 0; I < S.size();) {
        const qsizetype Length = platform::CharLength(Encoding, S, I);
        Lengths << static_cast<int>(Length);
        I += Length;
    }
    return Lengths;
}

} // namespace

class TestEncoding : public QObject {
    Q_OBJECT

private slots:
    // Restores the UTF-8 code page after every test function, so one that switches it leaves the
    // others unaffected.
    void cleanup() { platform::SetAnsiCodePage(TCodePage::Utf8); }

    void byteOrderMark_data() {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<TEncoding>("Expected");
        QTest::addColumn<int>("Length");
        // Length is the size of the mark: three bytes for UTF-8, two for either UTF-16.
        QTest::newRow("UTF-8") << QByteArray("\xEF\xBB\xBF"
                                             "abc")
                               << TEncoding::Utf8 << 3;
        QTest::newRow("UTF-16LE") << QByteArray("\xFF\xFE\x41\x00", 4) << TEncoding::Utf16LE << 2;
        QTest::newRow("UTF-16BE") << QByteArray("\xFE\xFF\x00\x41", 4) << TEncoding::Utf16BE << 2;
        // The mark alone, with no text after it, is still recognised.
        QTest::newRow("mark only") << QByteArray("\xFF\xFE") << TEncoding::Utf16LE << 2;
        // Two of the three bytes of the UTF-8 mark are no mark, and the length stays 0.
        QTest::newRow("UTF-8 mark cut short") << QByteArray("\xEF\xBB") << TEncoding::Auto << 0;
        QTest::newRow("none") << QByteArray("INFO") << TEncoding::Auto << 0;
        QTest::newRow("empty") << QByteArray() << TEncoding::Auto << 0;
        // The mark decides even when the rest would read as Shift_JIS.
        QTest::newRow("mark before CP932 bytes")
            << (QByteArray("\xEF\xBB\xBF") + Encoded("Shift_JIS", "接続")) << TEncoding::Utf8 << 3;
    }
    void byteOrderMark() {
        QFETCH(QByteArray, Bytes);
        QFETCH(TEncoding, Expected);
        QFETCH(int, Length);
        // Starts at -1, so the comparison shows that BomEncoding wrote the length, 0 included.
        qsizetype Found = -1;
        QCOMPARE(platform::BomEncoding(Bytes, &Found), Expected);
        QCOMPARE(Found, Length);
        // When a mark is present, detection on the whole bytes must agree with it.
        if (Expected != TEncoding::Auto)
            QCOMPARE(platform::DetectEncoding(Bytes), Expected);
    }

    // One log line is enough, in each encoding, including the lines that leave little to go
    // on: kanji alone, half-width katakana alone.
    void detectShortSample_data() {
        QTest::addColumn<QByteArray>("Sample");
        QTest::addColumn<TEncoding>("Expected");
        // Lines that mix ASCII and Japanese, down to a single kana.
        const char* const Lines[] = {
            "2024-05-12 10:15:33 WARN 接続に失敗しました。再試行します (1/3)",
            "ERROR ﾌｧｲﾙが見つかりません: C:\\data\\受注.csv",
            "10:16:05 ユーザー「山田太郎」がログインしました",
            "WARN 容量不足 disk=/var",
            "結果: ○ 次回 → 06:00",
            "あ",
        };
        // Each converter name paired with the encoding detection must report for its output.
        const struct {
            const char* Converter;
            TEncoding Encoding;
        } Encodings[] = {{"UTF-8", TEncoding::Utf8},
                         {"Shift_JIS", TEncoding::ShiftJis},
                         {"EUC-JP", TEncoding::EucJp},
                         {"ISO-2022-JP", TEncoding::Iso2022Jp}};
        // Four encodings times six lines give 24 rows, each line ended with CR LF.
        for (const auto& Encoding : Encodings)
            for (const char* Line : Lines)
                QTest::addRow("%s: %s", Encoding.Converter, Line)
                    << (Encoded(Encoding.Converter, Line) + "\r\n") << Encoding.Encoding;
        // Half-width katakana alone, with odd-length words (no EUC-JP reading at all) and with
        // a voiced-sound mark and long-vowel mark where real words have them.
        QTest::newRow("Shift_JIS: half-width katakana only")
            << Encoded("Shift_JIS", "ｼｽﾃﾑ ｴﾗｰ code=12") << TEncoding::ShiftJis;
        QTest::newRow("Shift_JIS: half-width words of even length")
            << Encoded("Shift_JIS", "ﾃﾞｰﾀ ﾁｪｯｸ OK") << TEncoding::ShiftJis;
        QTest::newRow("Shift_JIS: voiced-sound marks where words have them")
            << Encoded("Shift_JIS", "ﾃﾞｰﾀﾍﾞｰｽ") << TEncoding::ShiftJis;
        // Its EUC-JP reading is six level-1 kanji and a byte before the line end that starts
        // no character.
        QTest::newRow("Shift_JIS: long half-width word")
            << Encoded("Shift_JIS", "ｼｽﾃﾑﾒﾝﾃﾅﾝｽﾁｭｳ\r\n") << TEncoding::ShiftJis;
        // 帳票 in EUC-JP, C4 A2 C9 BC, is also valid UTF-8 (U+0122 U+027C).
        QTest::newRow("EUC-JP that is valid UTF-8 by chance")
            << Encoded("EUC-JP", "帳票\r\n") << TEncoding::EucJp;
        // One stray byte that is not UTF-8 after a long valid UTF-8 line does not move the
        // verdict.
        QTest::newRow("UTF-8 with a stray Latin-1 byte")
            << (Encoded("UTF-8", "INFO 接続に失敗しました caf") + "\xE9\r\n") << TEncoding::Utf8;
        // UTF-8 without any Japanese.
        QTest::newRow("UTF-8 Cyrillic") << Encoded("UTF-8", "Ошибка") << TEncoding::Utf8;
        QTest::newRow("EUC-JP: half-width katakana only")
            << Encoded("EUC-JP", "ｼｽﾃﾑ ｴﾗｰ code=12") << TEncoding::EucJp;
        QTest::newRow("EUC-JP: kanji only") << Encoded("EUC-JP", "接続失敗") << TEncoding::EucJp;
        // A single two-byte UTF-8 sequence after ASCII is enough.
        QTest::newRow("UTF-8 Latin") << QByteArray("caf\xC3\xA9") << TEncoding::Utf8;
        // A UTF-8 line cut inside its last character is still UTF-8.
        QTest::newRow("UTF-8 cut at the end")
            << Encoded("UTF-8", "INFO 接続に失敗しました").chopped(1) << TEncoding::Utf8;
    }
    void detectShortSample() {
        QFETCH(QByteArray, Sample);
        QFETCH(TEncoding, Expected);
        QCOMPARE(platform::DetectEncoding(Sample), Expected);
    }

    // Ambiguous samples say so, clear ones do not.
    void certainty_data() {
        QTest::addColumn<QByteArray>("Sample");
        QTest::addColumn<bool>("Certain");
        // Hiragana read clearly in one encoding, so detection is sure.
        QTest::newRow("hiragana in CP932") << Encoded("Shift_JIS", "しました") << true;
        QTest::newRow("hiragana in EUC-JP") << Encoded("EUC-JP", "しました") << true;
        QTest::newRow("UTF-8") << Encoded("UTF-8", "ﾃﾞｰﾀ") << true;
        QTest::newRow("half-width word that is also two kanji")
            << Encoded("Shift_JIS", "ﾃﾞｰﾀ") << false;
        QTest::newRow("two kanji that are also four half-width kana")
            << Encoded("EUC-JP", "開始") << false;
        // Pure ASCII gives nothing to be sure of.
        QTest::newRow("ASCII") << QByteArray("OK") << false;
    }
    void certainty() {
        QFETCH(QByteArray, Sample);
        QFETCH(bool, Certain);
        // Starts as the opposite of the expectation, so the comparison passes only if
        // DetectEncoding wrote it.
        bool Sure = !Certain;
        platform::DetectEncoding(Sample, &Sure);
        QCOMPARE(Sure, Certain);
    }

    void noClueYet_data() {
        QTest::addColumn<QByteArray>("Sample");
        // With nothing beyond ASCII there is no clue yet, and detection answers Auto.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("ASCII lines") << QByteArray("2024-05-12 INFO started\r\nport=8080\n");
        QTest::newRow("controls and tabs") << QByteArray("a\tb\x01\x7F\x1B[0m", 10);
    }
    void noClueYet() {
        QFETCH(QByteArray, Sample);
        QCOMPARE(platform::DetectEncoding(Sample), TEncoding::Auto);
    }

    // Bytes that no encoding makes text of give the system code page, never a crash.
    void notText_data() {
        QTest::addColumn<QByteArray>("Sample");
        QByteArray Random(4096, '\0');
        // A fixed seed makes the same 4096 bytes on every run.
        QRandomGenerator Generator(14);
        for (char& C : Random)
            C = static_cast<char>(Generator.bounded(256));
        Random[0] = 'x'; // no byte-order mark by chance
        QTest::newRow("random bytes") << Random;
        QTest::newRow("bytes that start no character") << QByteArray("\x80\xA0\xFD\x80\xFD\xA0");
        // The explicit length of 14 keeps the bytes after the first NUL, where the constructor
        // would otherwise stop.
        QTest::newRow("binary with NUL bytes") << QByteArray("\x7F"
                                                             "ELF\x02\x01\x01\0\0\0\x80\xFF\xFD\0",
                                                             14);
    }
    void notText() {
        QFETCH(QByteArray, Sample);
        // System, the code page of the machine, is the answer when nothing reads as text.
        QCOMPARE(platform::DetectEncoding(Sample), TEncoding::System);
    }

    void validUtf8_data() {
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<bool>("Valid");
        QTest::newRow("Japanese") << Encoded("UTF-8", "接続ｱ①") << true;
        QTest::newRow("four bytes") << QByteArray("\xF0\x9F\x98\x80") << true;
        QTest::newRow("ASCII") << QByteArray("abc") << true;
        // Each false row breaks one rule of UTF-8: a two-byte form of a one-byte character, an
        // encoded surrogate, a value beyond U+10FFFF, a sequence cut short, a continuation byte
        // with no lead, and CP932 bytes.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << false;
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << false;
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << false;
        QTest::newRow("cut at the end") << QByteArray("\xE3\x81") << false;
        QTest::newRow("stray continuation") << QByteArray("a\x81"
                                                          "b")
                                            << false;
        QTest::newRow("CP932") << Encoded("Shift_JIS", "接続") << false;
    }
    void validUtf8() {
        QFETCH(QByteArray, Bytes);
        QFETCH(bool, Valid);
        QCOMPARE(platform::IsValidUtf8(Bytes), Valid);
    }

    // The characters of a byte string as each encoding walks it; a malformed byte is one.
    void charLengths_data() {
        QTest::addColumn<TEncoding>("Encoding");
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QList<int>>("Lengths");
        using L = QList<int>;
        // One byte for ASCII, three for the kana and four for the character outside the BMP.
        QTest::newRow("UTF-8") << TEncoding::Utf8 << Encoded("UTF-8", "aあ\U0001F600")
                               << L{1, 3, 4};
        // The lead byte and its one continuation have nothing to complete them, so each counts
        // alone, followed by 'a'.
        QTest::newRow("UTF-8 cut character") << TEncoding::Utf8
                                             << QByteArray("\xE3\x81"
                                                           "a")
                                             << L{1, 1, 1};
        // ア is 83 41, ｱ is B1; a lead byte before a comma or at the end stands alone.
        QTest::newRow("CP932") << TEncoding::ShiftJis << QByteArray("a\x83\x41\xB1\x83,\x83")
                               << L{1, 2, 1, 1, 1, 1};
        QTest::newRow("CP932 NEC and IBM extensions")
            << TEncoding::ShiftJis << Encoded("Shift_JIS", "①髙") << L{2, 2};
        // あ is A4 A2, ｱ is 8E B1, JIS X 0212 ～ is 8F A2 B7.
        QTest::newRow("EUC-JP") << TEncoding::EucJp
                                << QByteArray("a\xA4\xA2\x8E\xB1\x8F\xA2\xB7"
                                              "b")
                                << L{1, 2, 2, 3, 1};
        // Ten bytes give ten lengths of 1: each lead byte here is followed by a byte that cannot
        // complete it, or by nothing.
        QTest::newRow("EUC-JP malformed") << TEncoding::EucJp
                                          << QByteArray("\xA4"
                                                        "A\x8E"
                                                        "A\x8E\xE0\x8F\xA2"
                                                        "A\xA4")
                                          << L{1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        // ISO-2022-JP text is held in its EUC-JP form, so it is walked with EUC-JP's boundaries.
        QTest::newRow("ISO-2022-JP in its EUC-JP form")
            << TEncoding::Iso2022Jp << QByteArray("\xA4\xA2\x8E\xB1") << L{2, 2};
        // 'a' and あ take two bytes each, the character beyond the BMP a surrogate pair of four,
        // and the odd byte appended at the end counts as 1.
        QTest::newRow("UTF-16LE") << TEncoding::Utf16LE
                                  << Encoded("UTF-16LE", "aあ\U0001F600").append('\x41')
                                  << L{2, 2, 4, 1};
        // A high surrogate not followed by a low one is a unit of two bytes on its own, as is the
        // 'A' after it.
        QTest::newRow("UTF-16BE lone high surrogate")
            << TEncoding::Utf16BE << QByteArray("\xD8\x3D\x00\x41", 4) << L{2, 2};
    }
    void charLengths() {
        QFETCH(TEncoding, Encoding);
        QFETCH(QByteArray, Bytes);
        QFETCH(QList<int>, Lengths);
        QCOMPARE(Walk(Encoding, Bytes), Lengths);
    }

    // System and Auto follow the system code page.
    void systemFollowsCodePage() {
        // The same five bytes walk differently under each code page.
        const QByteArray Bytes("\x83\x41\xE3\x81\x82");
        platform::SetAnsiCodePage(TCodePage::Cp932);
        // Under CP932: one two-byte character, then the next two bytes taken as a pair, then one
        // byte left.
        QCOMPARE(Walk(TEncoding::System, Bytes), (QList<int>{2, 2, 1}));
        QCOMPARE(Walk(TEncoding::Auto, Bytes), (QList<int>{2, 2, 1}));
        QCOMPARE(platform::DecodeText(TEncoding::System, QByteArray("\x83\x41")), QString("ア"));
        platform::SetAnsiCodePage(TCodePage::Utf8);
        // Under UTF-8: two single bytes, then one three-byte character.
        QCOMPARE(Walk(TEncoding::System, Bytes), (QList<int>{1, 1, 3}));
        // A single-byte code page makes every byte one character.
        platform::SetAnsiCodePage(TCodePage::SingleByte);
        QCOMPARE(Walk(TEncoding::System, Bytes), (QList<int>{1, 1, 1, 1, 1}));
    }

    // A match starts and ends on character boundaries; bytes that lie across two characters
    // are no match, and a later real occurrence is still found.
    void encodingPos_data() {
        // EncodingPos gives the one-based position of the first match that starts and ends on
        // character boundaries, or 0 when there is none.
        QTest::addColumn<TEncoding>("Encoding");
        QTest::addColumn<QByteArray>("Sub");
        QTest::addColumn<QByteArray>("S");
        QTest::addColumn<int>("Expected");
        // アイ = 83 41 83 42: "41 83" lies across the two; "A" after them is real.
        QTest::newRow("CP932 across two characters")
            << TEncoding::ShiftJis << QByteArray("\x41\x83") << QByteArray("\x83\x41\x83\x42") << 0;
        // The 'A' at index 1 is the trail of a two-byte character; the real one at index 3 gives
        // position 4.
        QTest::newRow("CP932 trailing byte skipped, later match found")
            << TEncoding::ShiftJis << QByteArray("A") << QByteArray("\x83\x41xA") << 4;
        QTest::newRow("CP932 half-width katakana is one byte")
            << TEncoding::ShiftJis << QByteArray("\xB1") << QByteArray("\x83\x41\xB1") << 3;
        // あい◆ = A4 A2 A4 A4 A1 FE... here "A2 A4" lies across あ and い, then stands alone
        // as the character A2 A4.
        QTest::newRow("EUC-JP across two characters, then real")
            << TEncoding::EucJp << QByteArray("\xA2\xA4") << QByteArray("\xA4\xA2\xA4\xA4\xA2\xA4")
            << 5;
        QTest::newRow("EUC-JP across two characters")
            << TEncoding::EucJp << QByteArray("\xA2\xA4") << QByteArray("\xA4\xA2\xA4\xA4") << 0;
        // B1 is the second byte of an EUC-JP half-width kana here, not a character of its own.
        QTest::newRow("EUC-JP inside half-width katakana")
            << TEncoding::EucJp << QByteArray("\xB1") << QByteArray("\x8E\xB1") << 0;
        // The match "a" plus a lead byte would end inside the two-byte character.
        QTest::newRow("EUC-JP match ending inside a character")
            << TEncoding::EucJp << QByteArray("a\xA4") << QByteArray("a\xA4\xA2") << 0;
        // "WARN " is 5 bytes and 接続に 6 more, so 失敗 starts at index 11, position 12; the CP932 row
        // below works out the same.
        QTest::newRow("EUC-JP keyword") << TEncoding::EucJp << Encoded("EUC-JP", "失敗")
                                        << Encoded("EUC-JP", "WARN 接続に失敗しました") << 12;
        QTest::newRow("CP932 keyword") << TEncoding::ShiftJis << Encoded("Shift_JIS", "失敗")
                                       << Encoded("Shift_JIS", "WARN 接続に失敗しました") << 12;
        QTest::newRow("UTF-8 continuation byte never starts a match")
            << TEncoding::Utf8 << QByteArray("\x82") << QByteArray("\xE3\x81\x82") << 0;
        // "\0B" at index 1 straddles two UTF-16 units; "B\0" at index 2 is the second unit,
        // position 3.
        QTest::newRow("UTF-16LE odd offset")
            << TEncoding::Utf16LE << QByteArray("\0B", 2) << QByteArray("A\0B\0", 4) << 0;
        QTest::newRow("UTF-16LE even offset")
            << TEncoding::Utf16LE << QByteArray("B\0", 2) << QByteArray("A\0B\0", 4) << 3;
        // An empty keyword finds nothing.
        QTest::newRow("empty keyword") << TEncoding::Utf8 << QByteArray() << QByteArray("a") << 0;
        // Matching is byte for byte, with no case folding.
        QTest::newRow("case differs")
            << TEncoding::EucJp << QByteArray("a") << QByteArray("A") << 0;
    }
    void encodingPos() {
        QFETCH(TEncoding, Encoding);
        QFETCH(QByteArray, Sub);
        QFETCH(QByteArray, S);
        QFETCH(int, Expected);
        QCOMPARE(platform::EncodingPos(Encoding, Sub, S), Expected);
    }

    // A long line is cut between characters, and always past at least one.
    void boundaryBefore() {
        const QByteArray S = Encoded("EUC-JP", "aあいう");
        // The boundaries of S are at 0, 1, 3, 5 and 7. From 0 with at most 2 bytes the furthest is
        // 1, with 4 it is 3; from 1 with 2 it is 3, and with 100 it stops at the end, 7.
        QCOMPARE(platform::CharBoundaryBefore(TEncoding::EucJp, S, 0, 2), 1);
        QCOMPARE(platform::CharBoundaryBefore(TEncoding::EucJp, S, 0, 4), 3);
        QCOMPARE(platform::CharBoundaryBefore(TEncoding::EucJp, S, 1, 2), 3);
        QCOMPARE(platform::CharBoundaryBefore(TEncoding::EucJp, S, 1, 100), S.size());
        // From the end there is nothing further, and the end itself is returned.
        QCOMPARE(platform::CharBoundaryBefore(TEncoding::EucJp, S, S.size(), 100), S.size());
    }

    void decode_data() {
        QTest::addColumn<TEncoding>("Encoding");
        QTest::addColumn<QByteArray>("Bytes");
        QTest::addColumn<QString>("Text");
        QTest::newRow("UTF-8") << TEncoding::Utf8
                               << QByteArray("\xE3\x81\x82"
                                             "a")
                               << QStringLiteral("あa");
        QTest::newRow("CP932 with extensions and half-width katakana")
            << TEncoding::ShiftJis << QByteArray("\x82\xA0\x87\x40\xFB\xFC\xB1")
            << QStringLiteral("あ①髙ｱ");
        QTest::newRow("EUC-JP") << TEncoding::EucJp << QByteArray("\xA4\xA2\x8E\xB1\xAD\xA1")
                                << QStringLiteral("あｱ①");
        QTest::newRow("ISO-2022-JP in its EUC-JP form")
            << TEncoding::Iso2022Jp << QByteArray("\xA4\xA2") << QStringLiteral("あ");
        QTest::newRow("UTF-16LE") << TEncoding::Utf16LE << QByteArray("\x42\x30\x41\x00", 4)
                                  << QStringLiteral("あA");
        QTest::newRow("UTF-16BE") << TEncoding::Utf16BE << QByteArray("\x30\x42\x00\x41", 4)
                                  << QStringLiteral("あA");
        // A lead byte followed by ASCII becomes one replacement, and the ASCII after it is kept.
        QTest::newRow("EUC-JP malformed byte kept as a replacement") << TEncoding::EucJp
                                                                     << QByteArray("a\xA4"
                                                                                   "b")
                                                                     << QStringLiteral("a\uFFFDb");
        // Each byte that starts no character becomes a replacement of its own.
        QTest::newRow("CP932 bytes that start no character")
            << TEncoding::ShiftJis << QByteArray("a\x80\xFD,") << QStringLiteral("a\uFFFD\uFFFD,");
        QTest::newRow("CP932 character cut at the end")
            << TEncoding::ShiftJis << QByteArray("a\x83") << QStringLiteral("a\uFFFD");
        // The two bytes of a three-byte character cut at the end become one replacement each.
        QTest::newRow("EUC-JP three-byte character cut at the end")
            << TEncoding::EucJp << QByteArray("a\x8F\xA2") << QStringLiteral("a\uFFFD\uFFFD");
        // The worker relies on this: the mark at a file's start never shows in its first line.
        QTest::newRow("UTF-8 mark at the start dropped") << TEncoding::Utf8
                                                         << QByteArray("\xEF\xBB\xBF"
                                                                       "a\xEF\xBB\xBF")
                                                         << QStringLiteral("a\uFEFF");
        QTest::newRow("UTF-16LE mark at the start dropped")
            << TEncoding::Utf16LE << QByteArray("\xFF\xFE\x41\x00", 4) << QStringLiteral("A");
        QTest::newRow("UTF-16BE mark at the start dropped")
            << TEncoding::Utf16BE << QByteArray("\xFE\xFF\x00\x41", 4) << QStringLiteral("A");
        // The control byte 0x1A is kept as a character of its own, and the kana after it still
        // decodes.
        QTest::newRow("a real SUB stays")
            << TEncoding::EucJp << QByteArray("\x1A\xA4\xA2") << QStringLiteral("\x1Aあ");
        // An odd byte left after the last full unit becomes a replacement.
        QTest::newRow("UTF-16LE odd last byte")
            << TEncoding::Utf16LE << QByteArray("\x41\x00\x42", 3) << QStringLiteral("A\uFFFD");
    }
    void decode() {
        QFETCH(TEncoding, Encoding);
        QFETCH(QByteArray, Bytes);
        QFETCH(QString, Text);
        QCOMPARE(platform::DecodeText(Encoding, Bytes), Text);
    }

    // Two encodings in turn on one thread each get their own converter.
    void decodeAlternating() {
        const QByteArray Cp932 = Encoded("Shift_JIS", "接続");
        const QByteArray EucJp = Encoded("EUC-JP", "接続");
        // Three rounds, switching encoding on every call; each decode must come out right.
        for (int I = 0; I < 3; ++I) {
            QCOMPARE(platform::DecodeText(TEncoding::ShiftJis, Cp932), QStringLiteral("接続"));
            QCOMPARE(platform::DecodeText(TEncoding::EucJp, EucJp), QStringLiteral("接続"));
        }
    }

    void iso2022JpToEucJp_data() {
        QTest::addColumn<QByteArray>("Iso");
        QTest::addColumn<QByteArray>("EucJp");
        // The same text written in both encodings: the conversion must give byte for byte what
        // Qt's EUC-JP converter makes.
        QTest::newRow("kanji and kana") << Encoded("ISO-2022-JP", "INFO 接続に失敗 (1/3)")
                                        << Encoded("EUC-JP", "INFO 接続に失敗 (1/3)");
        QTest::newRow("JIS X 0208-1978 and JIS-Roman") << QByteArray("\x1B$@\x24\x22\x1B(Jab")
                                                       << QByteArray("\xA4\xA2"
                                                                     "ab");
        // Both ways of shifting to half-width katakana give the same 8E-prefixed form.
        QTest::newRow("half-width katakana by escape and by SO/SI")
            << QByteArray("\x1B(I\x31\x1B(B \x0E\x32\x0F"
                          "a")
            << QByteArray("\x8E\xB1 \x8E\xB2"
                          "a");
        QTest::newRow("JIS X 0212")
            << QByteArray("\x1B$(D\x22\x37\x1B(B") << QByteArray("\x8F\xA2\xB7");
        // After the newline the bytes are read as ASCII with no escape sequence.
        QTest::newRow("line end returns to ASCII")
            << QByteArray("\x1B$B\x24\x22\nab") << QByteArray("\xA4\xA2\nab");
        // An escape sequence the conversion does not know passes through unchanged.
        QTest::newRow("unknown escape kept") << QByteArray("\x1B[0m") << QByteArray("\x1B[0m");
    }
    void iso2022JpToEucJp() {
        QFETCH(QByteArray, Iso);
        QFETCH(QByteArray, EucJp);
        QCOMPARE(platform::Iso2022JpToEucJp(Iso), EucJp);
    }

    // Pieces cut inside an escape sequence or a character come out as the whole would.
    void iso2022JpPieces() {
        const QByteArray Whole = Encoded("ISO-2022-JP", "ログ: 接続に失敗しました\nOK 完了");
        const QByteArray Expected = Encoded("EUC-JP", "ログ: 接続に失敗しました\nOK 完了");
        // Every cut from 1 to size - 1, with a fresh State per cut; State is the only link between
        // the two calls, so it must carry whatever the first piece left unfinished.
        for (qsizetype Cut = 1; Cut < Whole.size(); ++Cut) {
            platform::TIso2022JpState State;
            QByteArray Out = platform::Iso2022JpToEucJp(Whole.left(Cut), &State);
            Out += platform::Iso2022JpToEucJp(Whole.mid(Cut), &State);
            QCOMPARE(Out, Expected);
        }
    }
};

// No widgets are used, so a core application is enough.
QTEST_GUILESS_MAIN(TestEncoding)
#include "tst_encoding.moc"
