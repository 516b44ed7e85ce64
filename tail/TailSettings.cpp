// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/TailSettings.h"

#include "platform/CodePage.h"
#include "settings/IniFileEx.h"
#include "settings/IntText.h"
#include "settings/SettingsDefaults.h"
#include "settings/SettingsValues.h"

#include <array>

namespace {

// A flag list: entry i checked when the lowest 8 bits of its number are not zero. Only the
// first 256 entries are taken; an entry that is not a number is unchecked.
void ReadFlags(const TIniFileEx& Ini, const QByteArray& Key,
               std::array<bool, MaxKeywordFlags>& Flags) {
    // Clearing first leaves every flag past the last entry unchecked, and all of them unchecked
    // when the key is missing.
    Flags.fill(false);
    const QList<QByteArray> Entries = CommaTextToList(Ini.ReadString("Tail", Key, QByteArray()));
    for (qsizetype i = 0; i < Entries.size() && i < MaxKeywordFlags; ++i)
        Flags[size_t(i)] = (StrToIntDef(Entries[i], 0) & 0xFF) != 0;
}

// One "1" or "0" per entry of List; entries past the 256 flags are "0".
void WriteFlags(TSettingsValues& Ini, const QByteArray& Key, const QByteArray& List,
                const std::array<bool, MaxKeywordFlags>& Flags) {
    // The count follows the comma list of keywords or filters, not the flag array, so a list of
    // three entries always writes three flags, such as "1,0,0".
    const qsizetype Count = CommaTextToList(List).size();
    QList<QByteArray> Entries;
    Entries.reserve(Count);
    for (qsizetype i = 0; i < Count; ++i)
        Entries << QByteArray(i < MaxKeywordFlags && Flags[size_t(i)] ? "1" : "0");
    Ini.WriteString("Tail", Key, ListToCommaText(Entries));
}

// Pairs each encoding with its text in the settings file; both lookups below scan it in order and
// stop at the first match.
struct TEncodingName {
    platform::TEncoding Encoding;
    const char* Name;
};
constexpr TEncodingName EncodingNames[] = {
    {platform::TEncoding::Auto, "Auto"},
    {platform::TEncoding::Utf8, "UTF-8"},
    {platform::TEncoding::ShiftJis, "Shift_JIS"},
    {platform::TEncoding::EucJp, "EUC-JP"},
    {platform::TEncoding::Utf16LE, "UTF-16LE"},
    {platform::TEncoding::Utf16BE, "UTF-16BE"},
    {platform::TEncoding::Iso2022Jp, "ISO-2022-JP"},
    {platform::TEncoding::System, "System"},
};

} // namespace

TTailOptions DefaultTailOptions() {
    TTailOptions Options;
    Options.CheckFileSize = DefCheckFileSize;
    Options.SleepTime = DefSleepTime;
    Options.Priority = DefPriority;
    Options.KeywordColor = DefKeywordColor;
    // DefKeywordBold picks between bold and no style at all, matching what ReadTailSettings gets
    // when the "[Keyword] Bold" key is missing.
    Options.KeywordStyle = DefKeywordBold ? fsBold : 0;
    Options.MaxLines = DefMaxLines;
    return Options;
}

TTailSettings DefaultTailSettings() {
    TTailSettings Settings;
    Settings.Options = DefaultTailOptions();
    // Only a first run turns AllOutput on this way; a settings file that lacks the key reads it as
    // off in ReadTailSettings.
    Settings.Options.AllOutput = FirstRunAllOutput;
    return Settings;
}

TTailSettings ReadTailSettings(const TIniFileEx& Ini) {
    TTailSettings Settings;
    TTailOptions& Options = Settings.Options;
    Options.OutCounter = Ini.ReadBool("Tail", "OutCounter", false);
    Options.OutDateTime = Ini.ReadBool("Tail", "OutDateTime", false);
    Options.CheckTimeStamp = Ini.ReadBool("Tail", "CheckTimeStamp", false);
    Options.CheckFileSize = Ini.ReadBool("Tail", "CheckFileSize", DefCheckFileSize);
    Options.SleepTime = Ini.ReadInteger("Tail", "SleepTime", DefSleepTime);
    Options.Keywords = Ini.ReadString("Tail", "Keywords", QByteArray());
    Options.Filter = Ini.ReadString("Tail", "Filter", QByteArray());
    Options.UseKeyword = Ini.ReadBool("Tail", "UseKeyword", false);
    Options.UseFilter = Ini.ReadBool("Tail", "UseFilter", false);
    Options.AllOutput = Ini.ReadBool("Tail", "AllOutput", false);
    Options.Priority = Ini.ReadInteger("Tail", "Priority", DefPriority);
    Options.KeywordColor = ReadColor(Ini, "Keyword", "Color", DefKeywordColor);

    // The style is rebuilt from three separate booleans under "[Keyword]", each adding its bit to
    // zero.
    Options.KeywordStyle = 0;
    if (Ini.ReadBool("Keyword", "Bold", DefKeywordBold))
        Options.KeywordStyle |= fsBold;
    if (Ini.ReadBool("Keyword", "Underline", false))
        Options.KeywordStyle |= fsUnderline;
    if (Ini.ReadBool("Keyword", "Italic", false))
        Options.KeywordStyle |= fsItalic;

    // Each flag array lines up by position with the comma list read just above it, Keywords for
    // KeywordFlags and Filter for FilterFlags.
    ReadFlags(Ini, "KeywordFlags", Options.KeywordFlags);
    ReadFlags(Ini, "FilterFlags", Options.FilterFlags);
    // The stored value goes through MaxLinesInRange before the options keep it.
    Options.MaxLines = MaxLinesInRange(Ini.ReadInteger("Tail", "MaxLines", DefMaxLines));
    Options.HideEmptyLines = Ini.ReadBool("Tail", "HideEmptyLines", false);
    // A missing key, or text that names no encoding in the table, gives Auto here.
    Settings.DefaultEncoding = EncodingFromSetting(Ini.ReadString("Tail", "Encoding", QByteArray()),
                                                   platform::TEncoding::Auto);
    // The folder is kept in the file as code-page bytes and shown as display text;
    // WriteTailSettings turns it back with DisplayToAnsi.
    Settings.LastFolder =
        platform::AnsiToDisplay(Ini.ReadString("Tail", "LastFolder", QByteArray()));
    return Settings;
}

void WriteTailSettings(TSettingsValues& Ini, const TTailSettings& Settings) {
    const TTailOptions& Options = Settings.Options;
    Ini.WriteBool("Tail", "OutCounter", Options.OutCounter);
    Ini.WriteBool("Tail", "OutDateTime", Options.OutDateTime);
    Ini.WriteBool("Tail", "CheckTimeStamp", Options.CheckTimeStamp);
    Ini.WriteBool("Tail", "CheckFileSize", Options.CheckFileSize);
    Ini.WriteInteger("Tail", "SleepTime", Options.SleepTime);
    Ini.WriteString("Tail", "Keywords", Options.Keywords);
    Ini.WriteString("Tail", "Filter", Options.Filter);
    Ini.WriteBool("Tail", "UseKeyword", Options.UseKeyword);
    Ini.WriteBool("Tail", "UseFilter", Options.UseFilter);
    Ini.WriteBool("Tail", "AllOutput", Options.AllOutput);
    Ini.WriteInteger("Tail", "Priority", Options.Priority);
    // The flag count is taken from the same Keywords and Filter text written just above, so
    // reading the file back pairs each flag with its entry again.
    WriteFlags(Ini, "KeywordFlags", Options.Keywords, Options.KeywordFlags);
    WriteFlags(Ini, "FilterFlags", Options.Filter, Options.FilterFlags);
    Ini.WriteInteger("Tail", "MaxLines", Options.MaxLines);
    Ini.WriteBool("Tail", "HideEmptyLines", Options.HideEmptyLines);
    Ini.WriteString("Tail", "Encoding", EncodingSettingName(Settings.DefaultEncoding));
    // A folder name with a line break cannot be a value of the file: it is not kept, the other
    // keys are.
    const QString& Folder = Settings.LastFolder;
    if (!Folder.isEmpty() && !Folder.contains(u'\n') && !Folder.contains(u'\r'))
        Ini.WriteString("Tail", "LastFolder", platform::DisplayToAnsi(Folder));

    // The colour is stored as a plain integer and comes back through ReadColor.
    Ini.WriteInteger("Keyword", "Color", Options.KeywordColor);
    // Each of the three style bits becomes a key of its own; any other bit in KeywordStyle is not
    // stored.
    Ini.WriteBool("Keyword", "Bold", Options.KeywordStyle & fsBold);
    Ini.WriteBool("Keyword", "Underline", Options.KeywordStyle & fsUnderline);
    Ini.WriteBool("Keyword", "Italic", Options.KeywordStyle & fsItalic);
}

QByteArray EncodingSettingName(platform::TEncoding Encoding) {
    for (const TEncodingName& Entry : EncodingNames)
        if (Entry.Encoding == Encoding)
            return Entry.Name;
    // An encoding missing from the table is written as "Auto", which reads back as Auto.
    return "Auto";
}

platform::TEncoding EncodingFromSetting(const QByteArray& Name, platform::TEncoding Default) {
    // Trimming and the case-insensitive compare let " utf-8 " match "UTF-8"; empty text matches no
    // entry and returns Default.
    const QByteArray Trimmed = Name.trimmed();
    for (const TEncodingName& Entry : EncodingNames)
        if (Trimmed.compare(Entry.Name, Qt::CaseInsensitive) == 0)
            return Entry.Encoding;
    return Default;
}
