#pragma once

// Where the settings file is and what it holds for a key that is missing.

#include "platform/Encoding.h"
#include "tail/redefines.h"

#include <QString>

// The settings file of this run: the one LocateSettingsFile picks for the running program and
// the process's XDG_CONFIG_HOME and home folder, unless a path was set with SetSettingsFileName.
QString SettingsFileName();
// Overrides the settings file's path; an empty name restores the default. Tests use it so
// that they never write beside the test executable.
void SetSettingsFileName(const QString& Name);

// The settings file for the program at ExePath:
//  1. beside the program (its path with ".ini" in place of its extension) when that file
//     exists and can be written: a portable copy keeps its settings with it;
//  2. beside the program too when the program's folder can be written and the program is not
//     an installed one (see IsInstalledProgram), so a copy unpacked or built in a folder of
//     its own is portable from its first close on;
//  3. otherwise "vantrel/vantrel.ini" under XdgConfigHome, or under Home/.config when
//     XdgConfigHome is empty or not an absolute path (as the XDG base directory rules say).
QString LocateSettingsFile(const QString& ExePath, const QString& XdgConfigHome,
                           const QString& Home);

// True for a program in a folder named "bin" (where the install rules and the package put it,
// whatever the prefix: /usr, /usr/local, ~/.local) or anywhere under /usr. Such a folder holds
// many programs and no one user's settings; root can write it, so without this rule
// `sudo vantrel` would leave a vantrel.ini owned by root in /usr/bin.
bool IsInstalledProgram(const QString& ExePath);

// Creates the folders of FileName that do not exist yet, each readable by its owner alone (the
// settings folder under ~/.config on a first close). False when one cannot be created.
bool MakeSettingsFolder(const QString& FileName);

// The options record as a settings file without any "Tail" or "Keyword" keys loads it: size
// detection, 1000 ms, normal priority, red bold keywords, DefMaxLines lines, everything else
// off or empty.
TTailOptions DefaultTailOptions();

// The encoding a newly opened file is read in, as "[Tail] Encoding" holds it: "Auto" (decide
// from the file), "UTF-8", "Shift_JIS", "EUC-JP", "UTF-16LE", "UTF-16BE", "ISO-2022-JP" or
// "System" (the system code page). Read without regard to ASCII case; any other text reads as
// Default.
QByteArray EncodingSettingName(platform::TEncoding Encoding);
platform::TEncoding EncodingFromSetting(const QByteArray& Name, platform::TEncoding Default);

// Defaults of the keys that have one other than zero, false or empty.
constexpr bool DefCheckFileSize = true;
constexpr std::int32_t DefSleepTime = 1000;
constexpr std::int32_t DefPriority = 3;
constexpr TColor DefKeywordColor = clRed;
constexpr bool DefKeywordBold = true;
constexpr TColor DefBGColor = clWhite;
constexpr std::int32_t DefFontSize = 11;
// The automatic text colour, which follows the theme and never vanishes on the background.
constexpr TColor DefForeColor = clWindowText;
// The range of "MaxLines" (DefMaxLines by default).
constexpr std::int32_t MinMaxLines = 1000;
constexpr std::int32_t MaxMaxLines = 10000000;

// A line limit as the settings file and the options dialog take it: a number past either end
// of the range is that end; zero or a negative number is DefMaxLines.
constexpr std::int32_t MaxLinesInRange(std::int32_t Lines) {
    if (Lines <= 0)
        return DefMaxLines;
    return Lines < MinMaxLines ? MinMaxLines : (Lines > MaxMaxLines ? MaxMaxLines : Lines);
}
