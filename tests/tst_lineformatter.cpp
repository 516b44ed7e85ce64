// SPDX-License-Identifier: GPL-3.0-or-later
// The line formatter: what becomes of one decoded line (hidden, or the upper pane's line, the
// lower pane's copy and the keyword's span), with a clock of the test's own; and the rules it
// is given, as the options make them.

#include "platform/CodePage.h"
#include "tail/LineFormatter.h"
#include "tests/support/TestSupport.h"

#include <QDateTime>
#include <QtTest>

namespace {

// Every entry of the comma text checked.
void CheckAll(std::array<bool, MaxKeywordFlags>& Flags) {
    // Sets every slot of the flag array, so which entries become rules depends only on the comma
    // text; a row with no text still has all flags set, and UseKeyword or UseFilter alone turns
    // matching off.
    Flags.fill(true);
}

} // namespace

// Two groups of data-driven cases: format runs one line through a TLineFormatter built from
// options, and rulesFromOptions checks the lists LineRulesFrom takes from those options.
class TestLineFormatter : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        // The time stamp is local time; a zone away from UTC tells the two apart.
        testsupport::UseZoneWithOffset();
        // The zone is nine hours ahead of UTC, so the fixed clock value of 1234 ms after the epoch
        // reads as 09:00:01.234 in Stamp, not 00:00:01.234.
        QCOMPARE(QDateTime::currentDateTime().offsetFromUtc(), 9 * 3600);
        // Keyword rows such as the Japanese one give their options as UTF-8 bytes; the code page
        // is set to match.
        platform::SetAnsiCodePage(platform::TCodePage::Utf8);
    }

    void format_data() {
        QTest::addColumn<QByteArray>("keywords"); // comma text, every entry checked; empty: off
        QTest::addColumn<QByteArray>("filters");
        QTest::addColumn<bool>("counter");
        QTest::addColumn<bool>("stamp");
        QTest::addColumn<bool>("hideEmpty");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("marks"); // start+length of each mark

        // The clock below returns 1234 ms: 1970/01/01 at 00:00:01.234 UTC, plus nine hours, then
        // the " > " separator; the whole prefix is 26 characters.
        const QString Stamp = QStringLiteral("1970/01/01 09:00:01.234 > ");
        QTest::newRow("plain") << QByteArray() << QByteArray() << false << false << false
                               << "a line" << true << "a line"
                               << ""
                               << "";
        // The line number 42 is shown as five zero-padded digits in brackets with a blank after
        // it, "[00042] ", 8 characters.
        QTest::newRow("number") << QByteArray() << QByteArray() << true << false << false
                                << "a line" << true << "[00042] a line"
                                << ""
                                << "";
        QTest::newRow("number and time") << QByteArray() << QByteArray() << true << true << false
                                         << "a line" << true << "[00042] " + Stamp + "a line"
                                         << ""
                                         << "";
        // A filter word hides the line even though the keyword ERR also matches; for a hidden line
        // main, sub and marks are never compared.
        QTest::newRow("a filter word hides the line")
            << QByteArray("ERR") << QByteArray("noise,secret") << true << false << false
            << "ERR: a secret" << false << ""
            << ""
            << "";
        // Filter matching is case-sensitive: "secret" does not hide "a Secret".
        QTest::newRow("a filter word in another case does not")
            << QByteArray() << QByteArray("secret") << false << false << false << "a Secret" << true
            << "a Secret"
            << ""
            << "";
        // Marks are listed by position, not in keyword order. The lower pane's copy is filled only
        // when a keyword is found; the rows without a match expect it empty.
        QTest::newRow("every keyword is marked")
            << QByteArray("ERR,WARN") << QByteArray() << false << false << false << "WARN then ERR"
            << true << "WARN then ERR"
            << "WARN then ERR"
            << "0+4,10+3";
        QTest::newRow("every occurrence is marked")
            << QByteArray("ERR") << QByteArray() << false << false << false << "ERR and ERR" << true
            << "ERR and ERR"
            << "ERR and ERR"
            << "0+3,8+3";
        // The start counts the prefix: 8 for "[00042] ", 26 for Stamp and 2 for "x ", so ERR
        // starts at 36 with length 3.
        QTest::newRow("the span lies after the prefix")
            << QByteArray("ERR") << QByteArray() << true << true << false << "x ERR" << true
            << "[00042] " + Stamp + "x ERR"
            << "[00042] " + Stamp + "x ERR" << QString::number(8 + Stamp.size() + 2) + "+3";
        QTest::newRow("a keyword in another case is none")
            << QByteArray("ERR") << QByteArray() << false << false << false << "an err" << true
            << "an err"
            << ""
            << "";
        // An empty line is shown as the prefix alone when hideEmpty is off; neither the keyword
        // nor the filter applies to it.
        QTest::newRow("an empty line is a line")
            << QByteArray("ERR") << QByteArray("secret") << true << false << false << "" << true
            << "[00042] "
            << ""
            << "";
        // With hideEmpty set, Format returns false for an empty line, so nothing is shown.
        QTest::newRow("an empty line hidden")
            << QByteArray() << QByteArray() << true << false << true << "" << false << ""
            << ""
            << "";
        // Starts count UTF-16 code units: 8 for the prefix plus 2 for the surrogate pair of the
        // first emoji gives 10.
        QTest::newRow("a keyword beside a surrogate pair")
            << QByteArray("ERR") << QByteArray() << true << false << false
            << QStringLiteral("😀ERR😀") << true << QStringLiteral("[00042] 😀ERR😀")
            << QStringLiteral("[00042] 😀ERR😀") << "10+3";
        // Two characters come before the keyword and it is three long: "2+3".
        QTest::newRow("a Japanese keyword")
            << QByteArray("エラー") << QByteArray() << false << false << false
            << QStringLiteral("接続エラー発生") << true << QStringLiteral("接続エラー発生")
            << QStringLiteral("接続エラー発生") << "2+3";
    }
    void format() {
        QFETCH(QByteArray, keywords);
        QFETCH(QByteArray, filters);
        QFETCH(bool, counter);
        QFETCH(bool, stamp);
        QFETCH(bool, hideEmpty);
        QFETCH(QString, text);
        QFETCH(bool, shown);
        QFETCH(QString, main);
        QFETCH(QString, sub);
        QFETCH(QString, marks);

        TTailOptions Options;
        Options.OutCounter = counter;
        Options.OutDateTime = stamp;
        Options.HideEmptyLines = hideEmpty;
        Options.UseKeyword = !keywords.isEmpty();
        Options.Keywords = keywords;
        CheckAll(Options.KeywordFlags);
        Options.UseFilter = !filters.isEmpty();
        Options.Filter = filters;
        CheckAll(Options.FilterFlags);
        // The rules are shared and const; the clock is a callback, here always 1234 ms, so the
        // time stamp in the expected text is fixed.
        const TLineFormatter Formatter(std::make_shared<const TLineRules>(LineRulesFrom(Options)),
                                       [] { return qint64(1234); });

        TTailLine Line;
        // Format returns whether the line is shown; line number 42 is the source of "[00042]".
        QCOMPARE(Formatter.Format(text, 42, Line), shown);
        if (!shown)
            return;
        QCOMPARE(Line.MainLine, main);
        QCOMPARE(Line.SubLine, sub);
        QStringList Marks;
        // Each mark becomes "start+length" and the list is joined with commas to match the marks
        // column.
        for (const TKeywordSpan& Mark : Line.Marks)
            Marks << QStringLiteral("%1+%2").arg(Mark.Start).arg(Mark.Length);
        QCOMPARE(Marks.join(u','), marks);
    }

    // The lists the rules take from the options: the checked, non-empty entries, in order, of
    // at most the first 256.
    void rulesFromOptions_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<QStringList>("expected");

        // The flag string gives one flag per entry by index: "10" leaves b unchecked, so only a is
        // used.
        QTest::newRow("second entry unchecked")
            << QByteArray("a,b") << QByteArray("10") << QStringList{"a"};
        // Quotes group words into one entry; the quotes are not part of the pattern.
        QTest::newRow("quoted two words are one entry")
            << QByteArray("\"two words\",x") << QByteArray("11") << QStringList{"two words", "x"};
        // Without quotes a blank separates entries, just as a comma does.
        QTest::newRow("unquoted two words are two entries")
            << QByteArray("two words") << QByteArray("11") << QStringList{"two", "words"};
        // The empty middle entry takes the middle flag but yields no rule, and b still uses the
        // third flag.
        QTest::newRow("checked empty entry never used")
            << QByteArray("a,,b") << QByteArray("111") << QStringList{"a", "b"};
        QByteArray Many;
        QStringList First256;
        // Builds the 300 entries k0 to k299 and expects only the first MaxKeywordFlags of them.
        for (int I = 0; I < 300; ++I) {
            Many += (I ? "," : "") + QByteArray("k") + QByteArray::number(I);
            if (I < MaxKeywordFlags)
                First256 << QStringLiteral("k%1").arg(I);
        }
        QTest::newRow("300 checked, first 256 used")
            << Many << QByteArray(MaxKeywordFlags, '1') << First256;
    }
    void rulesFromOptions() {
        QFETCH(QByteArray, text);
        QFETCH(QByteArray, flags);
        QFETCH(QStringList, expected);

        TTailOptions Options;
        Options.Keywords = text;
        Options.Filter = text;
        // Each character sets the slot of the same index in both arrays; slots past the flag
        // string keep what TTailOptions starts with.
        for (qsizetype I = 0; I < flags.size(); ++I) {
            Options.KeywordFlags[size_t(I)] = flags.at(I) == '1';
            Options.FilterFlags[size_t(I)] = flags.at(I) == '1';
        }
        // The same text and flags go to the keywords and the filter, so both lists must equal the
        // expected list.
        const TLineRules Rules = LineRulesFrom(Options);
        QStringList Keywords;
        for (const TKeywordRule& Rule : Rules.Keywords)
            Keywords << Rule.Match.Pattern();
        QStringList Filters;
        for (const TMatchRule& Rule : Rules.Filters)
            Filters << Rule.Pattern();
        QCOMPARE(Keywords, expected);
        QCOMPARE(Filters, expected);
    }
};

QTEST_GUILESS_MAIN(TestLineFormatter)
#include "tst_lineformatter.moc"
