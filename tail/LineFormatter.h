// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What becomes of one decoded line of the followed file, its escape sequences taken out: the
// filter may hide it; otherwise it gets its prefixes (line number, then date and time) for the
// upper pane, the spans of every keyword match in their looks and the colours the log gave it,
// and when a highlight keyword occurs in it, a copy for the lower pane. The rules are a value
// made from the options; a formatter holds them and the clock that stamps the lines.

#include "platform/SysUtils.h"
#include "tail/AnsiParser.h"
#include "tail/MatchRule.h"
#include "tail/TailOptions.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

// A keyword match in a shown line, in its keyword's look (the common look already put in).
struct TKeywordSpan {
    int Start = 0;
    int Length = 0;
    TKeywordLook Look;

    bool operator==(const TKeywordSpan&) const = default;
};

// One line for the panes, formatted as it is shown. Offsets count UTF-16 code units, the panes'
// own unit, within MainLine and within SubLine alike (their prefixes are the same length).
struct TTailLine {
    // The line for the upper pane: its prefix, then its text.
    QString MainLine;
    // For a line with a highlight keyword, its copy for the lower pane, formatted anew (its
    // time stamp is its own, taken a moment later); empty for any other line.
    QString SubLine;
    // Every match of every keyword, left to right, not overlapping: where two keywords' matches
    // overlap, the characters go to the one earlier in the list. Empty when SubLine is.
    QList<TKeywordSpan> Marks{};
    // The colours and styles the log's escape sequences gave the text (with ANSI colours on).
    QList<TAnsiRun> Colors{};
    // The line's number in the file (every worker counts from 1).
    std::int64_t Number = 0;
};

// A keyword entry ready to match, with its look.
struct TKeywordRule {
    TMatchRule Match;
    TKeywordLook Look;
};

// The rules lines are shown by. A plain value that never changes once made: a worker and the
// session that starts it may share one, and new options make a new one.
struct TLineRules {
    bool OutCounter = false;
    bool OutDateTime = false;
    bool UseKeyword = false;
    bool UseFilter = false;
    bool HideEmptyLines = false;
    // The checked, non-empty entries of the options' lists in list order (only the first 256
    // entries can be checked), ready to match the decoded lines. Entries whose pattern does not
    // compile are left out.
    QList<TKeywordRule> Keywords;
    QList<TMatchRule> Filters;
    bool AnsiColors = true;
    // Match wherever some keyword or filter entry matches (MatchGate); an empty pattern when
    // the entries cannot be joined. A line neither gate matches holds no match of any entry.
    QRegularExpression KeywordGate;
    QRegularExpression FilterGate;
    // The checked entries left out because their pattern does not compile, as the status bar
    // names them ("キーワード 2: reason").
    QStringList BadPatterns;
};

TLineRules LineRulesFrom(const TTailOptions& Options);

class TLineFormatter {
public:
    // Milliseconds since the epoch.
    using TClock = std::function<qint64()>;

    // Rules that show every line as it is; the clock is the system's.
    TLineFormatter();
    explicit TLineFormatter(std::shared_ptr<const TLineRules> Rules, TClock Now = {});

    const TLineRules& Rules() const { return *FRules; }
    const std::shared_ptr<const TLineRules>& SharedRules() const { return FRules; }
    void SetRules(std::shared_ptr<const TLineRules> Rules);
    // The clock the time stamps are taken from; an empty one is the system's.
    void SetClock(TClock Now);

    // Formats Text (escape sequences already taken out; Colors, their runs within Text), the
    // line numbered Number. False when the line is not shown: a filter entry matches it, or it
    // is empty and empty lines are hidden. Entries match the decoded text, so a match is a run
    // of whole characters. An empty line holds no keyword.
    bool Format(const QString& Text, std::int64_t Number, TTailLine& Line,
                const QList<TAnsiRun>& Colors = {}) const;

    // The parts of Format: the line with its prefixes; true when no filter entry matches it;
    // every keyword match's span within Text (earlier entries win where matches overlap).
    QString FormatLine(const QString& Text, std::int64_t Number) const;
    bool PassFilter(const QString& Text) const;
    QList<TKeywordSpan> KeywordSpans(const QString& Text) const;

private:
    std::shared_ptr<const TLineRules> FRules;
    TClock FNow;
    // The formatted local date and time of the second FStampSecond (seconds since the epoch):
    // a burst formats thousands of lines in one second.
    mutable qint64 FStampSecond = -1;
    mutable QString FStampText;
};
