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

// Calls Take with the index and text of each checked, non-empty entry of a comma-text list.
template <typename F>
void ForActiveEntries(const QByteArray& List, const std::array<bool, MaxKeywordFlags>& Flags,
                      F Take) {
    const QList<QByteArray> Entries = CommaTextToList(List);
    // Only the first 256 entries can be checked; later ones are never looked at.
    for (qsizetype I = 0; I < std::min<qsizetype>(Entries.size(), MaxKeywordFlags); ++I)
        if (Flags[static_cast<size_t>(I)] && !Entries.at(I).isEmpty())
            Take(I, platform::AnsiToDisplay(Entries.at(I)));
}

// Takes the characters of Span not yet covered by Spans (sorted, not overlapping) into it.
void AddUncovered(QList<TKeywordSpan>& Spans, TKeywordSpan Span) {
    qsizetype I = 0;
    while (Span.Length > 0) {
        while (I < Spans.size() && Spans.at(I).Start + Spans.at(I).Length <= Span.Start)
            ++I;
        const int End = Span.Start + Span.Length;
        if (I == Spans.size() || Spans.at(I).Start >= End) {
            Spans.insert(I, Span);
            return;
        }
        const TKeywordSpan& Taken = Spans.at(I);
        if (Taken.Start > Span.Start) {
            TKeywordSpan Before = Span;
            Before.Length = Taken.Start - Span.Start;
            Spans.insert(I++, Before);
        }
        const int TakenEnd = Spans.at(I).Start + Spans.at(I).Length;
        Span.Length = std::max(0, End - TakenEnd);
        Span.Start = TakenEnd;
    }
}

} // namespace

TLineRules LineRulesFrom(const TTailOptions& Options) {
    TLineRules Rules;
    Rules.OutCounter = Options.OutCounter;
    Rules.OutDateTime = Options.OutDateTime;
    Rules.UseKeyword = Options.UseKeyword;
    Rules.UseFilter = Options.UseFilter;
    Rules.HideEmptyLines = Options.HideEmptyLines;
    Rules.AnsiColors = Options.AnsiColors;
    TKeywordLook Common;
    Common.Own = true;
    Common.Color = Options.KeywordColor;
    Common.Background = clNone;
    Common.Style = Options.KeywordStyle;
    // A pattern that does not compile is never used; it is named so that the window can say so.
    ForActiveEntries(Options.Keywords, Options.KeywordFlags, [&](qsizetype I, const QString& Text) {
        TMatchRule Match(Text, Options.KeywordMatchAt(I));
        if (!Match.IsValid()) {
            Rules.BadPatterns
                << QStringLiteral("キーワード %1: %2").arg(I + 1).arg(Match.ErrorText());
            return;
        }
        const TKeywordLook Own = Options.KeywordLookAt(I);
        Rules.Keywords.append({std::move(Match), Own.Own ? Own : Common});
    });
    ForActiveEntries(Options.Filter, Options.FilterFlags, [&](qsizetype I, const QString& Text) {
        TMatchRule Match(Text, Options.FilterMatchAt(I));
        if (!Match.IsValid()) {
            Rules.BadPatterns
                << QStringLiteral("フィルタ %1: %2").arg(I + 1).arg(Match.ErrorText());
            return;
        }
        Rules.Filters.append(std::move(Match));
    });
    // Most lines match no entry: one scan of a joined expression finds them, when more than
    // one entry or a regular expression would otherwise be tried.
    QList<const TMatchRule*> Keywords;
    for (const TKeywordRule& Rule : Rules.Keywords)
        Keywords << &Rule.Match;
    QList<const TMatchRule*> Filters;
    for (const TMatchRule& Rule : Rules.Filters)
        Filters << &Rule;
    auto WorthAGate = [](const QList<const TMatchRule*>& List) {
        return List.size() > 4 || std::any_of(List.begin(), List.end(),
                                              [](const TMatchRule* R) { return R->Kind().Regex; });
    };
    if (WorthAGate(Keywords))
        Rules.KeywordGate = MatchGate(Keywords);
    if (WorthAGate(Filters))
        Rules.FilterGate = MatchGate(Filters);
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

bool TLineFormatter::Format(const QString& Text, std::int64_t Number, TTailLine& Line,
                            const QList<TAnsiRun>& Colors) const {
    const TLineRules& Rules = *FRules;
    if (Rules.UseFilter && !PassFilter(Text))
        return false;
    // An empty line is shown as a line (with its prefixes) unless empty lines are hidden.
    if (Text.isEmpty() && Rules.HideEmptyLines)
        return false;
    Line.MainLine = FormatLine(Text, Number);
    Line.SubLine.clear();
    Line.Marks.clear();
    Line.Colors.clear();
    Line.Number = Number;
    // Offsets in the displayed line lie past the prefix.
    const int Prefix = static_cast<int>(Line.MainLine.size() - Text.size());
    if (Rules.AnsiColors && !Colors.isEmpty()) {
        Line.Colors = Colors;
        if (Prefix > 0)
            for (TAnsiRun& Run : Line.Colors)
                Run.Start += Prefix;
    }
    if (Rules.UseKeyword) {
        Line.Marks = KeywordSpans(Text);
        if (!Line.Marks.isEmpty()) {
            Line.SubLine = FormatLine(Text, Number);
            if (Prefix > 0)
                for (TKeywordSpan& Span : Line.Marks)
                    Span.Start += Prefix;
        }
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
    if (FRules->FilterGate.isValid() && !FRules->FilterGate.match(Text).hasMatch())
        return true;
    for (const TMatchRule& Filter : FRules->Filters)
        if (Filter.Matches(Text))
            return false;
    return true;
}

QList<TKeywordSpan> TLineFormatter::KeywordSpans(const QString& Text) const {
    // Every match of every keyword is marked; where matches of two keywords overlap, the one
    // earlier in the list keeps the characters. An empty line holds none.
    QList<TKeywordSpan> Spans;
    if (Text.isEmpty())
        return Spans;
    if (FRules->KeywordGate.isValid() && !FRules->KeywordGate.match(Text).hasMatch())
        return Spans;
    for (const TKeywordRule& Rule : FRules->Keywords)
        Rule.Match.ForEachMatch(Text, [&](int Start, int Length) {
            AddUncovered(Spans, {Start, Length, Rule.Look});
        });
    return Spans;
}
