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

// A plain value: copying copies everything; a default-constructed record holds zero, false or
// empty in every field but MaxLines, which holds its default. Strings are byte strings in the ANSI
// code page.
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

    bool operator==(const TTailOptions&) const = default;
};

// Splits comma text into its entries (multibyte-aware: a trailing byte is never a separator).
QList<QByteArray> CommaTextToList(const QByteArray& Text);
// Joins entries as comma text, quoting those that need it.
QByteArray ListToCommaText(const QList<QByteArray>& Entries);
