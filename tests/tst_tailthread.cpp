// SPDX-License-Identifier: GPL-3.0-or-later
// The tail worker against real files written by the test and a real worker thread; hand-offs
// run while the QTRY_* waits spin the event loop.

#include "platform/CodePage.h"
#include "platform/Encoding.h"
#include "platform/PipeStream.h"
#include "platform/Synchronize.h"
#include "platform/ThreadPriority.h"
#include "tail/TailThread.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QtTest>
#include <algorithm>
#include <cerrno>
#include <memory>
#include <optional>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace testsupport;
using ByteList = QList<QByteArray>;

namespace {

constexpr int Bound = 30000; // ms; a safety net for the waits, never reached when all is well

TTailOptions BaseOptions(bool AllOutput, bool OutCounter) {
    TTailOptions Options;
    Options.CheckFileSize = true;
    Options.SleepTime = 20;
    Options.AllOutput = AllOutput;
    Options.OutCounter = OutCounter;
    return Options;
}

void SetFlags(std::array<bool, MaxKeywordFlags>& Flags, const QByteArray& Pattern) {
    for (qsizetype I = 0; I < Pattern.size() && I < MaxKeywordFlags; ++I)
        Flags[static_cast<size_t>(I)] = Pattern.at(I) == '1';
}

// Writes Bytes over the file at Offset, as a writer that keeps its file open does; the file
// grows only where the bytes run past its end.
void OverwriteAt(const QString& Path, qint64 Offset, const QByteArray& Bytes) {
    QFile File(Path);
    QVERIFY(File.open(QIODevice::ReadWrite));
    QVERIFY(File.seek(Offset));
    QCOMPARE(File.write(Bytes), Bytes.size());
}

QByteArray NumberedLines(int First, int Last, const QByteArray& Text, bool Prefixed) {
    QByteArray Result;
    for (int I = First; I <= Last; ++I) {
        if (Prefixed)
            Result += '[' + QByteArray::number(I).rightJustified(5, '0') + "] ";
        Result += Text + QByteArray::number(I) + '\n';
    }
    return Result;
}

// A log as a list of lines (an empty entry is an empty line) joined by line ends that take
// turns (Ends, cycled), and what AllOutput shows of it with a pane of MaxLines lines: the last
// MaxLines lines, numbered as their place in the file, then Next.
struct TLog {
    QStringList Lines;
    QList<QByteArray> Ends{"\n"};

    QByteArray Content(platform::TEncoding Encoding) const {
        QByteArray Bytes;
        if (Encoding == platform::TEncoding::Utf16LE)
            Bytes = "\xFF\xFE";
        else if (Encoding == platform::TEncoding::Utf16BE)
            Bytes = "\xFE\xFF";
        for (qsizetype I = 0; I < Lines.size(); ++I)
            Bytes += platform::EncodeText(
                Encoding, Lines.at(I) + QString::fromLatin1(Ends.at(I % Ends.size())));
        return Bytes;
    }
    ByteList Shown(int MaxLines, bool Prefixed, const QString& Next) const {
        ByteList Result;
        auto Add = [&](qsizetype Number, const QString& Text) {
            Result +=
                ((Prefixed ? QStringLiteral("[%1] ").arg(Number, 5, 10, QChar(u'0')) : QString()) +
                 Text)
                    .toUtf8();
        };
        for (qsizetype I = std::max<qsizetype>(0, Lines.size() - MaxLines); I < Lines.size(); ++I)
            Add(I + 1, Lines.at(I));
        Add(Lines.size() + 1, Next);
        return Result;
    }
};

// Lines "line 1" … "line Count", every seventh with the keyword "key"; Text goes before the
// number.
QStringList KeyLines(int Count, const QString& Text = QStringLiteral("line ")) {
    QStringList Lines;
    for (int I = 1; I <= Count; ++I)
        Lines += Text + QString::number(I) + (I % 7 == 0 ? QStringLiteral(" key") : QString());
    return Lines;
}

// The lower pane's copies of the lines with "key", as TRecordingSink::SubLineTexts gives them.
ByteList KeywordCopies(const ByteList& Lines) {
    ByteList Copies;
    for (const QByteArray& Line : Lines)
        if (const qsizetype At = QString::fromUtf8(Line).indexOf(QStringLiteral("key")); At >= 0)
            Copies += Line + '|' + QByteArray::number(At) + "|3";
    return Copies;
}

// A stream and its writer: standard input fed through a pipe, or a FIFO at Fifo. The stream
// is opened before the FIFO's writer, which needs a reader to open.
class TStreamAndWriter {
public:
    TStreamAndWriter(bool StandardInput, const QString& Fifo) {
        QFile::remove(Fifo);
        if (::mkfifo(QFile::encodeName(Fifo).constData(), 0600) != 0)
            return;
        if (StandardInput)
            FInput.emplace();
        FStream =
            std::make_shared<platform::TPipeStream>(StandardInput ? QStringLiteral("-") : Fifo);
        if (!StandardInput)
            FFifoWriter.emplace(Fifo);
    }
    bool Ready() { return FStream && Writer().Ready(); }
    const std::shared_ptr<platform::TPipeStream>& Stream() const { return FStream; }
    TPipeWriter& Writer() { return FInput ? static_cast<TPipeWriter&>(*FInput) : *FFifoWriter; }

private:
    std::optional<TStandardInputPipe> FInput;
    std::shared_ptr<platform::TPipeStream> FStream;
    std::optional<TFifoWriter> FFifoWriter;
};

} // namespace

class TestTailThread : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    QString FPath;

    std::unique_ptr<TTailThread> Start(const TTailOptions& Options, TRecordingSink& Sink,
                                       std::int64_t ChunkSize = TTailThread::DefaultChunkSize) {
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(Options);
        Worker->SetChunkSize(ChunkSize);
        Worker->start();
        return Worker;
    }

private slots:
    void initTestCase() {
        // The time stamps must be local time; a zone away from UTC tells the two apart.
        UseZoneWithOffset();
        QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 9 * 3600);
    }
    void init() {
        platform::SetAnsiCodePage(platform::TCodePage::Utf8);
        FPath = FDir.filePath(QStringLiteral("%1.log").arg(QTest::currentTestFunction()));
        QFile::remove(FPath);
        WriteFile(FPath, QByteArray());
    }

    // Each piece is appended once the worker has handed over everything before it, so every
    // piece is a read of its own.
    void lines_data() {
        QTest::addColumn<bool>("AllOutput");
        QTest::addColumn<bool>("OutCounter");
        QTest::addColumn<QByteArray>("Initial");
        QTest::addColumn<ByteList>("Pieces");
        QTest::addColumn<ByteList>("Expected");
        QTest::addColumn<bool>("HideEmpty");

        const QByteArray Ten = NumberedLines(1, 10, "old ", false);
        QTest::newRow("existing content skipped, new lines from 1")
            << false << true << Ten << ByteList{"n1\nn2\n"} << ByteList{"[00001] n1", "[00002] n2"}
            << false;
        ByteList All = NumberedLines(1, 10, "old ", true).split('\n');
        All.removeLast();
        All << "[00011] new";
        QTest::newRow("whole file shown, numbering goes on")
            << true << true << Ten << ByteList{"new\n"} << All << false;
        QTest::newRow("no number")
            << true << false << QByteArray("a\nb\n") << ByteList{} << ByteList{"a", "b"} << false;
        QTest::newRow("half line, then its rest")
            << false << true << QByteArray() << ByteList{"hal", "f\n"}
            << ByteList{"[00001] hal", "[00002] f"} << false;
        QTest::newRow("empty lines shown with their numbers")
            << false << true << QByteArray() << ByteList{"a\n\nb\r\n\r\n\r\nc\n"}
            << ByteList{"[00001] a", "[00002] ", "[00003] b", "[00004] ", "[00005] ", "[00006] c"}
            << false;
        QTest::newRow("empty lines shown from the whole file")
            << true << false << QByteArray("\nx\n\n") << ByteList{} << ByteList{"", "x", ""}
            << false;
        QTest::newRow("empty line hidden on request uses up its number")
            << false << true << QByteArray() << ByteList{"a\n\nb\n"}
            << ByteList{"[00001] a", "[00003] b"} << true;
        QTest::newRow("CR LF, CR and LF end lines")
            << false << true << QByteArray() << ByteList{"a\r\nb\rc\nd"}
            << ByteList{"[00001] a", "[00002] b", "[00003] c", "[00004] d"} << false;
        // A writer that writes the CR and the LF of a line end apart: one line end, as when
        // both are read at once; an empty line after it stays one.
        QTest::newRow("CR LF cut between two reads")
            << false << true << QByteArray() << ByteList{"a\r", "\nb\r", "\n\r\nc\n"}
            << ByteList{"[00001] a", "[00002] b", "[00003] ", "[00004] c"} << false;
        QTest::newRow("NUL bytes dropped, no line lost")
            << false << true << QByteArray() << ByteList{QByteArray("a\0b\nc\0\n\0d\n", 10)}
            << ByteList{"[00001] ab", "[00002] c", "[00003] d"} << false;
        QTest::newRow("markup kept as it is")
            << false << false << QByteArray() << ByteList{"<b>x</b>{\\rtf1 y}\n"}
            << ByteList{"<b>x</b>{\\rtf1 y}"} << false;
    }
    void lines() {
        QFETCH(bool, AllOutput);
        QFETCH(bool, OutCounter);
        QFETCH(QByteArray, Initial);
        QFETCH(ByteList, Pieces);
        QFETCH(ByteList, Expected);
        QFETCH(bool, HideEmpty);

        WriteFile(FPath, Initial);
        TRecordingSink Sink;
        TTailOptions Options = BaseOptions(AllOutput, OutCounter);
        Options.HideEmptyLines = HideEmpty;
        auto Worker = Start(Options, Sink);
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1, Bound);
        std::int64_t Size = Initial.size();
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Size, Bound);
        for (const QByteArray& Piece : Pieces) {
            AppendToFile(FPath, Piece);
            Size += Piece.size();
            QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Size, Bound);
        }
        QCOMPARE(Sink.MainLines, Expected);
        QVERIFY(Sink.Ended.isEmpty());
    }

    // AllOutput on a file with more lines than a pane holds: only the last MaxLines lines are
    // handed over, numbered as their place in the file, and later lines go on from there.
    void allOutputShowsTheEnd_data() {
        QTest::addColumn<QByteArray>("Content");
        QTest::addColumn<int>("MaxLines");
        QTest::addColumn<bool>("OutCounter");
        QTest::addColumn<ByteList>("Expected");

        const QByteArray Ten = NumberedLines(1, 10, "line ", false);
        QTest::newRow("last 3 of 10")
            << Ten << 3 << true
            << ByteList{"[00008] line 8", "[00009] line 9", "[00010] line 10", "[00011] new"};
        QTest::newRow("no numbers") << Ten << 2 << false << ByteList{"line 9", "line 10", "new"};
        QTest::newRow("exactly the limit: the whole file")
            << QByteArray("a\nb\n") << 2 << true
            << ByteList{"[00001] a", "[00002] b", "[00003] new"};
        // An empty line counts as a line of the file, and is shown.
        QTest::newRow("CR LF, CR and an empty line")
            << QByteArray("a\r\nb\rc\n\nd\r\ne\n") << 3 << true
            << ByteList{"[00004] ", "[00005] d", "[00006] e", "[00007] new"};
        QTest::newRow("NUL between CR and LF") << QByteArray("a\r\0\nb\n\0c\n", 9) << 1 << true
                                               << ByteList{"[00003] c", "[00004] new"};
    }
    void allOutputShowsTheEnd() {
        QFETCH(QByteArray, Content);
        QFETCH(int, MaxLines);
        QFETCH(bool, OutCounter);
        QFETCH(ByteList, Expected);
        WriteFile(FPath, Content);
        TRecordingSink Sink;
        TTailOptions Options = BaseOptions(true, OutCounter);
        Options.MaxLines = MaxLines;
        auto Worker = Start(Options, Sink);
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1, Bound);
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadEnd(), Content.size(), Bound);
        AppendToFile(FPath, "new\n");
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Content.size() + 4, Bound);
        QCOMPARE(Sink.MainLines, Expected);
    }

    // AllOutput on a file with more lines than the split shows its last lines first and then
    // fills in the lines above them (Before batches); the lines, their numbers, the keyword
    // copies and their order end up as a fill from the top gives them, and following goes on.
    void allOutputNewestFirst_data() {
        QTest::addColumn<QByteArray>("Content");
        QTest::addColumn<int>("MaxLines");
        QTest::addColumn<int>("Split");
        QTest::addColumn<bool>("OutCounter");
        QTest::addColumn<QByteArray>("Next");
        QTest::addColumn<ByteList>("Expected");
        QTest::addColumn<bool>("Splits");
        using platform::TEncoding;
        const QString Next = QStringLiteral("new key");
        const QByteArray NextLine = "new key\n";

        const TLog Sixty{KeyLines(60)};
        QTest::newRow("numbered") << Sixty.Content(TEncoding::Utf8) << 40 << 10 << true << NextLine
                                  << Sixty.Shown(40, true, Next) << true;
        QTest::newRow("not numbered") << Sixty.Content(TEncoding::Utf8) << 40 << 10 << false
                                      << NextLine << Sixty.Shown(40, false, Next) << true;
        QTest::newRow("whole file within the limit")
            << Sixty.Content(TEncoding::Utf8) << 100 << 10 << true << NextLine
            << Sixty.Shown(100, true, Next) << true;
        QTest::newRow("fewer lines than the split")
            << Sixty.Content(TEncoding::Utf8) << 100 << 60 << true << NextLine
            << Sixty.Shown(100, true, Next) << false;
        // Empty lines count; CR LF, CR and LF each end a line, on either side of the split.
        TLog Mixed{KeyLines(45), {"\r\n", "\n", "\r"}};
        for (int I = 40; I > 0; I -= 5)
            Mixed.Lines.insert(I, QString());
        QTest::newRow("CR LF, CR, LF and empty lines")
            << Mixed.Content(TEncoding::Utf8) << 30 << 7 << true << NextLine
            << Mixed.Shown(30, true, Next) << true;
        // UTF-16: the region from the file's start (its byte-order mark) and from its middle.
        const TLog Japanese{KeyLines(40, QStringLiteral("行 "))};
        QTest::newRow("UTF-16LE from the mark")
            << Japanese.Content(TEncoding::Utf16LE) << 100 << 9 << true
            << platform::EncodeText(TEncoding::Utf16LE, Next + u'\n')
            << Japanese.Shown(100, true, Next) << true;
        QTest::newRow("UTF-16BE from the middle")
            << Japanese.Content(TEncoding::Utf16BE) << 25 << 9 << true
            << platform::EncodeText(TEncoding::Utf16BE, Next + u'\n')
            << Japanese.Shown(25, true, Next) << true;
    }
    void allOutputNewestFirst() {
        QFETCH(QByteArray, Content);
        QFETCH(int, MaxLines);
        QFETCH(int, Split);
        QFETCH(bool, OutCounter);
        QFETCH(QByteArray, Next);
        QFETCH(ByteList, Expected);
        QFETCH(bool, Splits);
        WriteFile(FPath, Content);
        TRecordingSink Sink;
        TTailOptions Options = BaseOptions(true, OutCounter);
        Options.MaxLines = MaxLines;
        Options.UseKeyword = true;
        Options.Keywords = "key";
        Options.KeywordFlags[0] = true;
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(Options);
        Worker->SetFillSplit(Split);
        // Several batches in each part, and chunks that cut lines and UTF-16 units.
        Worker->SetBatchLimits(4, 1 << 20);
        Worker->SetFillBatchLimits(3, 1 << 20);
        Worker->SetChunkSize(7);
        Worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1 && !Worker->Filling(), Bound);
        AppendToFile(FPath, Next);
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Content.size() + Next.size(), Bound);
        QCOMPARE(Sink.MainLines, Expected);
        QCOMPARE(Sink.SubLineTexts(), KeywordCopies(Expected));
        // The newest lines went over first, then every batch filled in above, then the line
        // that followed.
        const qsizetype FirstBefore = Sink.BatchBefore.indexOf(true);
        QCOMPARE(FirstBefore >= 0, Splits);
        if (Splits) {
            QVERIFY(FirstBefore > 0);
            QCOMPARE(Sink.BatchBefore.lastIndexOf(false), Sink.BatchBefore.size() - 1);
            QCOMPARE(Sink.BatchBefore.indexOf(false, FirstBefore), Sink.BatchBefore.size() - 1);
        }
        QVERIFY(Sink.Ended.isEmpty());
    }

    // A stop while the lines above are filled in finishes the batch under way and drops the
    // rest, as during any backlog.
    void stopWhileFillingAbove() {
        WriteFile(FPath, NumberedLines(1, 100, "line ", false));
        TRecordingSink Sink;
        TTailOptions Options = BaseOptions(true, true);
        Options.MaxLines = 80;
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(Options);
        Worker->SetFillSplit(10);
        Worker->SetFillBatchLimits(5, 1 << 20);
        Sink.OnMainLine = [&](const QByteArray&) {
            if (Sink.BatchBefore.last())
                Worker->Stop();
        };
        Worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(Worker->isFinished(), Bound);
        const QByteArray Expected =
            NumberedLines(21, 25, "line ", true) + NumberedLines(91, 100, "line ", true);
        QCOMPARE(Sink.MainLines, Expected.chopped(1).split('\n'));
        QCOMPARE(Sink.BatchBefore, (QList<bool>{false, true}));
        QCoreApplication::processEvents();
        QVERIFY(Sink.Ended.isEmpty());
    }

    // The lines filled in above carry the time the fill began: the time stamps never go back
    // from the top of the pane to its bottom, though those lines are handed over last.
    void fillStampsNeverGoBack() {
        WriteFile(FPath, NumberedLines(1, 20, "line ", false));
        TRecordingSink Sink;
        TTailOptions Options = BaseOptions(true, false);
        Options.OutDateTime = true;
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(Options);
        Worker->SetFillSplit(5);
        Sink.OnMainLine = [](const QByteArray&) {
            // The clock moves on before the lines above are formatted.
            const qint64 Shown = QDateTime::currentMSecsSinceEpoch();
            while (QDateTime::currentMSecsSinceEpoch() < Shown + 2) {
            }
        };
        Worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1 && !Worker->Filling(), Bound);
        QCOMPARE(Sink.MainLines.size(), 20);
        QVERIFY(Sink.MainLines.first().endsWith(" line 1"));
        ByteList Stamps;
        for (const QByteArray& Line : Sink.MainLines)
            Stamps += Line.left(23);
        QVERIFY2(std::is_sorted(Stamps.begin(), Stamps.end()), Stamps.join(", ").constData());
    }

    // Reading in small chunks gives exactly the lines of a single read, whatever the size.
    void chunkBoundaries_data() {
        QTest::addColumn<qint64>("ChunkSize");
        for (const qint64 Size : {1, 2, 3, 7, 64 * 1024})
            QTest::newRow(QByteArray::number(Size).constData()) << Size;
    }
    void chunkBoundaries() {
        QFETCH(qint64, ChunkSize);
        const QByteArray Long(300, 'x');
        const QByteArray Content =
            "first\r\nsecond\rthird\n\nfourth\r\n" + QByteArray("日本語の行\n") + Long + "\r\nlast";
        WriteFile(FPath, Content);
        TRecordingSink Sink;
        auto Worker = Start(BaseOptions(true, true), Sink, ChunkSize);
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Content.size(), Bound);
        const ByteList Expected{"[00001] first",   "[00002] second", "[00003] third",
                                "[00004] ",        "[00005] fourth", "[00006] 日本語の行",
                                "[00007] " + Long, "[00008] last"};
        QCOMPARE(Sink.MainLines, Expected);
    }

    // A line longer than the limit comes in pieces of at most that many bytes, never cut
    // inside a character of the file's encoding, each numbered as a line; shorter lines stay
    // whole. The sink records the lines in UTF-8.
    void longLines_data() {
        QTest::addColumn<qint64>("ChunkSize");
        QTest::addColumn<QByteArray>("Content");
        QTest::addColumn<ByteList>("Expected");
        QTest::addColumn<bool>("Cp932");

        QTest::newRow("line at the limit stays whole")
            << qint64(64) << QByteArray("abcd\r\nef\n") << ByteList{"[00001] abcd", "[00002] ef"}
            << false;
        QTest::newRow("longer line in pieces")
            << qint64(64) << QByteArray("abcdefghij\nk")
            << ByteList{"[00001] abcd", "[00002] efgh", "[00003] ij", "[00004] k"} << false;
        QTest::newRow("pieces across chunks")
            << qint64(3) << QByteArray("abcdefghij\nk")
            << ByteList{"[00001] abcd", "[00002] efgh", "[00003] ij", "[00004] k"} << false;
        QTest::newRow("characters kept whole")
            << qint64(2) << QByteArray("ab日本\n")
            << ByteList{"[00001] ab", "[00002] 日", "[00003] 本"} << false;
        // 本 in Shift-JIS ends in the byte of "{".
        QTest::newRow("double-byte characters kept whole")
            << qint64(64) << QByteArray("a\x93\xFA\x96\x7B\n")
            << ByteList{"[00001] a日", "[00002] 本"} << true;
        QTest::newRow("UTF-16 characters kept whole, surrogate pairs too")
            << qint64(3)
            << QByteArray("\xFF\xFE"
                          "a\0\x3D\xD8\x00\xDE"
                          "b\0\xE5\x65\n\0",
                          14)
            << ByteList{"[00001] a", "[00002] 😀", "[00003] b日"} << false;
    }
    void longLines() {
        QFETCH(qint64, ChunkSize);
        QFETCH(QByteArray, Content);
        QFETCH(ByteList, Expected);
        QFETCH(bool, Cp932);
        if (Cp932)
            platform::SetAnsiCodePage(platform::TCodePage::Cp932);
        WriteFile(FPath, Content);
        TRecordingSink Sink;
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(BaseOptions(true, true));
        Worker->SetChunkSize(ChunkSize);
        Worker->SetMaxLineLength(4);
        Worker->start();
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Content.size(), Bound);
        QCOMPARE(Sink.MainLines, Expected);
    }

    void keywordsAndFilter_data() {
        QTest::addColumn<bool>("Cp932");
        QTest::addColumn<bool>("UseKeyword");
        QTest::addColumn<QByteArray>("Keywords");
        QTest::addColumn<QByteArray>("KeywordFlags");
        QTest::addColumn<bool>("UseFilter");
        QTest::addColumn<QByteArray>("Filter");
        QTest::addColumn<QByteArray>("FilterFlags");
        QTest::addColumn<bool>("OutCounter");
        QTest::addColumn<QByteArray>("Content");
        QTest::addColumn<ByteList>("Main");
        QTest::addColumn<ByteList>("Sub");

        QTest::newRow("filtered keyword line shown nowhere, number used up")
            << false << true << QByteArray("ERROR") << QByteArray("1") << true
            << QByteArray("noise") << QByteArray("1") << true
            << QByteArray("ERROR noise\nERROR here\nplain\n")
            << ByteList{"[00002] ERROR here", "[00003] plain"}
            << ByteList{"[00002] ERROR here|8|5"};
        // Keywords and filters look at the line's own text, never at its prefix: an empty line
        // matches neither and is shown.
        QTest::newRow("empty line matches no keyword or filter")
            << false << true << QByteArray("0") << QByteArray("1") << true << QByteArray("]")
            << QByteArray("1") << true << QByteArray("a\n\nb0\n")
            << ByteList{"[00001] a", "[00002] ", "[00003] b0"} << ByteList{"[00003] b0|9|1"};
        // Every keyword is marked (the sink records the leftmost mark).
        QTest::newRow("every keyword marked")
            << false << true << QByteArray("alpha,beta") << QByteArray("11") << false
            << QByteArray() << QByteArray() << false << QByteArray("beta then alpha\n")
            << ByteList{"beta then alpha"} << ByteList{"beta then alpha|0|4"};
        QTest::newRow("two occurrences, copied once")
            << false << true << QByteArray("ab") << QByteArray("1") << false << QByteArray()
            << QByteArray() << false << QByteArray("xxabab\n") << ByteList{"xxabab"}
            << ByteList{"xxabab|2|2"};
        QTest::newRow("letter case must match")
            << false << true << QByteArray("Error") << QByteArray("1") << false << QByteArray()
            << QByteArray() << false << QByteArray("error\n") << ByteList{"error"} << ByteList{};
        QTest::newRow("filter letter case must match")
            << false << false << QByteArray() << QByteArray() << true << QByteArray("Noise")
            << QByteArray("1") << false << QByteArray("noise\nNoise here\nNOISE\n")
            << ByteList{"noise", "NOISE"} << ByteList{};
        QTest::newRow("unchecked and empty entries unused")
            << false << true << QByteArray("\"\",skip,hit") << QByteArray("101") << false
            << QByteArray() << QByteArray() << false << QByteArray("skip\nskip hit\n")
            << ByteList{"skip", "skip hit"} << ByteList{"skip hit|5|3"};
        QTest::newRow("empty keyword list copies nothing")
            << false << true << QByteArray() << QByteArray("1") << false << QByteArray()
            << QByteArray() << false << QByteArray("line\n") << ByteList{"line"} << ByteList{};
        QTest::newRow("highlighting off")
            << false << false << QByteArray("line") << QByteArray("1") << false << QByteArray()
            << QByteArray() << false << QByteArray("line\n") << ByteList{"line"} << ByteList{};
        QTest::newRow("empty filter list passes all")
            << false << false << QByteArray() << QByteArray() << true << QByteArray()
            << QByteArray("1") << false << QByteArray("a\nb\n") << ByteList{"a", "b"} << ByteList{};
        QTest::newRow("filter off shows filtered words")
            << false << false << QByteArray() << QByteArray() << false << QByteArray("a")
            << QByteArray("1") << false << QByteArray("a\nb\n") << ByteList{"a", "b"} << ByteList{};
        QTest::newRow("span counts the number prefix")
            << false << true << QByteArray("KEY") << QByteArray("1") << false << QByteArray()
            << QByteArray() << true << QByteArray("abcdKEY\n") << ByteList{"[00001] abcdKEY"}
            << ByteList{"[00001] abcdKEY|12|3"};
        // "アィ" in CP932 is 83 41 83 42: the bytes 41 83 straddle the two characters.
        QTest::newRow("CP932 bytes across two characters do not match")
            << true << true << QByteArray("\x41\x83") << QByteArray("1") << false << QByteArray()
            << QByteArray() << false << QByteArray("\x83\x41\x83\x42\n") << ByteList{"アィ"}
            << ByteList{};
        QTest::newRow("CP932 trailing byte is not a match start")
            << true << true << QByteArray("A") << QByteArray("1") << false << QByteArray()
            << QByteArray() << false << QByteArray("\x83\x41 A\n") << ByteList{"ア A"}
            << ByteList{"ア A|2|1"};
        QTest::newRow("CP932 filter on a double-byte word")
            << true << false << QByteArray() << QByteArray() << true << QByteArray("\x83\x42")
            << QByteArray("1") << false << QByteArray("\x83\x41\x83\x42\nok\n") << ByteList{"ok"}
            << ByteList{};
    }
    void keywordsAndFilter() {
        QFETCH(bool, Cp932);
        QFETCH(bool, UseKeyword);
        QFETCH(QByteArray, Keywords);
        QFETCH(QByteArray, KeywordFlags);
        QFETCH(bool, UseFilter);
        QFETCH(QByteArray, Filter);
        QFETCH(QByteArray, FilterFlags);
        QFETCH(bool, OutCounter);
        QFETCH(QByteArray, Content);
        QFETCH(ByteList, Main);
        QFETCH(ByteList, Sub);

        if (Cp932)
            platform::SetAnsiCodePage(platform::TCodePage::Cp932);
        TTailOptions Options = BaseOptions(true, OutCounter);
        Options.UseKeyword = UseKeyword;
        Options.Keywords = Keywords;
        SetFlags(Options.KeywordFlags, KeywordFlags);
        Options.UseFilter = UseFilter;
        Options.Filter = Filter;
        SetFlags(Options.FilterFlags, FilterFlags);
        Options.KeywordColor = clRed;
        Options.KeywordStyle = fsBold | fsUnderline;
        WriteFile(FPath, Content);
        TRecordingSink Sink;
        auto Worker = Start(Options, Sink);
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Content.size(), Bound);
        QCOMPARE(Sink.MainLines, Main);
        QCOMPARE(Sink.SubLineTexts(), Sub);
        for (const auto& Line : Sink.SubLines) {
            QCOMPARE(Line.Color, clRed);
            QCOMPARE(Line.Style, TFontStyles(fsBold | fsUnderline));
        }
    }

    // Rules set while a line is handed over (a session applying new options) take effect from
    // the next line the worker formats; nothing waits on the hand-off, and no line is lost.
    void rulesChangedDuringHandOff() {
        TTailOptions Options = BaseOptions(true, false);
        Options.UseKeyword = true;
        Options.Keywords = "hit";
        Options.KeywordFlags[0] = true;
        WriteFile(FPath, "hit\n");
        TRecordingSink Sink;
        auto Worker = Start(Options, Sink);
        Options.Keywords = "more";
        Sink.OnSubLine = [&] {
            Worker->SetRules(std::make_shared<const TLineRules>(LineRulesFrom(Options)));
        };
        QTRY_COMPARE_WITH_TIMEOUT(Sink.SubLines.size(), 1, Bound);
        AppendToFile(FPath, "hit more\n");
        QTRY_COMPARE_WITH_TIMEOUT(Sink.SubLineTexts(), (ByteList{"hit|0|3", "hit more|4|4"}),
                                  Bound);
        QCOMPARE(Sink.MainLines, (ByteList{"hit", "hit more"}));
    }

    void numberThenDateTime() {
        TTailOptions Options = BaseOptions(true, true);
        Options.OutDateTime = true;
        WriteFile(FPath, "text\n");
        TRecordingSink Sink;
        auto Worker = Start(Options, Sink);
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), 1, Bound);
        const QRegularExpression Form(
            QStringLiteral(R"(^\[00001\] (\d{4}/\d\d/\d\d \d\d:\d\d:\d\d\.\d{3}) > text$)"));
        const auto Match = Form.match(QString::fromUtf8(Sink.MainLines.first()));
        QVERIFY2(Match.hasMatch(), Sink.MainLines.first().constData());
        const QDateTime Stamp =
            QDateTime::fromString(Match.captured(1), QStringLiteral("yyyy/MM/dd hh:mm:ss.zzz"));
        QVERIFY(Stamp.isValid());
        // Local time, not UTC: the stamp lies close to the local clock.
        QVERIFY(qAbs(Stamp.secsTo(QDateTime::currentDateTime())) < 600);
    }

    // What the worker ends up with for poll interval and detection, after a line has been
    // found with those settings.
    void detectionSettings_data() {
        QTest::addColumn<int>("SleepTime");
        QTest::addColumn<bool>("CheckTimeStamp");
        QTest::addColumn<bool>("CheckFileSize");
        QTest::addColumn<int>("ExpectedSleep");
        QTest::addColumn<bool>("ExpectedSize");

        QTest::newRow("negative interval polls every second")
            << -5 << false << true << 1000 << true;
        QTest::newRow("zero interval polls every second") << 0 << false << true << 1000 << true;
        QTest::newRow("no detection chosen uses size") << 30 << false << false << 30 << true;
        QTest::newRow("time stamp alone") << 30 << true << false << 30 << false;
    }
    void detectionSettings() {
        QFETCH(int, SleepTime);
        QFETCH(bool, CheckTimeStamp);
        QFETCH(bool, CheckFileSize);
        QFETCH(int, ExpectedSleep);
        QFETCH(bool, ExpectedSize);

        TTailOptions Options = BaseOptions(false, false);
        Options.SleepTime = SleepTime;
        Options.CheckTimeStamp = CheckTimeStamp;
        Options.CheckFileSize = CheckFileSize;
        TRecordingSink Sink;
        auto Worker = Start(Options, Sink);
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1, Bound);
        AppendToFile(FPath, "x\n");
        // Move the write time well past the 2-second step of the first poll's time stamp.
        QFile File(FPath);
        QVERIFY(File.open(QIODevice::ReadWrite));
        QVERIFY(File.setFileTime(QDateTime::currentDateTime().addSecs(10),
                                 QFileDevice::FileModificationTime));
        File.close();
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines, ByteList{"x"}, Bound);
        Worker->Stop();
        QVERIFY(Worker->wait(Bound));
        QCOMPARE(Worker->SleepTime(), ExpectedSleep);
        QCOMPARE(Worker->CheckFileSize(), ExpectedSize);
        QCOMPARE(Worker->CheckTimeStamp(), CheckTimeStamp);
    }

    // Options applied while the worker waits for its file are the ones it follows the file
    // with once it appears: the interval and the change tests.
    void optionsAppliedWhileWaiting() {
        QFile::remove(FPath);
        TRecordingSink Sink;
        TTailThread Worker(FPath, &Sink, TTailThread::TOpen::WhenItAppears);
        Worker.SetOptions(BaseOptions(false, false));
        Worker.start();
        QTRY_VERIFY_WITH_TIMEOUT(Worker.PollCount() >= 1, Bound);
        TTailOptions Options = BaseOptions(false, false);
        Options.SleepTime = 40;
        Options.CheckFileSize = false;
        Options.CheckTimeStamp = true;
        Worker.ApplyOptions(Options);
        WriteFile(FPath, "x\n");
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines, ByteList{"x"}, Bound);
        Worker.Stop();
        QVERIFY(Worker.wait(Bound));
        QCOMPARE(Worker.SleepTime(), 40);
        QVERIFY(!Worker.CheckFileSize());
        QVERIFY(Worker.CheckTimeStamp());
    }

    // With only the time test on, a second write within the same two seconds (the step of a
    // packed date and time) is found: the whole last-write time is compared.
    void writesWithinOneTimeStep() {
        TTailOptions Options = BaseOptions(false, false);
        Options.CheckFileSize = false;
        Options.CheckTimeStamp = true;
        TRecordingSink Sink;
        auto Worker = Start(Options, Sink);
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1, Bound);
        // Both writes are stamped within one even second, a minute ahead, so that no stamp the
        // system gives the file meanwhile falls in the same step.
        const QDateTime Step = QDateTime::fromSecsSinceEpoch(
            (QDateTime::currentSecsSinceEpoch() + 60) / 2 * 2, QTimeZone::utc());
        auto Write = [this](const QByteArray& Bytes, const QDateTime& When) {
            AppendToFile(FPath, Bytes);
            QFile File(FPath);
            QVERIFY(File.open(QIODevice::ReadWrite));
            QVERIFY(File.setFileTime(When, QFileDevice::FileModificationTime));
        };
        Write("one\n", Step.addMSecs(100));
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines, ByteList{"one"}, Bound);
        // The worker has seen the first write's stamp.
        const int Polls = Worker->PollCount();
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= Polls + 2, Bound);
        Write("two\n", Step.addMSecs(1400));
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines, (ByteList{"one", "two"}), Bound);
    }

    // A file whose first line is rewritten in place, to the same size, with a new time stamp:
    // the time test finds it; with the time test off, a new time stamp alone is no change, and
    // the rewrite shows only once the file grows.
    void sameSizeRewrite_data() {
        QTest::addColumn<bool>("CheckTimeStamp");
        QTest::newRow("time test on") << true;
        QTest::newRow("time test off") << false;
    }
    void sameSizeRewrite() {
        QFETCH(bool, CheckTimeStamp);
        WriteFile(FPath, "aaaa\nxxxx\n");
        TTailOptions Options = BaseOptions(false, false);
        Options.CheckTimeStamp = CheckTimeStamp;
        TRecordingSink Sink;
        auto Worker = Start(Options, Sink);
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 3, Bound);
        OverwriteAt(FPath, 0, "bbbb");
        QFile File(FPath);
        QVERIFY(File.open(QIODevice::ReadWrite));
        QVERIFY(File.setFileTime(QDateTime::currentDateTime().addSecs(10),
                                 QFileDevice::FileModificationTime));
        File.close();
        if (CheckTimeStamp) {
            QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines, (ByteList{"bbbb", "xxxx"}), Bound);
        } else {
            const int Polls = Worker->PollCount();
            QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= Polls + 3, Bound);
            QCOMPARE(Sink.MainLines, ByteList{});
        }
        AppendToFile(FPath, "c\n");
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), 12, Bound);
        QCOMPARE(Sink.MainLines, (ByteList{"bbbb", "xxxx", "c"}));
    }

    // A file that became shorter than what was read is read again from its beginning.
    void truncation_data() {
        QTest::addColumn<QByteArray>("Rewrite");
        QTest::addColumn<QByteArray>("Append");
        QTest::addColumn<ByteList>("Expected");

        QTest::newRow("rewritten shorter")
            << QByteArray("x\n") << QByteArray() << ByteList{"[00003] x"};
        QTest::newRow("emptied, then written")
            << QByteArray() << QByteArray("new\n") << ByteList{"[00003] new"};
        QTest::newRow("rewritten longer between two polls")
            << QByteArray("a longer line\n") << QByteArray() << ByteList{"[00003] a longer line"};
    }
    void truncation() {
        QFETCH(QByteArray, Rewrite);
        QFETCH(QByteArray, Append);
        QFETCH(ByteList, Expected);

        WriteFile(FPath, "one\ntwo\n");
        TRecordingSink Sink;
        auto Worker = Start(BaseOptions(true, true), Sink);
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), 2, Bound);
        WriteFile(FPath, Rewrite);
        if (!Append.isEmpty())
            AppendToFile(FPath, Append);
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), 3, Bound);
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Rewrite.size() + Append.size(), Bound);
        QCOMPARE(Sink.MainLines.mid(2), Expected);
    }

    // A writer that keeps a closing mark at the end overwrites it with each record: only the
    // end changed, so the read position stays and every record is shown once, never the whole
    // file again.
    void closingMarkWriter_data() {
        QTest::addColumn<QByteArray>("Head");
        QTest::addColumn<QByteArray>("Close");
        QTest::addColumn<QByteArray>("Record"); // %1: the record's name
        QTest::newRow("XML log") << QByteArray("<?xml version=\"1.0\"?>\n<log>\n")
                                 << QByteArray("</log>\n")
                                 << QByteArray("<entry level=\"info\">%1</entry>\n");
        QTest::newRow("JSON array")
            << QByteArray("[\n") << QByteArray("]\n") << QByteArray("{\"msg\": \"%1\"},\n");
        QTest::newRow("JSON array on one line")
            << QByteArray("[") << QByteArray("]") << QByteArray("{\"msg\": \"%1\"},");
    }
    void closingMarkWriter() {
        QFETCH(QByteArray, Head);
        QFETCH(QByteArray, Close);
        QFETCH(QByteArray, Record);
        WriteFile(FPath, Head + Close);
        TRecordingSink Sink;
        auto Worker = Start(BaseOptions(false, false), Sink);
        qint64 Size = Head.size() + Close.size();
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Size, Bound);
        const int Records = 20;
        for (int I = 1; I <= Records; ++I) {
            const QByteArray Text =
                QByteArray(Record).replace("%1", "record " + QByteArray::number(I + 100));
            OverwriteAt(FPath, Size - Close.size(), Text + Close);
            Size += Text.size();
            QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Size, Bound);
        }
        for (int I = 1; I <= Records; ++I) {
            const QByteArray Name = "record " + QByteArray::number(I + 100);
            const auto Shown = std::count_if(Sink.MainLines.begin(), Sink.MainLines.end(),
                                             [&](const QByteArray& L) { return L.contains(Name); });
            QVERIFY2(Shown == 1, Name + " shown " + QByteArray::number(Shown) + " times");
            // The record is shown whole, not without the bytes that overwrote the mark.
            const QByteArray Whole = QByteArray(Record).replace("%1", Name).trimmed();
            QVERIFY2(std::any_of(Sink.MainLines.begin(), Sink.MainLines.end(),
                                 [&](const QByteArray& L) { return L.contains(Whole); }),
                     Whole + " not shown whole");
        }
        QVERIFY(std::none_of(Sink.MainLines.begin(), Sink.MainLines.end(),
                             [&](const QByteArray& L) { return Head.contains(L); }));
    }

    // Copy and truncate (as log rotation without moving does), and the writer goes on past
    // the old size before the worker polls again: the first bytes are no longer those that
    // were read, so the file is read again from its start.
    void copyTruncateThenWritePastOldSize_data() {
        QTest::addColumn<QByteArray>("Initial");
        QTest::addColumn<ByteList>("Expected");
        QTest::newRow("two lines")
            << QByteArray("one\ntwo\n")
            << ByteList{"[00001] one", "[00002] two", "[00003] fresh start of the new log",
                        "[00004] second"};
        QTest::newRow("one line") << QByteArray("only line\n")
                                  << ByteList{"[00001] only line",
                                              "[00002] fresh start of the new log",
                                              "[00003] second"};
    }
    void copyTruncateThenWritePastOldSize() {
        QFETCH(QByteArray, Initial);
        QFETCH(ByteList, Expected);
        WriteFile(FPath, Initial);
        QFile::remove(FPath + QStringLiteral(".1"));
        const QByteArray Fresh = "fresh start of the new log\nsecond\n";
        const QByteArray LastOld = Expected.at(Initial.count('\n') - 1);
        TRecordingSink Sink;
        Sink.OnMainLine = [&](const QByteArray& Line) {
            if (Line != LastOld)
                return;
            // The worker waits for this hand-off, so its next poll sees all of this at once.
            QVERIFY(QFile::copy(FPath, FPath + QStringLiteral(".1")));
            QFile File(FPath);
            QVERIFY(File.resize(0));
            AppendToFile(FPath, Fresh);
        };
        auto Worker = Start(BaseOptions(true, true), Sink);
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Fresh.size(), Bound);
        QCOMPARE(Sink.MainLines, Expected);
    }

    // Bytes the writer reserved as NUL at the start of its file and fills in later are no
    // rewrite: what was read stays read.
    void reservedNulBytesFilledIn_data() {
        QTest::addColumn<bool>("AllOutput");
        QTest::addColumn<ByteList>("Expected");
        QTest::newRow("whole file shown")
            << true << ByteList{"[00001] one", "[00002] two", "[00003] three"};
        QTest::newRow("existing content skipped") << false << ByteList{"[00001] three"};
    }
    void reservedNulBytesFilledIn() {
        QFETCH(bool, AllOutput);
        QFETCH(ByteList, Expected);
        WriteFile(FPath, QByteArray(8, '\0') + "one\ntwo\n");
        TRecordingSink Sink;
        auto Worker = Start(BaseOptions(AllOutput, true), Sink);
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), 16, Bound);
        OverwriteAt(FPath, 0, "HEADER01");
        AppendToFile(FPath, "three\n");
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), 22, Bound);
        QCOMPARE(Sink.MainLines, Expected);
    }

    // A hole of a sparse file reads as NUL bytes: a region a writer reserved at the end, or what
    // a copy-and-truncate leaves before a writer that goes on at its old offset. It holds no
    // text and is passed over unread, so even 64 GiB of it are shown at once: the lines before
    // and after it, numbered as the file's lines, and the line written next.
    void holesPassedOver_data() {
        QTest::addColumn<QByteArray>("Prefix");
        QTest::addColumn<QByteArray>("Suffix");
        QTest::addColumn<ByteList>("Expected");
        QTest::newRow("reserved region at the end")
            << QByteArray("a\nb\nc\n") << QByteArray()
            << ByteList{"[00001] a", "[00002] b", "[00003] c", "[00004] next"};
        QTest::newRow("hole before the lines")
            << QByteArray() << QByteArray("x\ny\n")
            << ByteList{"[00001] x", "[00002] y", "[00003] next"};
    }
    void holesPassedOver() {
        QFETCH(QByteArray, Prefix);
        QFETCH(QByteArray, Suffix);
        QFETCH(ByteList, Expected);
        constexpr qint64 Hole = Q_INT64_C(64) << 30;
        if (!WriteSparseFile(FPath, Prefix, Hole, Suffix))
            QSKIP("the file system cannot hold a sparse file or does not tell its holes");
        TRecordingSink Sink;
        auto Worker = Start(BaseOptions(true, true), Sink);
        const qint64 Size = Prefix.size() + Hole + Suffix.size();
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Size, Bound);
        AppendToFile(FPath, "next\n");
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Size + 5, Bound);
        QCOMPARE(Sink.MainLines, Expected);
    }

    // A log rotated under the worker: what is still written to the old file is shown, then
    // the new file under the name is followed from its beginning; also by the timed poll alone
    // (a network file system), which looks the name up after a few polls without growth.
    void rotation_data() {
        QTest::addColumn<bool>("Renamed");
        QTest::addColumn<bool>("Notify");
        for (const bool Notify : {true, false}) {
            const char* How = Notify ? "notification" : "timed poll only";
            QTest::addRow("moved away, %s", How) << true << Notify;
            QTest::addRow("deleted, %s", How) << false << Notify;
        }
    }
    void rotation() {
        QFETCH(bool, Renamed);
        QFETCH(bool, Notify);
        WriteFile(FPath, "one\n");
        TRecordingSink Sink;
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(BaseOptions(true, true));
        Worker->SetChangeNotification(Notify);
        Worker->start();
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), 1, Bound);
        const QString Old = FPath + QStringLiteral(".1");
        QFile::remove(Old);
        if (Renamed) {
            QVERIFY(QFile::rename(FPath, Old));
            AppendToFile(Old, "late\n");
            QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), 2, Bound);
        } else {
            QVERIFY(QFile::remove(FPath));
        }
        WriteFile(FPath, "fresh\n");
        AppendToFile(FPath, "more\n");
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), 11, Bound);
        const ByteList Expected =
            Renamed ? ByteList{"[00001] one", "[00002] late", "[00003] fresh", "[00004] more"}
                    : ByteList{"[00001] one", "[00002] fresh", "[00003] more"};
        QCOMPARE(Sink.MainLines, Expected);
        QVERIFY(Sink.Ended.isEmpty());
    }

    // Sizes and positions beyond 2 GiB: a sparse file of 3 GiB is skipped by seeking, and a
    // line added at its end is shown.
    void fileBeyondTwoGiB() {
        const qint64 Big = Q_INT64_C(3) << 30;
        {
            QFile File(FPath);
            QVERIFY(File.open(QIODevice::ReadWrite));
            if (!File.resize(Big))
                QSKIP("the file system cannot hold a sparse 3 GiB file");
        }
        TRecordingSink Sink;
        auto Worker = Start(BaseOptions(false, true), Sink);
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1, Bound);
        QCOMPARE(Worker->ReadPosition(), Big);
        AppendToFile(FPath, "beyond\n");
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Big + 7, Bound);
        QCOMPARE(Sink.MainLines, ByteList{"[00001] beyond"});
    }

    // A stop made before the thread runs still ends it, before any reading or warning.
    void stopBeforeStart_data() {
        QTest::addColumn<bool>("FileGone");
        QTest::newRow("file present") << false;
        QTest::newRow("file gone") << true;
    }
    void stopBeforeStart() {
        QFETCH(bool, FileGone);
        WriteFile(FPath, "a\nb\n");
        TRecordingSink Sink;
        TTailThread Worker(FPath, &Sink);
        Worker.SetOptions(BaseOptions(true, true));
        if (FileGone)
            QVERIFY(QFile::remove(FPath));
        Worker.Stop();
        Worker.start();
        platform::WaitForWorker(&Worker);
        QCoreApplication::processEvents();
        QVERIFY(Sink.MainLines.isEmpty());
        QVERIFY(Sink.Warnings.isEmpty());
        QVERIFY(Sink.Ended.isEmpty());
    }

    // A stop takes effect at the next batch boundary: the batch being handed over is finished,
    // the rest of the piece is never shown.
    void stopAtBatchBoundary() {
        WriteFile(FPath, NumberedLines(1, 1000, "line ", false));
        TRecordingSink Sink;
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(BaseOptions(true, true));
        Worker->SetBatchLimits(100, 1 << 20);
        Sink.OnMainLine = [&](const QByteArray& Line) {
            if (Line == "[00150] line 150")
                Worker->Stop();
        };
        Worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(Worker->isFinished(), Bound);
        QCOMPARE(Sink.BatchSizes, (QList<int>{100, 100}));
        QCOMPARE(Sink.MainLines.last(), QByteArray("[00200] line 200"));
        QCoreApplication::processEvents();
        QVERIFY(Sink.Ended.isEmpty());
    }

    // Releasing the worker in the middle of a long piece: the release keeps running its
    // hand-offs, ends at a batch boundary without dead-locking, and no line is skipped before.
    void releaseDuringLongPiece() {
        const int Count = 4000;
        WriteFile(FPath, NumberedLines(1, Count, "line ", false));
        TRecordingSink Sink;
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(BaseOptions(true, true));
        Worker->SetBatchLimits(50, 1 << 20);
        Worker->SetFillSplit(0); // the whole piece from its top
        Worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(Sink.MainLines.size() >= 5, Bound);
        Worker.reset();
        const qsizetype Shown = Sink.MainLines.size();
        QVERIFY(Shown < Count);
        QCOMPARE(Shown % 50, 0);
        QCOMPARE(Sink.MainLines.last(),
                 NumberedLines(int(Shown), int(Shown), "line ", true).chopped(1));
        QCoreApplication::processEvents();
        QVERIFY(Sink.Ended.isEmpty());
    }

    // Where a batch is cut must not change the lines, their numbers or their keyword spans.
    void batches_data() {
        QTest::addColumn<qint64>("ChunkSize");
        QTest::addColumn<int>("BatchLines");
        QTest::addColumn<int>("BatchBytes");
        QTest::addColumn<QByteArray>("Content");
        QTest::addColumn<ByteList>("Main");
        QTest::addColumn<ByteList>("Sub");
        QTest::addColumn<QList<int>>("Sizes");

        QTest::newRow("keyword line first and last in a batch")
            << qint64(64 * 1024) << 3 << (1 << 20)
            << QByteArray("ERR a\nb\nERR c\nERR d\ne\n日本 ERR f\n")
            << ByteList{"[00001] ERR a", "[00002] b", "[00003] ERR c",
                        "[00004] ERR d", "[00005] e", "[00006] 日本 ERR f"}
            << ByteList{"[00001] ERR a|8|3", "[00003] ERR c|8|3", "[00004] ERR d|8|3",
                        "[00006] 日本 ERR f|11|3"}
            << QList<int>{3, 3};
        QTest::newRow("batch cut inside a CR LF")
            << qint64(2) << 1 << (1 << 20) << QByteArray("a\r\nb\r\nc\r\n")
            << ByteList{"[00001] a", "[00002] b", "[00003] c"} << ByteList{} << QList<int>{1, 1, 1};
        QTest::newRow("filtered line between two batches")
            << qint64(64 * 1024) << 1 << (1 << 20) << QByteArray("a\nnoise\nb\nc\n")
            << ByteList{"[00001] a", "[00003] b", "[00004] c"} << ByteList{} << QList<int>{1, 1, 1};
        QTest::newRow("cut by bytes")
            << qint64(64 * 1024) << 100 << 20 << QByteArray("aaaa\nbbbb\ncccc\nERR\n")
            << ByteList{"[00001] aaaa", "[00002] bbbb", "[00003] cccc", "[00004] ERR"}
            << ByteList{"[00004] ERR|8|3"} << QList<int>{2, 2};
    }
    void batches() {
        QFETCH(qint64, ChunkSize);
        QFETCH(int, BatchLines);
        QFETCH(int, BatchBytes);
        QFETCH(QByteArray, Content);
        QFETCH(ByteList, Main);
        QFETCH(ByteList, Sub);
        QFETCH(QList<int>, Sizes);
        TTailOptions Options = BaseOptions(true, true);
        Options.UseKeyword = true;
        Options.Keywords = "ERR";
        Options.KeywordFlags[0] = true;
        Options.UseFilter = true;
        Options.Filter = "noise";
        Options.FilterFlags[0] = true;
        WriteFile(FPath, Content);
        TRecordingSink Sink;
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(Options);
        Worker->SetChunkSize(ChunkSize);
        Worker->SetBatchLimits(BatchLines, BatchBytes);
        Worker->start();
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Content.size(), Bound);
        QCOMPARE(Sink.MainLines, Main);
        QCOMPARE(Sink.SubLineTexts(), Sub);
        QCOMPARE(Sink.BatchSizes, Sizes);
    }

    // A line the writer finishes in a second write is one line, also when its first part was
    // read before the rest was written: a filter word or keyword across the cut still counts.
    // The grace is long, so the rest always comes within it; the change notification wakes
    // the worker for each part.
    void lineWrittenInTwoParts_data() {
        QTest::addColumn<QByteArray>("First");
        QTest::addColumn<QByteArray>("Rest");
        QTest::addColumn<ByteList>("Main");
        QTest::addColumn<ByteList>("Sub");
        QTest::newRow("filter word across the cut hidden")
            << QByteArray("abc no") << QByteArray("ise def\nnext\n") << ByteList{"[00002] next"}
            << ByteList{};
        QTest::newRow("keyword across the cut marked")
            << QByteArray("disk ER") << QByteArray("R here\n") << ByteList{"[00001] disk ERR here"}
            << ByteList{"[00001] disk ERR here|13|3"};
    }
    void lineWrittenInTwoParts() {
        QFETCH(QByteArray, First);
        QFETCH(QByteArray, Rest);
        QFETCH(ByteList, Main);
        QFETCH(ByteList, Sub);
        TTailOptions Options = BaseOptions(false, true);
        Options.SleepTime = 600000;
        Options.UseKeyword = true;
        Options.Keywords = "ERR";
        Options.KeywordFlags[0] = true;
        Options.UseFilter = true;
        Options.Filter = "noise";
        Options.FilterFlags[0] = true;
        TRecordingSink Sink;
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(Options);
        Worker->SetLineGrace(600000);
        QVERIFY(Worker->ChangeNotification());
        Worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1, Bound);
        AppendToFile(FPath, First);
        // Read and held: nothing is handed over yet.
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadEnd(), First.size(), Bound);
        QCOMPARE(Worker->ReadPosition(), 0);
        AppendToFile(FPath, Rest);
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), First.size() + Rest.size(), Bound);
        QCOMPARE(Sink.MainLines, Main);
        QCOMPARE(Sink.SubLineTexts(), Sub);
    }

    // An unfinished last line waits for its end 50 ms after its last bytes came, and never longer
    // than SleepTime in all; then it is shown as it is. The worker's clock is the test's, moved
    // by hand: after each step (bytes written at that time, or none) the line is still held,
    // or it has been handed over.
    void unfinishedLineWaits_data() {
        QTest::addColumn<int>("SleepTime");
        QTest::addColumn<QList<int>>("Times"); // ms on the worker's clock
        QTest::addColumn<ByteList>("Writes");
        QTest::addColumn<QList<bool>>("Held");
        QTest::newRow("50 ms after its only bytes")
            << 600000 << QList<int>{0, 49, 50} << ByteList{"half", "", ""}
            << QList<bool>{true, true, false};
        QTest::newRow("more bytes wait anew")
            << 600000 << QList<int>{0, 40, 89, 90} << ByteList{"ab", "cd", "", ""}
            << QList<bool>{true, true, true, false};
        QTest::newRow("never longer than SleepTime")
            << 100 << QList<int>{0, 40, 80, 99, 100} << ByteList{"a", "b", "c", "", ""}
            << QList<bool>{true, true, true, true, false};
    }
    void unfinishedLineWaits() {
        QFETCH(int, SleepTime);
        QFETCH(QList<int>, Times);
        QFETCH(ByteList, Writes);
        QFETCH(QList<bool>, Held);
        TTailOptions Options = BaseOptions(false, false);
        Options.SleepTime = SleepTime;
        TRecordingSink Sink;
        std::atomic<int> Clock{0}; // outlives the worker, which reads it
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(Options);
        Worker->SetClock([&Clock] {
            return TTailThread::TClock::time_point(std::chrono::hours(1) +
                                                   std::chrono::milliseconds(Clock.load()));
        });
        QVERIFY(Worker->ChangeNotification());
        Worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1, Bound);
        QByteArray Text;
        for (qsizetype I = 0; I < Times.size(); ++I) {
            Clock = Times.at(I);
            if (!Writes.at(I).isEmpty()) {
                AppendToFile(FPath, Writes.at(I));
                Text += Writes.at(I);
                QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadEnd(), Text.size(), Bound);
            }
            if (Held.at(I)) {
                // A whole poll, and the wait after it, at this time or later.
                const int Polls = Worker->PollCount();
                QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= Polls + 2, Bound);
                QVERIFY2(Worker->ReadPosition() == 0, qPrintable(QString::number(Times.at(I))));
                QCOMPARE(Sink.MainLines, ByteList{});
            } else {
                QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Text.size(), Bound);
            }
        }
        QCOMPARE(Sink.MainLines, ByteList{Text});
    }

    // The wait between polls ends when the file changes: with a poll pause far longer than the
    // test's waits, appended lines and a new file under the name (rotation) are still found.
    void changeNotificationWakesTheWait() {
        WriteFile(FPath, "one\n");
        TTailOptions Options = BaseOptions(true, true);
        Options.SleepTime = 600000;
        TRecordingSink Sink;
        auto Worker = Start(Options, Sink);
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), 1, Bound);
        AppendToFile(FPath, "two\n");
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), 2, Bound);
        const QString Old = FPath + QStringLiteral(".1");
        QFile::remove(Old);
        QVERIFY(QFile::rename(FPath, Old));
        WriteFile(FPath, "fresh\n");
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), 3, Bound);
        // The new file is watched in its turn.
        AppendToFile(FPath, "more\n");
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), 4, Bound);
        QCOMPARE(Sink.MainLines,
                 (ByteList{"[00001] one", "[00002] two", "[00003] fresh", "[00004] more"}));
    }

    // Without change notification (a network file system, a watch that cannot be set up) the
    // timed poll finds the changes; a stop ends the wait at once either way.
    void timedPollAndStop_data() {
        QTest::addColumn<bool>("Notify");
        QTest::newRow("notification") << true;
        QTest::newRow("timed poll only") << false;
    }
    void timedPollAndStop() {
        QFETCH(bool, Notify);
        TRecordingSink Sink;
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(BaseOptions(false, false));
        Worker->SetChangeNotification(Notify);
        QCOMPARE(Worker->ChangeNotification(), Notify);
        Worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1, Bound);
        AppendToFile(FPath, "polled\n");
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines, ByteList{"polled"}, Bound);

        auto Idle = std::make_unique<TTailThread>(FPath, &Sink);
        TTailOptions Options = BaseOptions(false, false);
        Options.SleepTime = 600000;
        Idle->SetOptions(Options);
        Idle->SetChangeNotification(Notify);
        Idle->start();
        QTRY_VERIFY_WITH_TIMEOUT(Idle->PollCount() >= 1, Bound);
        Idle->Stop();
        QVERIFY(Idle->wait(Bound));
    }

    // The priority setting means something on Linux: idle scheduling, or the thread's own nice
    // value. Above normal needs privileges; without them the worker runs at normal.
    void threadPriority_data() {
        QTest::addColumn<QThread::Priority>("Priority");
        QTest::addColumn<bool>("Unprivileged");
        QTest::newRow("idle") << QThread::IdlePriority << false;
        QTest::newRow("lowest") << QThread::LowestPriority << false;
        QTest::newRow("below normal") << QThread::LowPriority << false;
        QTest::newRow("normal") << QThread::NormalPriority << false;
        QTest::newRow("above normal") << QThread::HighPriority << false;
        QTest::newRow("time-critical") << QThread::TimeCriticalPriority << false;
        // Run as root, the test gives up its privileges for the start, so that the fallback to
        // normal is taken here too.
        QTest::newRow("time-critical, unprivileged") << QThread::TimeCriticalPriority << true;
    }
    void threadPriority() {
        QFETCH(QThread::Priority, Priority);
        QFETCH(bool, Unprivileged);
        std::optional<TUnprivileged> AsNobody;
        if (Unprivileged && ::geteuid() == 0) {
            QVERIFY(::chmod(QFile::encodeName(FDir.path()).constData(), 0755) == 0);
            AsNobody.emplace();
            QVERIFY(AsNobody->Ready());
        }
        const auto Self = static_cast<id_t>(platform::CurrentThreadId());
        const int Base = ::getpriority(PRIO_PROCESS, Self);
        const int Asked = platform::NiceFor(Priority, Base);
        // Whether this process may give a thread that nice value.
        bool Allowed = true;
        std::thread Probe([&] {
            Allowed = ::setpriority(PRIO_PROCESS, static_cast<id_t>(platform::CurrentThreadId()),
                                    Asked) == 0;
        });
        Probe.join();

        TRecordingSink Sink;
        TTailThread Worker(FPath, &Sink);
        Worker.SetOptions(BaseOptions(false, false));
        Worker.start(Priority);
        QTRY_VERIFY_WITH_TIMEOUT(Worker.PollCount() >= 1, Bound);
        AsNobody.reset();
        const auto Tid = static_cast<pid_t>(Worker.ThreadId());
        QVERIFY(Tid > 0);
        const int Policy = ::sched_getscheduler(Tid);
        if (Priority == QThread::IdlePriority) {
            QCOMPARE(Policy, SCHED_IDLE);
        } else {
            QCOMPARE(Policy, SCHED_OTHER);
            QCOMPARE(::getpriority(PRIO_PROCESS, static_cast<id_t>(Tid)), Allowed ? Asked : Base);
        }
        // The worker follows the file at any priority.
        AppendToFile(FPath, "line\n");
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines, ByteList{"line"}, Bound);
    }

    // The refusal gives the system's reason on a second line.
    void openFailure_data() {
        QTest::addColumn<QString>("Name");
        QTest::addColumn<int>("Error");
        QTest::newRow("missing file") << QStringLiteral("no-such-file.log") << ENOENT;
        QTest::newRow("directory") << QStringLiteral("a-directory") << EISDIR;
    }
    void openFailure() {
        QFETCH(QString, Name);
        QFETCH(int, Error);
        QVERIFY(QDir(FDir.path()).mkpath(QStringLiteral("a-directory")));
        const QString Path = FDir.filePath(Name);
        TRecordingSink Sink;
        QString Message;
        try {
            TTailThread Worker(Path, &Sink);
        } catch (const Exception& E) {
            Message = E.Message();
        }
        QCOMPARE(Message,
                 QStringLiteral("ファイル %1 は開けません\n%2").arg(Path, qt_error_string(Error)));
    }

    void fileGoneAtStart() {
        WriteFile(FPath, "content\n");
        TRecordingSink Sink;
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(BaseOptions(true, true));
        QVERIFY(QFile::remove(FPath));
        Worker->start();
        QTRY_COMPARE_WITH_TIMEOUT(Sink.Ended, QStringList{QString()}, Bound);
        QCOMPARE(Sink.Warnings,
                 QStringList{QStringLiteral("指定されたファイルが見つかりません。")});
        QVERIFY(Sink.MainLines.isEmpty());
        QVERIFY(Worker->wait(Bound));
    }

    // A stream (a FIFO, or standard input) is shown as it arrives, with prefixes, filter and
    // keywords as for a file. Nothing of it is skipped, whatever AllOutput says, and the end of
    // the stream (the writer closes it) shows an unfinished last line and ends the loop.
    // Each piece is written once everything before it has been read.
    void streamLines_data() {
        QTest::addColumn<bool>("StandardInput");
        QTest::addColumn<bool>("BeforeStart");
        QTest::addColumn<ByteList>("Pieces");
        QTest::addColumn<ByteList>("Main");
        QTest::addColumn<ByteList>("Sub");

        const ByteList Pieces{"a\nERR b\n", "noise c\nd\n"};
        const ByteList Main{"[00001] a", "[00002] ERR b", "[00004] d"};
        const ByteList Sub{"[00002] ERR b|8|3"};
        QTest::newRow("FIFO") << false << false << Pieces << Main << Sub;
        QTest::newRow("standard input") << true << false << Pieces << Main << Sub;
        QTest::newRow("written before the worker started")
            << false << true << Pieces << Main << Sub;
        QTest::newRow("line in two writes")
            << true << false << ByteList{"disk ER", "R here\n"} << ByteList{"[00001] disk ERR here"}
            << ByteList{"[00001] disk ERR here|13|3"};
        QTest::newRow("unfinished last line at the end")
            << false << false << ByteList{"a\nlast"} << ByteList{"[00001] a", "[00002] last"}
            << ByteList{};
    }
    void streamLines() {
        QFETCH(bool, StandardInput);
        QFETCH(bool, BeforeStart);
        QFETCH(ByteList, Pieces);
        QFETCH(ByteList, Main);
        QFETCH(ByteList, Sub);
        TStreamAndWriter Pipe(StandardInput, FDir.filePath(QStringLiteral("pipe")));
        QVERIFY(Pipe.Ready());
        const std::shared_ptr<platform::TPipeStream> Stream = Pipe.Stream();
        TPipeWriter& Writer = Pipe.Writer();

        TTailOptions Options = BaseOptions(false, true);
        Options.SleepTime = 600000;
        Options.UseKeyword = true;
        Options.Keywords = "ERR";
        Options.KeywordFlags[0] = true;
        Options.UseFilter = true;
        Options.Filter = "noise";
        Options.FilterFlags[0] = true;
        TRecordingSink Sink;
        TTailThread Worker(Stream, &Sink);
        Worker.SetOptions(Options);
        Worker.SetLineGrace(600000);
        QVERIFY(Worker.ChangeNotification());
        qint64 Written = 0;
        if (BeforeStart) {
            for (const QByteArray& Piece : Pieces)
                QVERIFY(Writer.Write(Piece));
            Worker.start();
        } else {
            Worker.start();
            for (const QByteArray& Piece : Pieces) {
                QVERIFY(Writer.Write(Piece));
                Written += Piece.size();
                QTRY_COMPARE_WITH_TIMEOUT(Worker.ReadEnd(), Written, Bound);
            }
        }
        Writer.Close();
        QTRY_COMPARE_WITH_TIMEOUT(Sink.Ended, QStringList{QString()}, Bound);
        QVERIFY(Worker.wait(Bound));
        QVERIFY(Stream->Ended());
        QVERIFY(Sink.Warnings.isEmpty());
        QCOMPARE(Sink.MainLines, Main);
        QCOMPARE(Sink.SubLineTexts(), Sub);
    }

    // A FIFO that no writer has opened yet is waited on, not taken for ended; the writer that
    // comes later is followed to its end.
    void streamWaitsForItsWriter() {
        const QString Fifo = FDir.filePath(QStringLiteral("pipe"));
        QFile::remove(Fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
        TRecordingSink Sink;
        TTailThread Worker(std::make_shared<platform::TPipeStream>(Fifo), &Sink);
        Worker.SetOptions(BaseOptions(false, true));
        Worker.start();
        QTRY_VERIFY_WITH_TIMEOUT(Worker.PollCount() >= 3, Bound);
        QCoreApplication::processEvents();
        QVERIFY(Sink.Ended.isEmpty());
        QVERIFY(!Worker.isFinished());
        TFifoWriter Writer(Fifo);
        QVERIFY(Writer.Write("late\n"));
        Writer.Close();
        QTRY_COMPARE_WITH_TIMEOUT(Sink.Ended, QStringList{QString()}, Bound);
        QCOMPARE(Sink.MainLines, ByteList{"[00001] late"});
    }

    // A stop while the stream is silent ends the wait at once (the poll pause is far longer
    // than the test's bound); a stop is no end of the stream, and the stream stays readable
    // for a later worker.
    void stopDuringSilentStream_data() {
        QTest::addColumn<bool>("StandardInput");
        QTest::newRow("FIFO") << false;
        QTest::newRow("standard input") << true;
    }
    void stopDuringSilentStream() {
        QFETCH(bool, StandardInput);
        TStreamAndWriter Pipe(StandardInput, FDir.filePath(QStringLiteral("pipe")));
        QVERIFY(Pipe.Ready());
        const std::shared_ptr<platform::TPipeStream> Stream = Pipe.Stream();
        TPipeWriter& Writer = Pipe.Writer();
        TTailOptions Options = BaseOptions(false, false);
        Options.SleepTime = 600000;
        TRecordingSink Sink;
        {
            TTailThread Worker(Stream, &Sink);
            Worker.SetOptions(Options);
            Worker.start();
            QTRY_VERIFY_WITH_TIMEOUT(Worker.PollCount() >= 1, Bound);
            Worker.Stop();
            QVERIFY(Worker.wait(Bound));
        }
        QCoreApplication::processEvents();
        QVERIFY(Sink.Ended.isEmpty());
        QVERIFY(!Stream->Ended());
        // Written while no worker ran: the next one shows it.
        QVERIFY(Writer.Write("queued\n"));
        TTailThread Next(Stream, &Sink);
        Next.SetOptions(Options);
        Next.start();
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines, ByteList{"queued"}, Bound);
    }

    // A pane that refuses a line ends the loop; the owner hears of it with the failure's text
    // and may release the worker right there.
    void refusedAppendEndsLoop() {
        WriteFile(FPath, "1\n2\n3\n4\n5\n");
        TRecordingSink Sink;
        Sink.Capacity = 2;
        auto Worker = Start(BaseOptions(true, true), Sink);
        Sink.OnEnded = [&] { Worker.reset(); };
        QTRY_VERIFY_WITH_TIMEOUT(!Worker, Bound);
        QCOMPARE(Sink.Ended, QStringList{Sink.FullText});
        QCOMPARE(Sink.MainLines, (ByteList{"[00001] 1", "[00002] 2"}));
    }
};

QTEST_GUILESS_MAIN(TestTailThread)
#include "tst_tailthread.moc"
