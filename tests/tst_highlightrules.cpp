// SPDX-License-Identifier: GPL-3.0-or-later
// Highlight rules without a window: how keyword and filter entries match (case, whole word,
// regular expression, patterns that match nothing or do not compile, overlapping keywords,
// characters beyond one code unit), and the escape sequences a log carries (their text, the
// styles they give, a sequence cut between two writes, sequences that are dropped).

#include "platform/CodePage.h"
#include "tail/AnsiParser.h"
#include "tail/LineFormatter.h"
#include "tail/MatchRule.h"

#include <QtTest>

namespace {

// The escape character that opens each sequence in the sequence rows; rows are built by joining it
// with text, so the control character stays visible in the source.
const QString Esc = QStringLiteral("\x1b");

// "i", "w", "r" letters as the settings file keeps a kind.
TMatchKind Kind(const char* Letters) {
    // Per the kindText rows, empty text means match case with no whole word and no regular
    // expression; "i" drops match case, "w" adds whole word, "r" adds regular expression, in any
    // order or case.
    return MatchKindFromText(Letters);
}

// Start+length of each span, joined by commas.
template <typename T> QString SpanText(const QList<T>& Spans) {
    // An empty list gives an empty string, so an empty marks column means nothing is marked; spans
    // at 0 and 6 of length 5 give "0+5,6+5".
    QStringList Parts;
    for (const T& Span : Spans)
        Parts << QStringLiteral("%1+%2").arg(Span.Start).arg(Span.Length);
    return Parts.join(u',');
}

TAnsiStyle Styled(TFontStyles Style, TAnsiColor Fore = {}, TAnsiColor Back = {},
                  bool Reverse = false) {
    // Colours and Reverse left out keep their defaults, so a row names only what its sequence
    // sets.
    TAnsiStyle Result;
    Result.Style = Style;
    Result.Fore = Fore;
    Result.Back = Back;
    Result.Reverse = Reverse;
    return Result;
}

TAnsiColor Indexed(std::uint32_t Index) {
    // The palette index as the rows map it: 31 gives Indexed(1), bright 93 gives Indexed(11), and
    // 38;5;208 gives Indexed(208).
    return {TAnsiColor::TKind::Indexed, Index};
}

TAnsiColor Rgb(std::uint32_t Value) {
    // Red, green and blue packed as 0xRRGGBB, so 255;128;0 becomes Rgb(0xFF8000).
    return {TAnsiColor::TKind::Rgb, Value};
}

} // namespace

Q_DECLARE_METATYPE(TAnsiStyle)

class TestHighlightRules : public QObject {
    Q_OBJECT

private slots:
    // Set before any test function runs, so the byte-array keywords holding Japanese text or an
    // emoji are read as UTF-8.
    void initTestCase() { platform::SetAnsiCodePage(platform::TCodePage::Utf8); }

    // Keywords (comma text, all checked) with their kinds give these marks in the text.
    void keywordMarks_data() {
        QTest::addColumn<QByteArray>("keywords");
        QTest::addColumn<QByteArrayList>("kinds");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("marks");

        QTest::newRow("literal, case-sensitive by default")
            << QByteArray("Error") << QByteArrayList{""} << "error Error ERROR"
            << "6+5";
        QTest::newRow("ignore case")
            << QByteArray("Error") << QByteArrayList{"i"} << "error Error ERROR"
            << "0+5,6+5,12+5";
        // In "id idle _id id2 (id)" the entries at 8 and 12 are not marked, so an underscore or
        // digit counts as part of a word; a parenthesis does not.
        QTest::newRow("whole word")
            << QByteArray("id") << QByteArrayList{"w"} << "id idle _id id2 (id)"
            << "0+2,17+2";
        // 発 right after the first エラー counts as a letter, so only the bracketed one at 7 is a
        // whole word.
        QTest::newRow("whole word, Japanese letters are letters")
            << QByteArray("エラー") << QByteArrayList{"w"} << QStringLiteral("エラー発生 [エラー]")
            << "7+3";
        QTest::newRow("regular expression")
            << QByteArray("req-\\d+") << QByteArrayList{"r"} << "req-12 req- req-345"
            << "0+6,12+7";
        // "prewarn" contains "warn" at 11 but "pre" joins it, so whole word leaves it out; case is
        // ignored for the other two.
        QTest::newRow("regular expression, ignore case, whole word")
            << QByteArray("warn\\w*") << QByteArrayList{"iwr"} << "WARNING prewarn Warn"
            << "0+7,16+4";
        QTest::newRow("a pattern matching the empty string colours nothing")
            << QByteArray("x*") << QByteArrayList{"r"} << "abc"
            << "";
        // The empty matches at 0 and 3 are skipped; only "xx" at 1 is marked.
        QTest::newRow("… but what it matches of one character or more")
            << QByteArray("x*") << QByteArrayList{"r"} << "axxb"
            << "1+2";
        // The quoted first entry is the pattern "(unclosed", which fails to compile; the literal
        // "ok" still marks 10+2.
        QTest::newRow("a bad pattern is skipped, the others used")
            << QByteArray("\"(unclosed\",ok") << QByteArrayList{"r", ""} << "(unclosed ok"
            << "10+2";
        // OR_CODE starts at 3, inside ERROR, so it keeps only 5 to 9; touching spans stay
        // separate.
        QTest::newRow("overlap: the earlier entry keeps its characters")
            << QByteArray("ERROR,OR_CODE") << QByteArrayList{"", ""} << "ERROR_CODE"
            << "0+5,5+5";
        QTest::newRow("overlap: a later entry inside an earlier one adds nothing")
            << QByteArray("timeout,out") << QByteArrayList{"", ""} << "timeout out"
            << "0+7,8+3";
        // The earlier "b" keeps offset 1, leaving "abc" as the pieces before and after it.
        QTest::newRow("overlap: an earlier entry inside a later one splits it")
            << QByteArray("b,abc") << QByteArrayList{"", ""} << "abc"
            << "0+1,1+1,2+1";
        // Offsets count UTF-16 code units: each emoji takes two, so the pair is 1+4, "b" sits at 5
        // and the last emoji is 6+2.
        QTest::newRow("characters of two code units")
            << QByteArray("😀+") << QByteArrayList{"r"} << QStringLiteral("a😀😀b😀") << "1+4,6+2";
        // The back reference is numbered within its own entry, so "(x)\1" still finds "xx" at 1
        // beside the "y" entry.
        QTest::newRow("a back reference among other entries")
            << QByteArray("(x)\\1,y") << QByteArrayList{"r", "r"} << "axxy"
            << "1+2,3+1";
        QTest::newRow("many entries, one matches late in the line")
            << QByteArray("a1,a2,a3,a4,a5,Zz") << QByteArrayList{"", "", "", "", "", "i"}
            << "....... zZ"
            << "8+2";
        // "." takes one whole character, so 接続エラ is four characters from 1.
        QTest::newRow("a regular expression over multibyte text")
            << QByteArray("接続.{2}") << QByteArrayList{"r"} << QStringLiteral("再接続エラー")
            << "1+4";
    }
    void keywordMarks() {
        QFETCH(QByteArray, keywords);
        QFETCH(QByteArrayList, kinds);
        QFETCH(QString, text);
        QFETCH(QString, marks);

        TTailOptions Options;
        Options.UseKeyword = true;
        Options.Keywords = keywords;
        // Turns on every entry; only the kinds differ between rows.
        Options.KeywordFlags.fill(true);
        // One kind per comma entry, in entry order.
        for (const QByteArray& K : kinds)
            Options.KeywordMatch << MatchKindFromText(K);
        const TLineFormatter Formatter(std::make_shared<const TLineRules>(LineRulesFrom(Options)));
        TTailLine Line;
        // No filter is set, so each row's line is shown and Format returns true.
        QVERIFY(Formatter.Format(text, 1, Line));
        QCOMPARE(SpanText(Line.Marks), marks);
        // The line goes to the lower pane exactly when something is marked.
        QCOMPARE(Line.SubLine.isEmpty(), marks.isEmpty());
    }

    // Filter entries hide a line by the same rules; an empty match hides nothing.
    void filterKinds_data() {
        QTest::addColumn<QByteArray>("filter");
        QTest::addColumn<QByteArray>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");

        QTest::newRow("literal") << QByteArray("DEBUG") << QByteArray() << "a DEBUG line" << false;
        QTest::newRow("case") << QByteArray("DEBUG") << QByteArray() << "a debug line" << true;
        QTest::newRow("ignore case")
            << QByteArray("DEBUG") << QByteArray("i") << "a debug line" << false;
        QTest::newRow("whole word") << QByteArray("GET") << QByteArray("w") << "GETTER" << true;
        QTest::newRow("regex") << QByteArray("^\\s*at ") << QByteArray("r") << "  at Foo.bar"
                               << false;
        QTest::newRow("empty match hides nothing")
            << QByteArray("z?") << QByteArray("r") << "abc" << true;
        QTest::newRow("a bad pattern hides nothing")
            << QByteArray("[") << QByteArray("r") << "[" << true;
    }
    void filterKinds() {
        QFETCH(QByteArray, filter);
        QFETCH(QByteArray, kind);
        QFETCH(QString, text);
        QFETCH(bool, shown);

        TTailOptions Options;
        Options.UseFilter = true;
        // Turns the single entry into the comma text the options keep.
        Options.Filter = ListToCommaText({filter});
        Options.FilterFlags[0] = true;
        Options.FilterMatch << MatchKindFromText(kind);
        const TLineFormatter Formatter(std::make_shared<const TLineRules>(LineRulesFrom(Options)));
        TTailLine Line;
        // Format's result tells whether the line is shown, so a filter hit gives false.
        QCOMPARE(Formatter.Format(text, 1, Line), shown);
    }

    // A pattern that does not compile is told with its reason and place, and named among the
    // rules' bad patterns.
    void badPattern() {
        const TMatchRule Rule(QStringLiteral("ab(c"), Kind("r"));
        QVERIFY(!Rule.IsValid());
        // An uncompiled rule matches nothing, not even its own text.
        QVERIFY(!Rule.Matches(QStringLiteral("ab(c")));
        // The place reported is character 5, one past the end of the four-character pattern.
        QVERIFY2(Rule.ErrorText().contains(QStringLiteral("5 文字目")),
                 qPrintable(Rule.ErrorText()));
        // The same text as a literal has no error.
        QVERIFY(MatchPatternError(QStringLiteral("ab(c"), Kind("")).isEmpty());

        TTailOptions Options;
        Options.Keywords = "ok,\"a[\"";
        Options.KeywordFlags.fill(true);
        Options.KeywordMatch = {Kind(""), Kind("r")};
        const TLineRules Rules = LineRulesFrom(Options);
        // The bad second entry is left out of the rules, leaving only "ok".
        QCOMPARE(Rules.Keywords.size(), 1);
        QCOMPARE(Rules.BadPatterns.size(), 1);
        // Bad patterns are labelled by entry number counted from 1.
        QVERIFY(Rules.BadPatterns.first().startsWith(QStringLiteral("キーワード 2: ")));
    }

    // Kinds and looks in the form the settings file keeps them.
    void kindText_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("wholeWord");
        QTest::addColumn<bool>("regex");
        QTest::addColumn<QByteArray>("written");
        QTest::newRow("default") << QByteArray() << true << false << false << QByteArray();
        QTest::newRow("all") << QByteArray("iwr") << false << true << true << QByteArray("iwr");
        // Letters are read in any case, but written back lower case in the order i, w, r.
        QTest::newRow("any order, any case")
            << QByteArray("RW") << true << true << true << QByteArray("wr");
        QTest::newRow("unknown letters ignored")
            << QByteArray("xq") << true << false << false << QByteArray();
    }
    void kindText() {
        QFETCH(QByteArray, text);
        QFETCH(bool, matchCase);
        QFETCH(bool, wholeWord);
        QFETCH(bool, regex);
        QFETCH(QByteArray, written);
        const TMatchKind Read = MatchKindFromText(text);
        // The TMatchKind fields in order: match case, whole word, regular expression.
        QCOMPARE(Read, (TMatchKind{matchCase, wholeWord, regex}));
        QCOMPARE(MatchKindText(Read), written);
    }

    // Escape sequences: the text without them and the runs of styled text.
    void sequences_data() {
        QTest::addColumn<QStringList>("writes");   // lines; one ending in "…" is unfinished
        QTest::addColumn<QString>("text");         // every line's text, joined by "|"
        QTest::addColumn<QList<TAnsiRun>>("runs"); // the last line's runs

        QTest::newRow("plain") << QStringList{"plain"} << "plain" << QList<TAnsiRun>{};
        // Text after the reset carries no style, so it gets no run.
        QTest::newRow("bold and reset") << QStringList{Esc + "[1mBold" + Esc + "[0m plain"}
                                        << "Bold plain" << QList<TAnsiRun>{{0, 4, Styled(fsBold)}};
        // A sequence with no numbers resets like 0.
        QTest::newRow("italic, underline, strike-out, reverse")
            << QStringList{Esc + "[3;4;9;7mx" + Esc + "[m"} << "x"
            << QList<TAnsiRun>{{0, 1, Styled(fsItalic | fsUnderline | fsStrikeOut, {}, {}, true)}};
        // 39;49 returns both colours to default, so "C" has no run.
        QTest::newRow("8 and 16 colours")
            << QStringList{Esc + "[31;42mA" + Esc + "[93;104mB" + Esc + "[39;49mC"} << "ABC"
            << QList<TAnsiRun>{{0, 1, Styled(0, Indexed(1), Indexed(2))},
                               {1, 1, Styled(0, Indexed(11), Indexed(12))}};
        QTest::newRow("256 colours")
            << QStringList{Esc + "[38;5;208;48;5;17mX"} << "X"
            << QList<TAnsiRun>{{0, 1, Styled(0, Indexed(208), Indexed(17))}};
        // The colon form has an empty field after 2 before red, green and blue.
        QTest::newRow("24-bit colours, both forms")
            << QStringList{Esc + "[38;2;255;128;0mX" + Esc + "[38:2::1:2:3mY"} << "XY"
            << QList<TAnsiRun>{{0, 1, Styled(0, Rgb(0xFF8000))}, {1, 1, Styled(0, Rgb(0x010203))}};
        // 22 clears only bold and 23 only italic; after 23;39 nothing is left, so "C" has no run.
        QTest::newRow("partial resets")
            << QStringList{Esc + "[1;3;31mA" + Esc + "[22mB" + Esc + "[23;39mC"} << "ABC"
            << QList<TAnsiRun>{{0, 1, Styled(fsBold | fsItalic, Indexed(1))},
                               {1, 1, Styled(fsItalic, Indexed(1))}};
        // The parser carries the style into the next write; the final reset leaves an empty line
        // with no runs.
        QTest::newRow("a style holds on over the line end")
            << QStringList{Esc + "[32mgreen", "still green", Esc + "[0m"} << "green|still green|"
            << QList<TAnsiRun>{};
        // The held "ESC[3" joins "1m" from the next write into ESC[31m, so "red" is 0+3 in red.
        QTest::newRow("a sequence cut between two writes")
            << QStringList{"ab" + Esc + "[3…", "1mred"} << "ab|red"
            << QList<TAnsiRun>{{0, 3, Styled(0, Indexed(1))}};
        QTest::newRow("an ESC alone at a cut") << QStringList{"ab" + Esc + "…", "[1mB"} << "ab|B"
                                               << QList<TAnsiRun>{{0, 1, Styled(fsBold)}};
        QTest::newRow("other sequences are dropped")
            << QStringList{Esc + "[2K" + Esc + "[1Aup" + Esc + "]0;title\x07" + Esc + "(B!" + Esc +
                           "]8;;http://x/" + Esc + "\\link" + Esc + "]8;;" + Esc + "\\"}
            << "up!link" << QList<TAnsiRun>{};
        // A control byte inside the numbers, or a finished write ending mid-sequence, makes the
        // rest plain text.
        QTest::newRow("a malformed sequence loses only its ESC")
            << QStringList{"a" + Esc + "[31\x01z", "b" + Esc + "[12"} << "a[31\x01z|b[12"
            << QList<TAnsiRun>{};
        // 300 lies beyond the 256 palette entries, so the whole sequence is ignored and "X" gets
        // no run.
        QTest::newRow("a bad colour leaves the style")
            << QStringList{Esc + "[38;5;300mX"} << "X" << QList<TAnsiRun>{};
    }
    void sequences() {
        QFETCH(QStringList, writes);
        QFETCH(QString, text);
        QFETCH(QList<TAnsiRun>, runs);

        TAnsiParser Parser;
        QStringList Texts;
        QList<TAnsiRun> Runs;
        // Taken by value, so the marker can be chopped off a copy.
        for (QString Line : writes) {
            // A trailing "…" asks the parser to hold a partial sequence for the next write.
            const bool Unfinished = Line.endsWith(u'…');
            if (Unfinished)
                Line.chop(1);
            // Cleared on each write, so only the last line's runs are compared.
            Runs.clear();
            // One parser serves all writes, so style and a cut sequence carry over.
            Texts << Parser.Take(Line, Unfinished, &Runs);
        }
        QCOMPARE(Texts.join(u'|'), text);
        QCOMPARE(Runs, runs);
    }

    // A keyword inside coloured text is found, and both spans lie past the prefix.
    void keywordInsideColouredText() {
        TTailOptions Options;
        // The counter adds "[00007] ", eight characters, before the text.
        Options.OutCounter = true;
        Options.UseKeyword = true;
        Options.Keywords = "ERROR";
        Options.KeywordFlags[0] = true;
        Options.UseFilter = true;
        // The filter sees only the parsed text, so it hides nothing.
        Options.Filter = "31m"; // the sequence's own text is no text of the line
        Options.FilterFlags[0] = true;
        const TLineFormatter Formatter(std::make_shared<const TLineRules>(LineRulesFrom(Options)));
        TAnsiParser Parser;
        QList<TAnsiRun> Colors;
        const QString Text =
            Parser.Take("x " + Esc + "[31mERR" + Esc + "[1mOR" + Esc + "[0m!", false, &Colors);
        TTailLine Line;
        QVERIFY(Formatter.Format(Text, 7, Line, Colors));
        QCOMPARE(Line.MainLine, QStringLiteral("[00007] x ERROR!"));
        QCOMPARE(SpanText(Line.Marks), QStringLiteral("10+5"));
        // Both colour runs move by the eight-character prefix: 2+3 to 10+3 and 5+2 to 13+2.
        QCOMPARE(SpanText(Line.Colors), QStringLiteral("10+3,13+2"));

        Options.AnsiColors = false;
        const TLineFormatter Plain(std::make_shared<const TLineRules>(LineRulesFrom(Options)));
        // The same colour runs are passed, but with AnsiColors off the formatter keeps none.
        QVERIFY(Plain.Format(Text, 7, Line, Colors));
        QVERIFY(Line.Colors.isEmpty());
    }
};

// Runs without a GUI application.
QTEST_GUILESS_MAIN(TestHighlightRules)
#include "tst_highlightrules.moc"
