// SPDX-License-Identifier: GPL-3.0-or-later
// The tail worker and the followed file's encoding: logs written by the test in each encoding
// and followed under a UTF-8 system code page, keywords and filters matched in them, the
// user's choice taken up while the worker runs, and a detection that is not sure taken again.

#include "platform/CodePage.h"
#include "platform/PipeStream.h"
#include "tail/TailThread.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QFileInfo>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <sys/stat.h>

using namespace testsupport;
using platform::TEncoding;
using ByteList = QList<QByteArray>;

namespace {

constexpr int Bound = 30000; // ms; a safety net for the waits, never reached when all is well

// Text in the encoding Qt's converter of that name writes, with the byte-order mark of UTF-8
// or UTF-16 in front when Bom is true.
QByteArray Encoded(const QByteArray& Converter, const QString& Text, bool Bom = false) {
    QStringEncoder Encoder(Converter.constData());
    QByteArray Bytes = Encoder.encode(Text);
    if (Bom)
        Bytes.prepend(Converter == "UTF-8"      ? QByteArray("\xEF\xBB\xBF")
                      : Converter == "UTF-16LE" ? QByteArray("\xFF\xFE")
                                                : QByteArray("\xFE\xFF"));
    return Bytes;
}

TTailOptions Options(bool OutCounter) {
    TTailOptions Options;
    Options.CheckFileSize = true;
    Options.SleepTime = 20;
    Options.AllOutput = true;
    Options.OutCounter = OutCounter;
    return Options;
}

} // namespace

class TestTailEncoding : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    QString FPath;

    std::unique_ptr<TTailThread> Follow(const TTailOptions& Options, TRecordingSink& Sink,
                                        TEncoding Choice = TEncoding::Auto) {
        auto Worker = std::make_unique<TTailThread>(FPath, &Sink);
        Worker->SetOptions(Options);
        Worker->SetEncoding(Choice);
        Worker->start();
        return Worker;
    }
    // Appends Bytes and waits until the worker has handed over every line up to the end.
    static void Append(const QString& Path, const TTailThread& Worker, const QByteArray& Bytes) {
        AppendToFile(Path, Bytes);
        const qint64 Size = QFileInfo(Path).size();
        QTRY_COMPARE_WITH_TIMEOUT(Worker.ReadPosition(), Size, Bound);
    }

private slots:
    void init() {
        platform::SetAnsiCodePage(platform::TCodePage::Utf8);
        FPath = FDir.filePath(QStringLiteral("%1.log").arg(QTest::currentTestFunction()));
        QFile::remove(FPath);
        WriteFile(FPath, QByteArray());
    }

    // A log of four lines, the first in ASCII only, followed without any choice: shown exactly
    // (no byte-order mark, no mojibake), the filter word's line hidden, the keyword marked on
    // its own characters. Either all of it is there when the session begins (the sample
    // decides), or it is written afterwards: then the first non-ASCII text decides, or the mark
    // that the first write puts at the file's start.
    void logInEachEncoding_data() {
        QTest::addColumn<QByteArray>("Converter");
        QTest::addColumn<bool>("Bom");
        QTest::addColumn<TEncoding>("Expected");
        QTest::addColumn<bool>("Later");

        struct {
            const char* Name;
            const char* Converter;
            bool Bom;
            TEncoding Encoding;
        } const Cases[] = {
            {"UTF-8", "UTF-8", false, TEncoding::Utf8},
            {"UTF-8 with mark", "UTF-8", true, TEncoding::Utf8},
            {"CP932", "Shift_JIS", false, TEncoding::ShiftJis},
            {"EUC-JP", "EUC-JP", false, TEncoding::EucJp},
            {"ISO-2022-JP", "ISO-2022-JP", false, TEncoding::Iso2022Jp},
            {"UTF-16LE with mark", "UTF-16LE", true, TEncoding::Utf16LE},
            {"UTF-16BE with mark", "UTF-16BE", true, TEncoding::Utf16BE},
        };
        for (const auto& Case : Cases)
            for (const bool Later : {false, true})
                QTest::addRow("%s, %s", Case.Name, Later ? "written later" : "there at start")
                    << QByteArray(Case.Converter) << Case.Bom << Case.Encoding << Later;
    }
    void logInEachEncoding() {
        QFETCH(QByteArray, Converter);
        QFETCH(bool, Bom);
        QFETCH(TEncoding, Expected);
        QFETCH(bool, Later);

        const QString First = QStringLiteral("INFO start\n");
        const QString Rest = QStringLiteral("ERROR 接続に失敗しました\r\n"
                                            "WARN 無視してよい警告\r\n"
                                            "データ 受信 OK\r\n");
        // A file without a mark starts with its ASCII line before the session in both cases.
        const QByteArray Start = Encoded(Converter, First, Bom);
        const QByteArray Whole = Start + Encoded(Converter, Rest);
        WriteFile(FPath, Later ? (Bom ? QByteArray() : Start) : Whole);

        TTailOptions O = Options(true);
        O.UseKeyword = true;
        O.Keywords = "失敗";
        O.KeywordFlags[0] = true;
        O.UseFilter = true;
        O.Filter = "無視";
        O.FilterFlags[0] = true;
        TRecordingSink Sink;
        auto Worker = Follow(O, Sink);
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1, Bound);
        if (Later)
            Append(FPath, *Worker, Whole.mid(QFileInfo(FPath).size()));
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Whole.size(), Bound);

        QCOMPARE(Sink.MainLines, (ByteList{"[00001] INFO start", "[00002] ERROR 接続に失敗しました",
                                           "[00004] データ 受信 OK"}));
        QCOMPARE(Sink.SubLineTexts(), ByteList{"[00002] ERROR 接続に失敗しました|17|2"});
        QCOMPARE(Worker->Encoding(), Expected);
        // The window is told, so that its status bar shows the encoding.
        QTRY_VERIFY_WITH_TIMEOUT(Sink.EncodingChanges > 0, Bound);
    }

    // A rotated log whose new file is in another encoding is detected afresh: from its sample
    // when it already holds text, or from its first non-ASCII text written later.
    void newFileUnderTheNameDetectedAfresh_data() {
        QTest::addColumn<QByteArray>("Converter");
        QTest::addColumn<TEncoding>("Expected");
        QTest::addColumn<bool>("Later");
        for (const bool Later : {false, true}) {
            const char* When = Later ? "written later" : "there when found";
            QTest::addRow("UTF-8 to CP932, %s", When)
                << QByteArray("Shift_JIS") << TEncoding::ShiftJis << Later;
            QTest::addRow("UTF-8 to EUC-JP, %s", When)
                << QByteArray("EUC-JP") << TEncoding::EucJp << Later;
        }
    }
    void newFileUnderTheNameDetectedAfresh() {
        QFETCH(QByteArray, Converter);
        QFETCH(TEncoding, Expected);
        QFETCH(bool, Later);
        WriteFile(FPath, Encoded("UTF-8", QStringLiteral("旧ファイルの行\n")));
        TRecordingSink Sink;
        auto Worker = Follow(Options(false), Sink);
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines, ByteList{"旧ファイルの行"}, Bound);
        QCOMPARE(Worker->Encoding(), TEncoding::Utf8);

        const QByteArray Japanese = Encoded(Converter, QStringLiteral("新しいファイルの行です\n"));
        QFile::remove(FPath + QStringLiteral(".1"));
        QVERIFY(QFile::rename(FPath, FPath + QStringLiteral(".1")));
        WriteFile(FPath, Later ? QByteArray("INFO start\n") : "INFO start\n" + Japanese);
        if (Later) {
            QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), qsizetype(2), Bound);
            AppendToFile(FPath, Japanese);
        }
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), qsizetype(3), Bound);
        QCOMPARE(Sink.MainLines.mid(1), (ByteList{"INFO start", "新しいファイルの行です"}));
        QCOMPARE(Worker->Encoding(), Expected);
    }

    // A keyword or filter word whose bytes stand in the line only across two characters is not
    // found: "告" is 8D 90 in CP932, the end of "ロ" and the start of "設" in "マクロ設定"; "失"
    // is BC BA in EUC-JP, the end of "ー" and the start of "再" in "サーバー再起動"; U+2C65
    // is 65 2C in UTF-16LE, the end of "日" and the start of "本".
    void wordAcrossTwoCharacters_data() {
        QTest::addColumn<QByteArray>("Converter");
        QTest::addColumn<TEncoding>("Encoding");
        QTest::addColumn<QString>("Line");
        QTest::addColumn<QString>("Word");
        QTest::addColumn<int>("Start"); // where the word is marked; -1: not found

        QTest::newRow("CP932, across")
            << QByteArray("Shift_JIS") << TEncoding::ShiftJis
            << QStringLiteral("マクロ設定を読み込みました") << QStringLiteral("告") << -1;
        QTest::newRow("CP932, found")
            << QByteArray("Shift_JIS") << TEncoding::ShiftJis << QStringLiteral("マクロ設定の警告")
            << QStringLiteral("告") << 7;
        QTest::newRow("EUC-JP, across")
            << QByteArray("EUC-JP") << TEncoding::EucJp << QStringLiteral("サーバー再起動")
            << QStringLiteral("失") << -1;
        QTest::newRow("EUC-JP, found")
            << QByteArray("EUC-JP") << TEncoding::EucJp << QStringLiteral("サーバー再起動に失敗")
            << QStringLiteral("失") << 8;
        QTest::newRow("UTF-16LE, across")
            << QByteArray("UTF-16LE") << TEncoding::Utf16LE << QStringLiteral("日本")
            << QStringLiteral("\u2C65") << -1;
    }
    void wordAcrossTwoCharacters() {
        QFETCH(QByteArray, Converter);
        QFETCH(TEncoding, Encoding);
        QFETCH(QString, Line);
        QFETCH(QString, Word);
        QFETCH(int, Start);
        const QByteArray Content = Encoded(Converter, Line + u'\n');
        WriteFile(FPath, Content);
        const QByteArray Shown = Line.toUtf8();

        // As a highlight keyword.
        TTailOptions Keyword = Options(false);
        Keyword.UseKeyword = true;
        Keyword.Keywords = Word.toUtf8();
        Keyword.KeywordFlags[0] = true;
        TRecordingSink KeywordSink;
        auto Worker = Follow(Keyword, KeywordSink, Encoding);
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Content.size(), Bound);
        QCOMPARE(KeywordSink.MainLines, ByteList{Shown});
        QCOMPARE(KeywordSink.SubLineTexts(),
                 Start < 0 ? ByteList{}
                           : ByteList{Shown + '|' + QByteArray::number(Start) + '|' +
                                      QByteArray::number(Word.size())});
        Worker.reset();

        // As a filter word.
        TTailOptions Filter = Options(false);
        Filter.UseFilter = true;
        Filter.Filter = Word.toUtf8();
        Filter.FilterFlags[0] = true;
        TRecordingSink FilterSink;
        Worker = Follow(Filter, FilterSink, Encoding);
        QTRY_COMPARE_WITH_TIMEOUT(Worker->ReadPosition(), Content.size(), Bound);
        QCOMPARE(FilterSink.MainLines, Start < 0 ? ByteList{Shown} : ByteList{});
    }

    // A choice made while the worker runs applies to the lines read from then on, and
    // Encoding() tells it at once; back on Auto the detected encoding applies again.
    void choiceAppliesToLinesReadAfterIt() {
        const auto Euc = [](const char* Text) {
            return Encoded("EUC-JP", QString::fromUtf8(Text));
        };
        WriteFile(FPath, Euc("一行目: 接続に失敗しました\n"));
        TRecordingSink Sink;
        auto Worker = Follow(Options(false), Sink, TEncoding::ShiftJis);
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), qsizetype(1), Bound);
        QCOMPARE(Worker->Encoding(), TEncoding::ShiftJis);
        QVERIFY(Sink.MainLines.at(0) != "一行目: 接続に失敗しました");

        Worker->SetEncoding(TEncoding::EucJp);
        QCOMPARE(Worker->Encoding(), TEncoding::EucJp);
        Append(FPath, *Worker, Euc("二行目\n"));
        Worker->SetEncoding(TEncoding::Auto);
        QCOMPARE(Worker->Encoding(), TEncoding::EucJp); // what the file's bytes told
        Append(FPath, *Worker, Euc("三行目\n"));
        QCOMPARE(Sink.MainLines.mid(1), (ByteList{"二行目", "三行目"}));
    }

    // UTF-16 without a mark gives no clue: its ASCII lines read as ASCII (the NUL bytes are
    // dropped), and once the user chooses UTF-16LE the next lines are cut and read in it.
    void utf16WithoutMarkChosen() {
        WriteFile(FPath, Encoded("UTF-16LE", QStringLiteral("start\n")));
        TRecordingSink Sink;
        auto Worker = Follow(Options(false), Sink);
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines, ByteList{"start"}, Bound);
        QCOMPARE(Worker->Encoding(), TEncoding::Auto);
        Worker->SetEncoding(TEncoding::Utf16LE);
        // 上 is U+4E0A: in UTF-16LE its first byte is that of a line feed.
        Append(FPath, *Worker, Encoded("UTF-16LE", QStringLiteral("上の行\r\n日本語\n")));
        QCOMPARE(Sink.MainLines, (ByteList{"start", "上の行", "日本語"}));
    }

    // A stream (a FIFO here) has no sample to take: its first non-ASCII text decides, and a
    // keyword is found in it.
    void streamDecidedByItsText() {
        const QString Fifo = FDir.filePath(QStringLiteral("pipe"));
        QFile::remove(Fifo);
        QCOMPARE(::mkfifo(QFile::encodeName(Fifo).constData(), 0600), 0);
        const auto Stream = std::make_shared<platform::TPipeStream>(Fifo);
        TFifoWriter Writer(Fifo);
        QVERIFY(Writer.Ready());
        TTailOptions O = Options(false);
        O.UseKeyword = true;
        O.Keywords = "失敗";
        O.KeywordFlags[0] = true;
        TRecordingSink Sink;
        TTailThread Worker(Stream, &Sink);
        Worker.SetOptions(O);
        Worker.start();
        QVERIFY(Writer.Write("INFO start\n"));
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines, ByteList{"INFO start"}, Bound);
        QCOMPARE(Worker.Encoding(), TEncoding::Auto);
        QVERIFY(Writer.Write(Encoded("EUC-JP", QStringLiteral("ERROR 接続に失敗しました\n"))));
        QTRY_COMPARE_WITH_TIMEOUT(Sink.MainLines.size(), qsizetype(2), Bound);
        QCOMPARE(Sink.MainLines.last(), QByteArray("ERROR 接続に失敗しました"));
        QCOMPARE(Sink.SubLineTexts(), ByteList{"ERROR 接続に失敗しました|9|2"});
        QCOMPARE(Worker.Encoding(), TEncoding::EucJp);
        Worker.Stop();
    }

    // Escape sequences of terminal programs in ASCII lines tell no encoding, however many of
    // them come before the first Japanese line (tput sgr0 writes ESC ( B, the ASCII
    // designation of ISO-2022).
    void terminalEscapesTellNothing() {
        QByteArray Coloured;
        while (Coloured.size() < 80 * 1024)
            Coloured += "\x1B[31mERROR\x1B(B\x1B[m disk full\n";
        TRecordingSink Sink;
        auto Worker = Follow(Options(false), Sink);
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1, Bound);
        Append(FPath, *Worker, Coloured);
        QCOMPARE(Worker->Encoding(), TEncoding::Auto);
        Append(FPath, *Worker, Encoded("Shift_JIS", QStringLiteral("ERROR 接続に失敗しました\n")));
        QCOMPARE(Worker->Encoding(), TEncoding::ShiftJis);
        QCOMPARE(Sink.MainLines.last(), QByteArray("ERROR 接続に失敗しました"));
    }

    // A first line that reads almost as well in EUC-JP as in Shift_JIS leaves the detector
    // unsure (the half-width ﾌｧｲﾙ in Shift_JIS reads as two kanji in EUC-JP); the next line
    // settles it, and is shown right.
    void unsureDetectionTakenAgain() {
        TRecordingSink Sink;
        auto Worker = Follow(Options(false), Sink);
        QTRY_VERIFY_WITH_TIMEOUT(Worker->PollCount() >= 1, Bound);
        Append(FPath, *Worker, Encoded("Shift_JIS", QStringLiteral("ﾌｧｲﾙ\n")));
        Append(FPath, *Worker, Encoded("Shift_JIS", QStringLiteral("ERROR 接続に失敗しました\n")));
        QCOMPARE(Worker->Encoding(), TEncoding::ShiftJis);
        QCOMPARE(Sink.MainLines.last(), QByteArray("ERROR 接続に失敗しました"));
    }
};

QTEST_GUILESS_MAIN(TestTailEncoding)
#include "tst_tailencoding.moc"
