// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What becomes of one decoded line of the followed file: the filter may hide it; otherwise it
// gets its prefixes (line number, then date and time) for the upper pane, and when a highlight
// keyword occurs in it, a copy for the lower pane and the keyword's span. The rules are a value
// made from the options; a formatter holds them and the clock that stamps the lines.

#include "platform/SysUtils.h"
#include "tail/TailOptions.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

// One line for the panes, formatted as it is shown. Offsets count UTF-16 code units, the panes'
// own unit.
struct TTailLine {
    // The line for the upper pane: its prefix, then its text.
    QString MainLine;
    // For a line with a highlight keyword, its copy for the lower pane, formatted anew (its
    // time stamp is its own, taken a moment later); empty for any other line.
    QString SubLine;
    // The keyword's 0-based offset within MainLine and within SubLine (their prefixes are the
    // same length) and its length; both 0 when SubLine is empty.
    int KeywordStart = 0;
    int KeywordLen = 0;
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
    // entries can be checked), as text: the decoded lines are matched against them.
    QStringList Keywords;
    QStringList Filters;
    TColor KeywordColor = 0;
    TFontStyles KeywordStyle = 0;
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

    // Formats Text, the line numbered Number. False when the line is not shown: a filter word
    // occurs in it, or it is empty and empty lines are hidden. Matching is case-sensitive on
    // the decoded text, so a match is a run of whole characters; the first keyword in list
    // order that occurs wins, wherever it stands, and its first occurrence is marked. An empty
    // line holds no keyword.
    bool Format(const QString& Text, std::int64_t Number, TTailLine& Line) const;

    // The parts of Format: the line with its prefixes; true when no filter word occurs in it;
    // the 0-based offset and length of the winning keyword (length 0 when none occurs).
    QString FormatLine(const QString& Text, std::int64_t Number) const;
    bool PassFilter(const QString& Text) const;
    bool CheckKeyword(const QString& Text, int& Pos, int& Len) const;

private:
    std::shared_ptr<const TLineRules> FRules;
    TClock FNow;
    // The formatted local date and time of the second FStampSecond (seconds since the epoch):
    // a burst formats thousands of lines in one second.
    mutable qint64 FStampSecond = -1;
    mutable QString FStampText;
};
