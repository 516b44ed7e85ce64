// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One keyword or filter entry made ready to match decoded lines: literal text or a regular
// expression (Perl syntax), with or without letter case, anywhere or as a whole word. A match
// of no characters never counts, so a pattern that matches the empty string colours nothing
// and never makes every line a keyword line or hides every line.

#include "tail/TailOptions.h"

#include <QRegularExpression>
#include <QString>
#include <functional>

class TMatchRule {
public:
    TMatchRule(const QString& Pattern, TMatchKind Kind);

    const QString& Pattern() const { return FPattern; }
    TMatchKind Kind() const { return FKind; }
    // False for a regular expression that does not compile (and for an empty pattern): such a
    // rule never matches.
    bool IsValid() const { return FValid; }
    // Why the pattern does not compile, with the place (1-based character), in Japanese;
    // empty for a valid rule.
    QString ErrorText() const;

    // True when a match of at least one character occurs in Text.
    bool Matches(const QString& Text) const;
    // Calls Found with the offset and length of every match of at least one character, left
    // to right, not overlapping one another.
    void ForEachMatch(const QString& Text, const std::function<void(int, int)>& Found) const;

private:
    // The first literal match at or after From that counts (whole word when asked); -1 when
    // none.
    qsizetype NextLiteral(const QString& Text, qsizetype From) const;

    QString FPattern;
    TMatchKind FKind;
    bool FValid = false;
    QRegularExpression FRegex;
};

// One regular expression that matches wherever any of Rules matches (an alternation of them
// all), to pass over the many lines none of them matches in one scan. Invalid when the rules
// cannot be joined without changing what they match (back references, a literal that ignores
// the case of letters beyond ASCII): then every rule is tried on every line.
QRegularExpression MatchGate(const QList<const TMatchRule*>& Rules);

// The text the options dialog shows for a pattern that does not compile; empty when it does.
QString MatchPatternError(const QString& Pattern, TMatchKind Kind);

// A letter, digit or underscore: what a whole-word match may not touch on either side.
bool IsWordCharacter(QChar C);

// A match kind as the settings file keeps it: "i" (ignore case), "w" (whole word) and "r"
// (regular expression), in that order; the default kind is the empty text. Letters not known
// are ignored.
QByteArray MatchKindText(TMatchKind Kind);
TMatchKind MatchKindFromText(const QByteArray& Text);
