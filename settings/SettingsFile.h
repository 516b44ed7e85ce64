#pragma once

// Where the settings file is and what it holds for a key that is missing.

#include "tail/redefines.h"

#include <QString>

// The executable's full path with its extension replaced by ".ini" (a name without an
// extension gets ".ini" appended), unless a path was set with SetSettingsFileName.
QString SettingsFileName();
// Overrides the settings file's path; an empty name restores the default. Tests use it so
// that they never write beside the test executable.
void SetSettingsFileName(const QString& Name);

// The options record as a settings file without any "Tail" or "Keyword" keys loads it: size
// detection, 1000 ms, normal priority, red bold keywords, everything else off or empty.
TTailOptions DefaultTailOptions();

// Defaults of the keys that have one other than zero, false or empty.
constexpr bool DefCheckFileSize = true;
constexpr std::int32_t DefSleepTime = 1000;
constexpr std::int32_t DefPriority = 3;
constexpr TColor DefKeywordColor = clRed;
constexpr bool DefKeywordBold = true;
constexpr TColor DefBGColor = clWhite;
constexpr std::int32_t DefFontSize = 11;
constexpr TColor DefForeColor = clBlack;
