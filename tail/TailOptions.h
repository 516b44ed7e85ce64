// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The options of one tail session, and the comma text in which keyword lists and flag lists
// are written.

#include "platform/SysUtils.h"
#include "settings/SettingsDefaults.h"

#include <QByteArray>
#include <QList>
#include <array>
#include <cstdint>

constexpr int MaxKeywordFlags = 256;

// No colour: a keyword look without a background of its own.
constexpr TColor clNone = 0x1FFFFFFF;

// How a keyword or filter entry is matched. The default is a literal, case-sensitive match
// anywhere in the line, which is what every entry of an older settings file means.
struct TMatchKind {
    bool MatchCase = true;
    // The match neither starts after nor ends before a letter, digit or underscore.
    bool WholeWord = false;
    // The entry is a regular expression (Perl syntax), not literal text.
    bool Regex = false;

    bool operator==(const TMatchKind&) const = default;
};

// The look of a keyword's matches. An entry whose look is not its own takes the common keyword
// look (KeywordColor, KeywordStyle), as every entry of an older settings file does.
struct TKeywordLook {
    bool Own = false;
    TColor Color = clRed;
    // clNone: the text keeps its background.
    TColor Background = clNone;
    TFontStyles Style = fsBold;

    bool operator==(const TKeywordLook&) const = default;
};

// A plain value: copying copies everything; a default-constructed record holds zero, false or
// empty in every field but MaxLines and AnsiColors, which hold their defaults. Strings are byte
// strings in the ANSI code page.
struct TTailOptions {
    bool OutCounter = false;
    bool OutDateTime = false;
    bool CheckTimeStamp = false;
    bool CheckFileSize = false;
    std::int32_t SleepTime = 0;
    bool UseKeyword = false;
    bool UseFilter = false;
    QByteArray Keywords; // comma text
    QByteArray Filter;   // comma text
    std::array<bool, MaxKeywordFlags> KeywordFlags{};
    std::array<bool, MaxKeywordFlags> FilterFlags{};
    bool AllOutput = false;
    std::int32_t Priority = 0;
    TColor KeywordColor = 0;
    TFontStyles KeywordStyle = 0;
    // Most lines a pane holds; 0 or less stands for DefMaxLines.
    std::int32_t MaxLines = DefMaxLines;
    // Empty lines of the file are counted but not shown (blank lines are shown by default).
    bool HideEmptyLines = false;
    // Entry i belongs to entry i of Keywords or Filter; a list shorter than its entries gives
    // the rest the default (TMatchKind{}, the common look).
    QList<TMatchKind> KeywordMatch;
    QList<TMatchKind> FilterMatch;
    QList<TKeywordLook> KeywordLooks;
    // ANSI colour sequences in a line become its formats; off, they are only taken out.
    bool AnsiColors = true;

    // Entry I's match kind and look, the default where the list has none.
    TMatchKind KeywordMatchAt(qsizetype I) const { return KeywordMatch.value(I); }
    TMatchKind FilterMatchAt(qsizetype I) const { return FilterMatch.value(I); }
    TKeywordLook KeywordLookAt(qsizetype I) const { return KeywordLooks.value(I); }

    bool operator==(const TTailOptions&) const = default;
};

// The style set of the three boxes the dialogs offer.
constexpr TFontStyles StylesOf(bool Bold, bool Italic, bool Underline) {
    return TFontStyles((Bold ? fsBold : 0) | (Italic ? fsItalic : 0) |
                       (Underline ? fsUnderline : 0));
}

// Drops the default entries at the end of a per-entry list (KeywordMatch, FilterMatch,
// KeywordLooks): they mean what a missing entry means, so records compare as they behave.
template <typename T> void TrimDefaults(QList<T>& Values) {
    while (!Values.isEmpty() && Values.last() == T())
        Values.removeLast();
}

// Splits comma text into its entries (multibyte-aware: a trailing byte is never a separator).
QList<QByteArray> CommaTextToList(const QByteArray& Text);
// Joins entries as comma text, quoting those that need it.
QByteArray ListToCommaText(const QList<QByteArray>& Entries);
