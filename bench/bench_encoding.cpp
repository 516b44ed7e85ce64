// SPDX-License-Identifier: GPL-3.0-or-later
// Encoding detection on short samples and decoding cost. A corpus of Japanese log lines is
// written in UTF-8, Shift_JIS (CP932), EUC-JP and ISO-2022-JP; the detector is asked about
// every run of 1, 5 and 50 consecutive lines and its accuracy printed per encoding and size.
// When libuchardet was found at build time it is asked the same questions, for comparison.
// Then the decoding cost per line, alone and with the keyword search the worker makes on the
// decoded text. --small for a quick run.

#include "platform/Encoding.h"
#include "platform/EncodingDetect.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringEncoder>
#include <cstdio>
#include <functional>

#ifdef VANTREL_HAVE_UCHARDET
#include <uchardet.h>
#endif

using platform::TEncoding;

namespace {

// Log lines as Japanese servers and Windows services write them: ASCII time stamps and levels,
// Japanese messages, half-width katakana in some, and a few lines in ASCII only.
const char* const Corpus[] = {
    "2024-05-12 10:15:32.118 INFO  [main] サーバーを起動しました (port=8080)",
    "2024-05-12 10:15:33.004 WARN  [db-pool] 接続に失敗しました。再試行します (1/3)",
    "2024-05-12 10:15:33.512 INFO  [db-pool] データベースに接続しました: jdbc:oracle:thin:@db01",
    "2024-05-12 10:15:34.020 DEBUG [http-8080-1] GET /api/orders?id=1024 200 12ms",
    "2024-05-12 10:15:34.771 ERROR [batch] ﾌｧｲﾙが見つかりません: C:\\data\\in\\受注_0512.csv",
    "2024/05/12 10:16:01 ｴﾗｰ ｺｰﾄﾞ=E1023 ﾃﾞｰﾀ不正",
    "[2024-05-12 10:16:02] 処理件数: 1,024件 / 成功: 1,020件 / 失敗: 4件",
    "10:16:05 ユーザー「山田太郎」がログインしました",
    "10:16:06 ユーザー「佐藤花子」のパスワードの有効期限が切れています",
    "INFO 設定ファイル config.ini を読み込みました",
    "WARN メモリ使用率が 85% を超えました（閾値 80%）",
    "ERROR ディスク容量が不足しています。空き容量: 512MB",
    "2024-05-12 10:17:00 ﾊﾞｯﾁ処理開始",
    "2024-05-12 10:17:45 ﾊﾞｯﾁ処理終了 (45秒)",
    "2024-05-12 10:18:00.000 INFO  [scheduler] next run at 2024-05-12 11:00:00",
    "【重要】システムメンテナンスのため、22:00 にサービスを停止します",
    "受信ﾃﾞｰﾀ: 伝票番号=A-000123 得意先=株式会社サンプル 金額=\\12,800",
    "送信完了: 宛先=tanaka@example.co.jp 件名=「月次レポート」",
    "タイムアウトしました (timeout=30000ms) 再接続を試みます",
    "2024-05-12 10:20:11 FATAL 致命的なエラーが発生しました。プロセスを終了します",
    "    at com.example.OrderService.process(OrderService.java:128)",
    "例外: java.io.IOException: 指定されたパスが見つかりません",
    "2024-05-12 10:21:00 認証成功 user=admin ip=192.168.10.21",
    "2024-05-12 10:21:03 認証失敗 user=guest ip=10.0.0.5 理由=パスワード不一致",
    "ｻｰﾊﾞｰ応答なし ﾘﾄﾗｲ回数=3",
    "ｷｬｯｼｭをｸﾘｱしました",
    "帳票出力: 請求書_202405.pdf (全12頁) を作成しました",
    "2024-05-12 10:22:30 INFO 在庫引当処理を開始します 対象=3,456件",
    "2024-05-12 10:22:31 WARN 品目コード X-99 は廃番です",
    "2024-05-12 10:22:32 INFO 在庫引当処理が完了しました",
    "2024-05-12 10:23:00 DEBUG cache hit ratio=0.93 size=1048576",
    "ログファイルをローテーションしました: app.log.1",
    "監視対象ホスト web02 からの応答が遅延しています（応答時間 2.3秒）",
    "①受付 ②確認 ③出荷 の順に処理してください",
    "ジョブ「日次集計」はスキップされました：前回のジョブが実行中です",
    "2024-05-12 10:25:00 INFO shutting down worker threads",
    "ﾒｰﾙ送信ｴﾗｰ: SMTPｻｰﾊﾞｰに接続できません",
    "全角スペースを含む行　：　値＝１２３",
    "2024-05-12 10:26:12 注文番号 20240512-0042 を確定しました。お客様へ確認メールを送信します",
    "バックアップが正常に終了しました。所要時間 00:12:34",
    // Short lines that leave a detector little to go on: kanji only, half-width katakana only.
    "ERROR 接続失敗",
    "WARN 容量不足 disk=/var",
    "STATUS=正常",
    "ﾃﾞｰﾀ ﾁｪｯｸ OK",
    "ｼｽﾃﾑ ｴﾗｰ code=12",
    "ﾛｸﾞｲﾝ OK user=sato",
    "結果: ○ 次回 → 06:00",
    "ｻｰﾋﾞｽ ﾃｲｼ",
};

// The hardest case: a line that holds one word and nothing else. Two kanji in EUC-JP are also
// four half-width katakana in Shift_JIS, and the other way round.
const char* const Words[] = {
    "接続",   "失敗",     "成功",   "完了",      "開始",   "終了",     "異常",     "正常",
    "警告",   "処理",     "送信",   "受信",      "認証",   "削除",     "更新",     "登録",
    "取消",   "実行",     "停止",   "起動",      "再試行", "容量不足", "時間切れ", "未登録",
    "設定値", "障害発生", "復旧",   "保存",      "読込",   "書込",     "待機",     "中断",
    "例外",   "通信断",   "再起動", "初期化",    "検索",   "帳票",     "ﾃﾞｰﾀ",     "ﾌｧｲﾙ",
    "ｴﾗｰ",    "ｻｰﾊﾞｰ",    "ﾛｸﾞｲﾝ",  "ﾛｸﾞｱｳﾄ",    "ﾕｰｻﾞｰ",  "ﾊﾟｽﾜｰﾄﾞ",  "ｼｽﾃﾑ",     "ﾊﾞｯｸｱｯﾌﾟ",
    "ｷｬﾝｾﾙ",  "ﾀｲﾑｱｳﾄ",   "ﾘﾄﾗｲ",   "ｺﾋﾟｰ",      "ﾒｰﾙ",    "ｻｰﾋﾞｽ",    "ﾃｰﾌﾞﾙ",    "ﾚｺｰﾄﾞ",
    "ｷｬｯｼｭ",  "ﾒﾓﾘ",      "ﾃﾞｨｽｸ",  "ﾈｯﾄﾜｰｸ",    "ﾌﾟﾛｾｽ",  "ｼﾞｮﾌﾞ",    "ｽﾃｰﾀｽ",    "ｺﾏﾝﾄﾞ",
    "ｴﾝｼﾞﾝ",  "ｾｯｼｮﾝ",    "ﾌｫﾙﾀﾞ",  "ﾄﾗﾝｻﾞｸｼｮﾝ",
};

QList<const char*> LogLines() {
    return QList<const char*>(std::begin(Corpus), std::end(Corpus));
}

QList<const char*> WordLines() {
    return QList<const char*>(std::begin(Words), std::end(Words));
}

struct TCase {
    TEncoding Encoding;
    const char* Converter; // Qt's converter that writes the corpus in this encoding
};

const TCase Cases[] = {{TEncoding::Utf8, "UTF-8"},
                       {TEncoding::ShiftJis, "Shift_JIS"},
                       {TEncoding::EucJp, "EUC-JP"},
                       {TEncoding::Iso2022Jp, "ISO-2022-JP"}};

// The corpus in one encoding, one byte string per line. ISO-2022-JP has no half-width
// katakana; those lines are written in full-width katakana, as a mailer would.
QList<QByteArray> EncodedCorpus(const TCase& Case, const QList<const char*>& Texts) {
    QList<QByteArray> Lines;
    for (const char* Line : Texts) {
        QString Text = QString::fromUtf8(Line);
        if (Case.Encoding == TEncoding::Iso2022Jp)
            Text = Text.normalized(QString::NormalizationForm_KC);
        QStringEncoder Encoder(Case.Converter);
        Lines << QByteArray(Encoder.encode(Text));
    }
    return Lines;
}

// Every run of Count consecutive lines (wrapping round), joined with CR LF.
QList<QByteArray> Samples(const QList<QByteArray>& Lines, int Count) {
    QList<QByteArray> Result;
    for (int Start = 0; Start < Lines.size(); ++Start) {
        QByteArray Sample;
        for (int K = 0; K < Count; ++K)
            Sample += Lines.at((Start + K) % Lines.size()) + "\r\n";
        Result << Sample;
    }
    return Result;
}

// A detector's answer for a sample, and whether it is sure of it.
using TDetector = std::function<TEncoding(const QByteArray&, bool*)>;

#ifdef VANTREL_HAVE_UCHARDET
TEncoding UchardetDetect(const QByteArray& Sample, bool* Certain) {
    *Certain = true; // this version of the library reports no confidence
    uchardet_t Detector = uchardet_new();
    uchardet_handle_data(Detector, Sample.constData(), static_cast<size_t>(Sample.size()));
    uchardet_data_end(Detector);
    const QByteArray Name = QByteArray(uchardet_get_charset(Detector)).toUpper();
    uchardet_delete(Detector);
    if (Name.isEmpty() || Name == "ASCII")
        return TEncoding::Auto;
    if (Name == "UTF-8")
        return TEncoding::Utf8;
    if (Name == "SHIFT_JIS")
        return TEncoding::ShiftJis;
    if (Name == "EUC-JP")
        return TEncoding::EucJp;
    if (Name == "ISO-2022-JP")
        return TEncoding::Iso2022Jp;
    return TEncoding::System;
}
#endif

// Prints one table row per encoding: right answers, "no clue" answers and wrong answers among
// all samples of each size, how many answers were not sure, and the mean time per detection.
void Accuracy(const char* Name, const TDetector& Detect, const QList<const char*>& Texts,
              const QList<int>& Counts, int Rounds) {
    std::printf("\n%s: right / no clue / wrong of %lld samples (answers not sure), µs per sample\n",
                Name, static_cast<long long>(Texts.size()));
    std::printf("  %-12s", "encoding");
    for (const int Count : Counts)
        std::printf(" %22d line%s", Count, Count > 1 ? "s" : " ");
    std::printf("\n");
    for (const TCase& Case : Cases) {
        const QList<QByteArray> Lines = EncodedCorpus(Case, Texts);
        std::printf("  %-12s", qPrintable(platform::EncodingDisplayName(Case.Encoding)));
        for (const int Count : Counts) {
            int Right = 0, NoClue = 0, Wrong = 0, Unsure = 0;
            const QList<QByteArray> All = Samples(Lines, Count);
            QElapsedTimer Timer;
            Timer.start();
            for (int Round = 0; Round < Rounds; ++Round)
                for (const QByteArray& Sample : All) {
                    bool Certain = true;
                    const TEncoding Answer = Detect(Sample, &Certain);
                    if (Round > 0)
                        continue;
                    if (!Certain && Answer != TEncoding::Auto)
                        ++Unsure;
                    if (Answer == Case.Encoding)
                        ++Right;
                    else if (Answer == TEncoding::Auto)
                        ++NoClue;
                    else
                        ++Wrong;
                }
            const double Micro = Timer.nsecsElapsed() / 1e3 / (Rounds * All.size());
            std::printf("   %3d /%3d /%3d (%2d) %6.1f", Right, NoClue, Wrong, Unsure, Micro);
        }
        std::printf("\n");
    }
}

// The encodings lines are decoded in: the detector's cases and UTF-16LE.
QList<TCase> DecodedCases() {
    QList<TCase> All(std::begin(Cases), std::end(Cases));
    All.append({TEncoding::Utf16LE, "UTF-16LE"});
    return All;
}

// The log lines in Case's encoding as the decoder gets them: ISO-2022-JP comes as EUC-JP.
QList<QByteArray> LinesAsDecoded(const TCase& Case) {
    QList<QByteArray> Lines = EncodedCorpus(Case, LogLines());
    if (Case.Encoding == TEncoding::Iso2022Jp)
        for (QByteArray& Line : Lines)
            Line = platform::Iso2022JpToEucJp(Line);
    return Lines;
}

// Nanoseconds per line for decoding the corpus in each encoding, and the same for Qt's UTF-8
// decoder alone as the floor.
void DecodeCost(int Rounds) {
    std::printf("\ndecoding: ns per line (mean line %.0f characters)\n", [] {
        double Total = 0;
        for (const char* Line : Corpus)
            Total += QString::fromUtf8(Line).size();
        return Total / std::size(Corpus);
    }());
    for (const TCase& Case : DecodedCases()) {
        const QList<QByteArray> Lines = LinesAsDecoded(Case);
        qsizetype Check = 0;
        QElapsedTimer Timer;
        Timer.start();
        for (int Round = 0; Round < Rounds; ++Round)
            for (const QByteArray& Line : Lines)
                Check += platform::DecodeText(Case.Encoding, Line).size();
        const double Ns = double(Timer.nsecsElapsed()) / (double(Rounds) * Lines.size());
        std::printf("  %-12s %8.0f ns  (%lld characters)\n",
                    qPrintable(platform::EncodingDisplayName(Case.Encoding)), Ns,
                    static_cast<long long>(Check / Rounds));
    }
    // ISO-2022-JP also pays for its conversion to EUC-JP.
    const QList<QByteArray> Iso = EncodedCorpus(Cases[3], LogLines());
    QElapsedTimer Timer;
    Timer.start();
    qsizetype Check = 0;
    for (int Round = 0; Round < Rounds; ++Round)
        for (const QByteArray& Line : Iso)
            Check += platform::Iso2022JpToEucJp(Line).size();
    std::printf("  %-12s %8.0f ns  (conversion to EUC-JP, %lld bytes)\n", "ISO-2022-JP",
                double(Timer.nsecsElapsed()) / (double(Rounds) * Iso.size()),
                static_cast<long long>(Check / Rounds));
}

// Nanoseconds per line for what the worker does with a line now: decode it, then look for a
// filter word and two keywords in the text. For comparison the path before decoding moved to
// the worker: the same search on the bytes (multibyte-aware, in the system code page, here
// UTF-8), then the conversion to text that the window made for the pane.
void LineCost(int Rounds) {
    const QString Keywords[] = {QStringLiteral("失敗"), QStringLiteral("ERROR")};
    const QString Filter = QStringLiteral("DEBUG");
    std::printf("\nper line, decode then match a filter word and two keywords: ns per line\n");
    for (const TCase& Case : DecodedCases()) {
        const QList<QByteArray> Lines = LinesAsDecoded(Case);
        qsizetype Check = 0;
        QElapsedTimer Timer;
        Timer.start();
        for (int Round = 0; Round < Rounds; ++Round)
            for (const QByteArray& Line : Lines) {
                const QString Text = platform::DecodeText(Case.Encoding, Line);
                if (Text.contains(Filter))
                    continue;
                for (const QString& Keyword : Keywords)
                    if (const qsizetype At = Text.indexOf(Keyword); At >= 0) {
                        Check += At;
                        break;
                    }
            }
        std::printf("  %-12s %8.0f ns  (%lld)\n",
                    qPrintable(platform::EncodingDisplayName(Case.Encoding)),
                    double(Timer.nsecsElapsed()) / (double(Rounds) * Lines.size()),
                    static_cast<long long>(Check / Rounds));
    }
    const QList<QByteArray> Utf8 = EncodedCorpus(Cases[0], LogLines());
    const QByteArray ByteKeywords[] = {Keywords[0].toUtf8(), Keywords[1].toUtf8()};
    const QByteArray ByteFilter = Filter.toUtf8();
    qsizetype Check = 0;
    QElapsedTimer Timer;
    Timer.start();
    for (int Round = 0; Round < Rounds; ++Round)
        for (const QByteArray& Line : Utf8) {
            if (platform::EncodingPos(TEncoding::Utf8, ByteFilter, Line) > 0)
                continue;
            for (const QByteArray& Keyword : ByteKeywords)
                if (const int At = platform::EncodingPos(TEncoding::Utf8, Keyword, Line)) {
                    Check += At;
                    break;
                }
            Check += platform::DecodeText(TEncoding::Utf8, Line).size();
        }
    std::printf("  %-12s %8.0f ns  (match on bytes, then decode for the pane)\n", "UTF-8",
                double(Timer.nsecsElapsed()) / (double(Rounds) * Utf8.size()));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication Application(argc, argv);
    const bool Small = Application.arguments().contains(QStringLiteral("--small"));
    const int Rounds = Small ? 1 : 50;
    std::printf("Encoding detection on Japanese log text%s\n", Small ? " (small run)" : "");
    const TDetector Own = [](const QByteArray& Sample, bool* Certain) {
        return platform::DetectEncoding(Sample, Certain);
    };
    Accuracy("Vantrel detector, log lines", Own, LogLines(), {1, 5, 50}, Rounds);
    Accuracy("Vantrel detector, one word alone", Own, WordLines(), {1}, Rounds);
#ifdef VANTREL_HAVE_UCHARDET
    Accuracy("libuchardet, log lines", UchardetDetect, LogLines(), {1, 5, 50}, Rounds);
    Accuracy("libuchardet, one word alone", UchardetDetect, WordLines(), {1}, Rounds);
#else
    std::printf("\nlibuchardet: not found at build time (libuchardet-dev), not compared\n");
#endif
    DecodeCost(Small ? 10 : 20000);
    LineCost(Small ? 10 : 20000);
    return 0;
}
