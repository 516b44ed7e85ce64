// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/LineFormatter.h"

#include "platform/CodePage.h"

#include <QDateTime>
#include <algorithm>

// Keywords and filters are given as bytes in the system code page and matched as text against
// the decoded lines. That gives the answers of a byte search in the file's encoding that only
// accepts matches on character boundaries: each character of the file decodes to its own code
// points, so a run of whole characters is exactly a run of code points, and a match that starts
// or ends inside a character cannot occur. It also works for UTF-16 and wherever the keyword's
// bytes differ from the file's.

namespace {

// The checked, non-empty entries of a comma-text list, as text.
QStringList ActiveEntries(const QByteArray& List, const std::array<bool, MaxKeywordFlags>& Flags) {
    QStringList Result;
    const QList<QByteArray> Entries = CommaTextToList(List);
    // Only the first 256 entries can be checked; later ones are never looked at.
    for (qsizetype I = 0; I < std::min<qsizetype>(Entries.size(), MaxKeywordFlags); ++I)
        if (Flags[static_cast<size_t>(I)] && !Entries.at(I).isEmpty())
            Result.append(platform::AnsiToDisplay(Entries.at(I)));
    return Result;
}

} // namespace

TLineRules LineRulesFrom(const TTailOptions& Options) {
    TLineRules Rules;
    Rules.OutCounter = Options.OutCounter;
    Rules.OutDateTime = Options.OutDateTime;
    Rules.UseKeyword = Options.UseKeyword;
    Rules.UseFilter = Options.UseFilter;
    Rules.HideEmptyLines = Options.HideEmptyLines;
    Rules.Keywords = ActiveEntries(Options.Keywords, Options.KeywordFlags);
    Rules.Filters = ActiveEntries(Options.Filter, Options.FilterFlags);
    Rules.KeywordColor = Options.KeywordColor;
    Rules.KeywordStyle = Options.KeywordStyle;
    return Rules;
}

TLineFormatter::TLineFormatter() : TLineFormatter(std::make_shared<const TLineRules>()) {}

TLineFormatter::TLineFormatter(std::shared_ptr<const TLineRules> Rules, TClock Now)
    : FRules(std::move(Rules)), FNow(std::move(Now)) {}

void TLineFormatter::SetRules(std::shared_ptr<const TLineRules> Rules) {
    FRules = std::move(Rules);
}

void TLineFormatter::SetClock(TClock Now) {
    FNow = std::move(Now);
}

bool TLineFormatter::Format(const QString& Text, std::int64_t Number, TTailLine& Line) const {
    const TLineRules& Rules = *FRules;
    if (Rules.UseFilter && !PassFilter(Text))
        return false;
    // An empty line is shown as a line (with its prefixes) unless empty lines are hidden.
    if (Text.isEmpty() && Rules.HideEmptyLines)
        return false;
    Line.MainLine = FormatLine(Text, Number);
    Line.SubLine.clear();
    Line.KeywordStart = 0;
    Line.KeywordLen = 0;
    int Pos = 0;
    int Len = 0;
    if (Rules.UseKeyword && CheckKeyword(Text, Pos, Len)) {
        Line.SubLine = FormatLine(Text, Number);
        // The keyword's offset in the displayed line: past the prefix.
        Line.KeywordStart = static_cast<int>(Line.SubLine.size() - Text.size()) + Pos;
        Line.KeywordLen = Len;
    }
    return true;
}

QString TLineFormatter::FormatLine(const QString& Text, std::int64_t Number) const {
    const TLineRules& Rules = *FRules;
    QString Prefix;
    if (Rules.OutCounter)
        Prefix = u'[' + QString::number(Number).rightJustified(5, u'0') + QLatin1String("] ");
    if (Rules.OutDateTime) {
        // Each line's own time, to the millisecond. The local date and time of the second is
        // formatted once per second; a burst formats thousands of lines in one.
        const qint64 Now = FNow ? FNow() : QDateTime::currentMSecsSinceEpoch();
        const qint64 Second = Now >= 0 ? Now / 1000 : (Now - 999) / 1000;
        if (Second != FStampSecond) {
            FStampSecond = Second;
            FStampText = QDateTime::fromMSecsSinceEpoch(Second * 1000)
                             .toString(QStringLiteral("yyyy/MM/dd hh:mm:ss"));
        }
        Prefix += FStampText + u'.' + QString::number(Now - Second * 1000).rightJustified(3, u'0') +
                  QLatin1String(" > ");
    }
    return Prefix.isEmpty() ? Text : Prefix + Text;
}

bool TLineFormatter::PassFilter(const QString& Text) const {
    for (const QString& Filter : FRules->Filters)
        if (Text.contains(Filter))
            return false;
    return true;
}

bool TLineFormatter::CheckKeyword(const QString& Text, int& Pos, int& Len) const {
    // The first keyword in list order wins, wherever it stands in the line. An empty line
    // holds none.
    Pos = 0;
    Len = 0;
    if (Text.isEmpty())
        return false;
    for (const QString& Keyword : FRules->Keywords) {
        const qsizetype At = Text.indexOf(Keyword);
        if (At >= 0) {
            Pos = static_cast<int>(At);
            Len = static_cast<int>(Keyword.size());
            return true;
        }
    }
    return false;
}
