// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/MatchRule.h"

namespace {

// Lookarounds that make a whole word of a regular expression; they see a letter, digit or
// underscore as IsWordCharacter does.
const QString WordBefore = QStringLiteral("(?<![\\p{L}\\p{N}_])(?:");
const QString WordAfter = QStringLiteral(")(?![\\p{L}\\p{N}_])");

} // namespace

bool IsWordCharacter(QChar C) {
    return C.isLetterOrNumber() || C == u'_';
}

TMatchRule::TMatchRule(const QString& Pattern, TMatchKind Kind) : FPattern(Pattern), FKind(Kind) {
    if (Pattern.isEmpty())
        return;
    if (!Kind.Regex) {
        FValid = true;
        return;
    }
    QRegularExpression::PatternOptions Options = QRegularExpression::UseUnicodePropertiesOption;
    if (!Kind.MatchCase)
        Options |= QRegularExpression::CaseInsensitiveOption;
    // The pattern is checked on its own first, so that the place of a fault counts in its own
    // characters, not in the lookarounds put around it.
    FRegex.setPattern(Pattern);
    FRegex.setPatternOptions(Options);
    FValid = FRegex.isValid();
    if (FValid && Kind.WholeWord)
        FRegex.setPattern(WordBefore + Pattern + WordAfter);
    if (FValid)
        FRegex.optimize();
}

QString TMatchRule::ErrorText() const {
    if (FValid)
        return QString();
    if (FPattern.isEmpty())
        return QStringLiteral("パターンが空です");
    // The offset counts UTF-16 code units from 0; the place is told in characters from 1.
    const qsizetype Offset = std::min<qsizetype>(FRegex.patternErrorOffset(), FPattern.size());
    qsizetype Place = 1;
    for (qsizetype I = 0; I < Offset; ++I)
        if (!FPattern.at(I).isLowSurrogate())
            ++Place;
    return QStringLiteral("正規表現の %1 文字目に誤りがあります: %2")
        .arg(Place)
        .arg(FRegex.errorString());
}

qsizetype TMatchRule::NextLiteral(const QString& Text, qsizetype From) const {
    const Qt::CaseSensitivity Case = FKind.MatchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (qsizetype At = Text.indexOf(FPattern, From, Case); At >= 0;
         At = Text.indexOf(FPattern, At + 1, Case)) {
        if (!FKind.WholeWord)
            return At;
        const qsizetype End = At + FPattern.size();
        if ((At == 0 || !IsWordCharacter(Text.at(At - 1))) &&
            (End >= Text.size() || !IsWordCharacter(Text.at(End))))
            return At;
    }
    return -1;
}

bool TMatchRule::Matches(const QString& Text) const {
    if (!FValid || Text.isEmpty())
        return false;
    if (!FKind.Regex)
        return NextLiteral(Text, 0) >= 0;
    bool Found = false;
    ForEachMatch(Text, [&Found](int, int) { Found = true; });
    return Found;
}

void TMatchRule::ForEachMatch(const QString& Text,
                              const std::function<void(int, int)>& Found) const {
    if (!FValid || Text.isEmpty())
        return;
    if (!FKind.Regex) {
        for (qsizetype At = NextLiteral(Text, 0); At >= 0;
             At = NextLiteral(Text, At + FPattern.size()))
            Found(static_cast<int>(At), static_cast<int>(FPattern.size()));
        return;
    }
    QRegularExpressionMatchIterator Matches = FRegex.globalMatch(Text);
    while (Matches.hasNext()) {
        const QRegularExpressionMatch Match = Matches.next();
        // A match of no characters marks nothing.
        if (Match.capturedLength() > 0)
            Found(static_cast<int>(Match.capturedStart()),
                  static_cast<int>(Match.capturedLength()));
    }
}

QRegularExpression MatchGate(const QList<const TMatchRule*>& Rules) {
    // Group numbers change in an alternation, so a pattern that refers to a group by number or
    // name is not joined.
    static const QRegularExpression Reference(
        QStringLiteral(R"(\\[1-9gk]|\(\?P[=>]|\(\?&|\(\?R|\(\?[0-9+-])"));
    QStringList Branches;
    for (const TMatchRule* Rule : Rules) {
        if (!Rule->IsValid())
            continue;
        const TMatchKind Kind = Rule->Kind();
        QString Branch;
        if (Kind.Regex) {
            if (Rule->Pattern().contains(Reference))
                return QRegularExpression();
            Branch = Rule->Pattern();
        } else {
            // Letters beyond ASCII may fold differently in the two matchers.
            if (!Kind.MatchCase)
                for (const QChar C : Rule->Pattern())
                    if (C.unicode() > 0x7F)
                        return QRegularExpression();
            Branch = QRegularExpression::escape(Rule->Pattern());
        }
        if (Kind.WholeWord)
            Branch = WordBefore + Branch + WordAfter;
        Branches << (Kind.MatchCase ? QStringLiteral("(?-i:") : QStringLiteral("(?i:")) + Branch +
                        u')';
    }
    if (Branches.isEmpty())
        return QRegularExpression();
    QRegularExpression Gate(Branches.join(u'|'), QRegularExpression::UseUnicodePropertiesOption);
    if (!Gate.isValid())
        return QRegularExpression();
    Gate.optimize();
    return Gate;
}

QString MatchPatternError(const QString& Pattern, TMatchKind Kind) {
    return TMatchRule(Pattern, Kind).ErrorText();
}

QByteArray MatchKindText(TMatchKind Kind) {
    QByteArray Text;
    if (!Kind.MatchCase)
        Text += 'i';
    if (Kind.WholeWord)
        Text += 'w';
    if (Kind.Regex)
        Text += 'r';
    return Text;
}

TMatchKind MatchKindFromText(const QByteArray& Text) {
    TMatchKind Kind;
    Kind.MatchCase = !Text.contains('i') && !Text.contains('I');
    Kind.WholeWord = Text.contains('w') || Text.contains('W');
    Kind.Regex = Text.contains('r') || Text.contains('R');
    return Kind;
}
