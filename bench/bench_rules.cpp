// SPDX-License-Identifier: GPL-3.0-or-later
// Figures for the line rules: lines per second through the line formatter in batches of 300
// lines (as the worker hands them over), with line numbers and time stamps on, for no rules, 20
// literal keyword rules and 20 regular-expression keyword rules (with a filter of each kind).
// Every tenth line holds one of the keywords.
// Prints figures only; --small runs each part on a small size.

#include "tail/LineFormatter.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <cstring>

namespace {

QString Line80(int I) {
    QString Text = QString::number(I).rightJustified(6, u'0') + u' ';
    while (Text.size() < 80)
        Text += QStringLiteral("request served in 12 ms ");
    Text.truncate(80);
    if (I % 10 == 0)
        Text.replace(10, 7, QStringLiteral("WARN_%1").arg(I % 20, 2, 10, QLatin1Char('0')));
    return Text;
}

enum class TKind { None, Literal, Regex };

TTailOptions RuleOptions(TKind Kind) {
    TTailOptions Options;
    Options.OutCounter = true;
    Options.OutDateTime = true;
    Options.UseKeyword = Kind != TKind::None;
    Options.UseFilter = Kind != TKind::None;
    QList<QByteArray> Keywords;
    for (int I = 0; I < 20; ++I) {
        Keywords << (Kind == TKind::Regex
                         ? QByteArray("WARN_") + QByteArray::number(I) + "\\d*"
                         : QByteArray("WARN_") + QByteArray::number(I).rightJustified(2, '0'));
        Options.KeywordFlags[size_t(I)] = true;
        if (Kind == TKind::Regex)
            Options.KeywordMatch.append(TMatchKind{true, false, true});
    }
    Options.Keywords = ListToCommaText(Keywords);
    Options.Filter = Kind == TKind::Regex ? "^never\\d+" : "never";
    Options.FilterFlags[0] = true;
    if (Kind == TKind::Regex)
        Options.FilterMatch.append(TMatchKind{true, false, true});
    return Options;
}

double LinesPerSecond(TKind Kind, int Lines) {
    QList<QString> Text;
    for (int I = 0; I < 300; ++I)
        Text << Line80(I);
    TLineFormatter Formatter(std::make_shared<const TLineRules>(LineRulesFrom(RuleOptions(Kind))));
    QList<TTailLine> Batch;
    int SubLines = 0;
    QElapsedTimer Timer;
    Timer.start();
    for (int Done = 0; Done < Lines;) {
        Batch.clear();
        for (int I = 0; I < 300 && Done < Lines; ++I, ++Done) {
            TTailLine& Line = Batch.emplace_back();
            if (Formatter.Format(Text.at(I), Done + 1, Line) && !Line.SubLine.isEmpty())
                ++SubLines;
        }
    }
    const double Rate = Lines / (Timer.nsecsElapsed() / 1e9);
    if (SubLines != Lines / 10 && Kind != TKind::None)
        std::printf("  (unexpected: %d keyword lines)\n", SubLines);
    return Rate;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication App(argc, argv);
    const bool Small = argc > 1 && std::strcmp(argv[1], "--small") == 0;
    const int Lines = Small ? 3000 : 600000;
    std::printf("line rules, batches of 300 lines of 80 characters with number and time stamp:\n");
    const double None = LinesPerSecond(TKind::None, Lines);
    const double Literal = LinesPerSecond(TKind::Literal, Lines);
    const double Regex = LinesPerSecond(TKind::Regex, Lines);
    std::printf("  no rules:                     %10.0f lines/s\n", None);
    std::printf("  20 literal keywords, filter:  %10.0f lines/s\n", Literal);
    std::printf("  20 regex keywords, filter:    %10.0f lines/s (%.2f x literal)\n", Regex,
                Regex / Literal);
    return 0;
}
