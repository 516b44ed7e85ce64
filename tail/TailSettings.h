// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The keys of "[Tail]" and "[Keyword]" in the settings file: the options record, the encoding
// a newly opened file starts with, and the folder of the last file followed.

#include "platform/Encoding.h"
#include "tail/TailOptions.h"

#include <QByteArray>
#include <QString>

class TIniFileEx;
class TSettingsValues;

struct TTailSettings {
    TTailOptions Options;
    // "[Tail] Encoding": the encoding a newly opened file is read in (Auto: found from it).
    platform::TEncoding DefaultEncoding = platform::TEncoding::Auto;
    // "[Tail] LastFolder": where the file dialogs start; empty while none is known.
    QString LastFolder;
};

// The options record as a settings file without any "Tail" or "Keyword" keys loads it: size
// detection, 1000 ms, normal priority, red bold keywords, DefMaxLines lines, everything else
// off or empty.
TTailOptions DefaultTailOptions();
// The settings of a first run: the options above with AllOutput on (FirstRunAllOutput), the
// encoding found from each file, no folder.
TTailSettings DefaultTailSettings();

// Reads the keys from Ini; a missing key or a value that is no number gives the key's default
// (settings/SettingsDefaults.h).
TTailSettings ReadTailSettings(const TIniFileEx& Ini);
// Writes the keys into Values in the order a new settings file gets them. LastFolder is written
// only when a folder is known and it can stand in a line of the file.
void WriteTailSettings(TSettingsValues& Values, const TTailSettings& Settings);

// The encoding a newly opened file is read in, as "[Tail] Encoding" holds it: "Auto" (decide
// from the file), "UTF-8", "Shift_JIS", "EUC-JP", "UTF-16LE", "UTF-16BE", "ISO-2022-JP" or
// "System" (the system code page). Read without regard to ASCII case; any other text reads as
// Default.
QByteArray EncodingSettingName(platform::TEncoding Encoding);
platform::TEncoding EncodingFromSetting(const QByteArray& Name, platform::TEncoding Default);
