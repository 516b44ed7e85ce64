// SPDX-License-Identifier: GPL-3.0-or-later
// Where a file's last lines begin and how many lines come before them, checked against the line
// splitter itself, in single-byte and UTF-16 encodings: the lines from that offset on are exactly
// the splitter's last lines, and the lines counted before it are exactly the splitter's lines of
// the rest.

#include "platform/CodePage.h"
#include "tail/LastLines.h"
#include "tail/LineSplitter.h"
#include "tests/support/TestSupport.h"

#include <QTemporaryDir>
#include <QtTest>

using ByteList = QList<QByteArray>;
Q_DECLARE_METATYPE(platform::TEncoding)

namespace {

ByteList Split(const QByteArray& Text, qsizetype MaxLineLength, platform::TEncoding Encoding) {
    TLineSplitter Splitter(MaxLineLength);
    Splitter.SetEncoding(Encoding);
    Splitter.Feed(Text);
    Splitter.Finish();
    ByteList Lines;
    QByteArrayView Line;
    while (Splitter.NextLine(Line))
        Lines << Line.toByteArray();
    return Lines;
}

// A log of mixed line ends, empty lines, NUL bytes and lines of every length, the same for
// every run.
QByteArray MixedLog(int Lines) {
    QByteArray Text;
    quint32 Seed = 12345;
    auto Next = [&Seed](quint32 Range) {
        Seed = Seed * 1103515245u + 12345u;
        return (Seed >> 16) % Range;
    };
    const QByteArray Ends[] = {"\n", "\r\n", "\r", "\n\n", QByteArray("\r\0\n", 3)};
    for (int I = 0; I < Lines; ++I) {
        Text += "line " + QByteArray::number(I) + ' ' + QByteArray(int(Next(300)), 'x');
        if (Next(10) == 0)
            Text += QByteArray(1, '\0');
        Text += Ends[Next(5)];
    }
    return Text;
}

} // namespace

class TstLastLines : public QObject {
    Q_OBJECT
    QTemporaryDir FDir;
    std::atomic<bool> FRunning{true};

    QString Write(const QByteArray& Text) {
        const QString Path = FDir.filePath(QStringLiteral("log"));
        testsupport::WriteFile(Path, Text);
        return Path;
    }

private slots:
    void initTestCase() { platform::SetAnsiCodePage(platform::TCodePage::Utf8); }

    void lastLinesAndTheirNumbers_data() {
        QTest::addColumn<QByteArray>("Text");
        QTest::addColumn<int>("MaxLineLength");
        QTest::addColumn<platform::TEncoding>("Encoding");
        using platform::TEncoding;
        const TEncoding Utf8 = TEncoding::Utf8;
        QTest::newRow("LF") << QByteArray("a\nbb\nccc\nd\n") << 1024 << Utf8;
        QTest::newRow("no last line end") << QByteArray("a\nbb\nccc\nd") << 1024 << Utf8;
        QTest::newRow("CR LF and CR") << QByteArray("a\r\nbb\rccc\r\n\r\nd\r") << 1024 << Utf8;
        QTest::newRow("empty lines only") << QByteArray("\n\n\r\n\r\r") << 1024 << Utf8;
        QTest::newRow("NUL bytes") << QByteArray("\0a\r\0\nb\0\n\0\0\nc\r\0", 15) << 1024 << Utf8;
        // Runs of NUL bytes of every length and place (passed a word at a time).
        QTest::newRow("NUL runs") << ("a\r" + QByteArray(37, '\0') + "\nb" + QByteArray(16, '\0') +
                                      "\n\n" + QByteArray(9, '\0') + "c\r" + QByteArray(100, '\0'))
                                  << 1024 << Utf8;
        QTest::newRow("one line") << QByteArray("only") << 1024 << Utf8;
        QTest::newRow("empty file") << QByteArray() << 1024 << Utf8;
        // Lines longer than the limit count as their pieces, cut between characters.
        QTest::newRow("long lines") << QByteArray("abcdefghij\n日本語のログ\nx\n") << 4 << Utf8;
        const QString Japanese = QStringLiteral("ログ《一》\r\n\n行\r終わり\n");
        QTest::newRow("Shift_JIS, long lines")
            << platform::EncodeText(TEncoding::ShiftJis, Japanese.repeated(3)) << 5
            << TEncoding::ShiftJis;
        // In UTF-16 a byte 0A or 0D inside a character (《 is 0A 30 in UTF-16LE) is no line
        // end; only whole code units are.
        QTest::newRow("UTF-16LE") << platform::EncodeText(TEncoding::Utf16LE, Japanese.repeated(3))
                                  << 1024 << TEncoding::Utf16LE;
        QTest::newRow("UTF-16BE, NUL units, long lines")
            << platform::EncodeText(TEncoding::Utf16BE,
                                    Japanese + QChar(0) + QStringLiteral("x\n") + Japanese)
            << 6 << TEncoding::Utf16BE;
        QTest::newRow("UTF-16LE, runs of NUL units")
            << platform::EncodeText(TEncoding::Utf16LE, QString(13, QChar(0)) + Japanese +
                                                            QString(8, QChar(0)) + Japanese +
                                                            QString(21, QChar(0)))
            << 1024 << TEncoding::Utf16LE;
        // Big enough for several chunks, with the fast count on chunks without CR or NUL.
        QTest::newRow("mixed log") << MixedLog(6000) << 1024 * 1024 << Utf8;
        QByteArray Plain;
        for (int I = 0; I < 20000; ++I)
            Plain += "plain line " + QByteArray::number(I) + '\n';
        QTest::newRow("plain log") << Plain << 1024 * 1024 << Utf8;
        QTest::newRow("mixed log in UTF-16LE")
            << platform::EncodeText(TEncoding::Utf16LE, QString::fromLatin1(MixedLog(3000)))
            << 1024 * 1024 << TEncoding::Utf16LE;
    }
    void lastLinesAndTheirNumbers() {
        QFETCH(QByteArray, Text);
        QFETCH(int, MaxLineLength);
        QFETCH(platform::TEncoding, Encoding);
        platform::TReadStream Stream(Write(Text));
        const ByteList All = Split(Text, MaxLineLength, Encoding);
        const std::int64_t Size = Text.size();
        // The whole text counted.
        QCOMPARE(CountLines(Stream, Size, MaxLineLength, Encoding, FRunning), All.size());
        for (const int Count : {1, 2, 3, 7, 100, 4999, 20000, 1000000}) {
            const TLastLines Last =
                FindLastLines(Stream, Size, Count, true, MaxLineLength, Encoding, FRunning);
            const ByteList Shown = Split(Text.mid(Last.Start), MaxLineLength, Encoding);
            const ByteList Before = Split(Text.left(Last.Start), MaxLineLength, Encoding);
            // Where the line ends are the pieces' (no line longer than the limit), the last
            // lines are exactly Count lines; everything before them is counted.
            if (MaxLineLength > 1000)
                QCOMPARE(Shown.size(), std::min<qsizetype>(Count, All.size()));
            QVERIFY(Shown.size() >= std::min<qsizetype>(Count, All.size()));
            QCOMPARE(Before + Shown, All);
            QCOMPARE(Last.LinesBefore, Before.size());
            const bool Utf16 = Encoding == platform::TEncoding::Utf16LE ||
                               Encoding == platform::TEncoding::Utf16BE;
            QCOMPARE(Last.Start % (Utf16 ? 2 : 1), 0);
        }
    }

    // A hole of a sparse file (a region a writer reserved, or what a copy-and-truncate leaves
    // before a writer that goes on at its old offset) reads as NUL bytes, which are no text: it
    // is passed over without being read, however large. The text is Prefix, a hole of 2 GiB,
    // then Suffix; Start is where the last Count lines begin, counted in that text without the
    // hole.
    void holesAreNotRead_data() {
        QTest::addColumn<QByteArray>("Prefix");
        QTest::addColumn<QByteArray>("Suffix");
        QTest::addColumn<int>("Count");
        QTest::addColumn<int>("Start");
        QTest::addColumn<int>("LinesBefore");
        QTest::newRow("reserved region at the end")
            << QByteArray("a\nb\nc\n") << QByteArray() << 2 << 2 << 1;
        QTest::newRow("region at the end, line unfinished")
            << QByteArray("a\nb") << QByteArray() << 1 << 2 << 1;
        QTest::newRow("hole before the lines")
            << QByteArray() << QByteArray("x\ny\n") << 1 << 2 << 1;
        QTest::newRow("hole between two lines")
            << QByteArray("a\n") << QByteArray("b\n") << 1 << 2 << 1;
        QTest::newRow("hole within a line")
            << QByteArray("a\nb") << QByteArray("c\nd\n") << 2 << 2 << 1;
        QTest::newRow("every line wanted") << QByteArray("a\n") << QByteArray("b\n") << 5 << 0 << 0;
    }
    void holesAreNotRead() {
        QFETCH(QByteArray, Prefix);
        QFETCH(QByteArray, Suffix);
        QFETCH(int, Count);
        QFETCH(int, Start);
        QFETCH(int, LinesBefore);
        constexpr std::int64_t Hole = std::int64_t{2} << 30;
        const QString Path = FDir.filePath(QStringLiteral("sparse"));
        if (!testsupport::WriteSparseFile(Path, Prefix, Hole, Suffix))
            QSKIP("the file system cannot hold a sparse file or does not tell its holes");
        platform::TReadStream Stream(Path);
        const std::int64_t Size = Stream.Size();
        const TLastLines Last =
            FindLastLines(Stream, Size, Count, true, 1024, platform::TEncoding::Utf8, FRunning);
        QCOMPARE(Last.Start, Start > Prefix.size() ? Start + Hole : Start);
        QCOMPARE(Last.LinesBefore, LinesBefore);
        QCOMPARE(CountLines(Stream, Size, 1024, platform::TEncoding::Utf8, FRunning),
                 Split(Prefix + Suffix, 1024, platform::TEncoding::Utf8).size());
        QVERIFY2(Stream.BytesRead() < 1024 * 1024, QByteArray::number(Stream.BytesRead()));
    }

    // Without counting, only the start is found; a stop ends the search early.
    void countingOnlyWhenAsked() {
        platform::TReadStream Stream(Write("a\nb\nc\n"));
        const TLastLines Last =
            FindLastLines(Stream, 6, 1, false, 1024, platform::TEncoding::Utf8, FRunning);
        QCOMPARE(Last.Start, 4);
        QCOMPARE(Last.LinesBefore, 0);
        const std::atomic<bool> Stopped{false};
        QCOMPARE(CountLines(Stream, 6, 1024, platform::TEncoding::Utf8, Stopped), 0);
    }
};

QTEST_GUILESS_MAIN(TstLastLines)
#include "tst_lastlines.moc"
