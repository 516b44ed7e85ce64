// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the settings file gives for a key it lacks, where that is other than zero, false or
// empty, and the range of the line limit. The options record, the panes and the window start
// from these values, so a fresh install behaves as a settings file without those keys says.

#include "platform/SysUtils.h"

#include <cstdint>

// [Tail] and [Keyword]
constexpr bool DefCheckFileSize = true;
constexpr std::int32_t DefSleepTime = 1000;
constexpr std::int32_t DefPriority = 3;
constexpr TColor DefKeywordColor = clRed;
constexpr bool DefKeywordBold = true;
// A first run (no settings file at all) shows what a file already holds, so a quiet log opened
// shows its lines at once; a settings file without the key still reads it as off.
constexpr bool FirstRunAllOutput = true;

// Most lines a pane holds ([Tail] MaxLines), and how many of a file's last lines AllOutput
// shows: two full panes of 80-character lines stay within a few hundred megabytes (bench_limit
// measures it; docs/performance.md has the figures).
constexpr std::int32_t DefMaxLines = 200000;
constexpr std::int32_t MinMaxLines = 1000;
constexpr std::int32_t MaxMaxLines = 10000000;

// A line limit as the settings file and the options dialog take it: a number past either end
// of the range is that end; zero or a negative number is DefMaxLines.
constexpr std::int32_t MaxLinesInRange(std::int32_t Lines) {
    if (Lines <= 0)
        return DefMaxLines;
    return Lines < MinMaxLines ? MinMaxLines : (Lines > MaxMaxLines ? MaxMaxLines : Lines);
}

// [Editor]
constexpr TColor DefBGColor = clWhite;
constexpr std::int32_t DefFontSize = 11;
// The automatic text colour, which follows the theme and never vanishes on the background.
constexpr TColor DefForeColor = clWindowText;
