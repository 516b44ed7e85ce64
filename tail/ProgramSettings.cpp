// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/ProgramSettings.h"

#include "platform/CodePage.h"
#include "platform/Files.h"
#include "settings/IniFileEx.h"
#include "settings/SettingsDefaults.h"
#include "settings/SettingsFile.h"

#include <algorithm>

namespace {

const QString CommandPrefix = QStringLiteral("command:");

// Keys count from 1 in the file while indices count from 0: stem "File" with index 0 gives
// "File1", with index 9 gives "File10".
QByteArray NumberedKey(const char* Stem, int Index) {
    return QByteArray(Stem) + QByteArray::number(Index + 1);
}

// A list kept as numbered keys (File1 … File10); a missing or empty key ends it.
QStringList ReadList(const TIniFileEx& Ini, const QByteArray& Section, const char* Stem) {
    QStringList List;
    // At most MaxRecent keys are read, so a hand-added File11 is never seen.
    for (int I = 0; I < TProgramSettings::MaxRecent; ++I) {
        const QByteArray Value = Ini.ReadString(Section, NumberedKey(Stem, I), QByteArray());
        if (Value.isEmpty())
            break;
        List << platform::AnsiToDisplay(Value);
    }
    return List;
}

// The list's keys, and empty ones up to Slots (the keys the file held when read), so a shorter
// list leaves no old entry behind.
void WriteList(TSettingsValues& Values, const QByteArray& Section, const char* Stem,
               const QStringList& List, qsizetype Slots) {
    // Example: the file held 5 keys and the list now has 3; keys 4 and 5 are written empty
    // (List.value gives an empty string past the end), and ReadList stops at the first empty key.
    const qsizetype Count = std::max(List.size(), Slots);
    for (int I = 0; I < Count; ++I)
        Values.WriteString(Section, NumberedKey(Stem, I), platform::DisplayToAnsi(List.value(I)));
}

// Entry goes to the front of List, once, and the list keeps its most recent entries. A text
// that cannot stand in one line of the file is not kept.
bool PutFirst(QStringList& List, const QString& Entry) {
    // An empty entry would end the list when it is read back, and a line break would split the
    // value across lines of the file.
    if (Entry.isEmpty() || Entry.contains(QLatin1Char('\n')) || Entry.contains(QLatin1Char('\r')))
        return false;
    // Removing first keeps each entry once: an entry already listed moves to the front instead of
    // appearing twice.
    List.removeAll(Entry);
    List.prepend(Entry);
    while (List.size() > TProgramSettings::MaxRecent)
        List.removeLast();
    return true;
}

} // namespace

QString TProgramSettings::CommandEntry(const QString& Command) {
    return CommandPrefix + Command;
}

// Example: "command:make" gives "make"; "/var/log/syslog" gives an empty string.
QString TProgramSettings::EntryCommand(const QString& Entry) {
    return Entry.startsWith(CommandPrefix) ? Entry.mid(CommandPrefix.size()) : QString();
}

TProgramSettings::TProgramSettings(QString FileName, QObject* Parent)
    : QObject(Parent), FFileName(std::move(FileName)), FTail(DefaultTailSettings()) {}

QString TProgramSettings::FileName() const {
    // An empty name is looked up on every call rather than fixed at construction.
    return FFileName.isEmpty() ? SettingsFileName() : FFileName;
}

void TProgramSettings::Load() {
    // Everything is reset first, so without a file the result is a first run's settings and
    // nothing from an earlier Load survives.
    FTail = DefaultTailSettings();
    FEditor.reset();
    FPlace.reset();
    FRecent.clear();
    FCommands.clear();
    FRecentSlots = FCommandSlots = 0;
    const QString Name = FileName();
    if (platform::FileExists(Name)) {
        const TIniFileEx Ini(Name);
        FTail = ReadTailSettings(Ini);
        // The look is set whenever the file exists; keys missing from it take the defaults.
        FEditor = TEditorLook{ReadColor(Ini, "Editor", "BGColor", DefBGColor),
                              Ini.ReadInteger("Editor", "FontSize", DefFontSize),
                              Ini.ReadString("Editor", "FontName", QByteArray()),
                              ReadColor(Ini, "Editor", "ForeColor", DefForeColor)};
        // The place of a window is kept only whole: a hand-edited remnant is not used.
        if (Ini.ValueExists("Window", "Width") && Ini.ValueExists("Window", "Height")) {
            TWindowPlace Place;
            Place.Left = Ini.ReadInteger("Window", "Left", 0);
            Place.Top = Ini.ReadInteger("Window", "Top", 0);
            Place.Width = Ini.ReadInteger("Window", "Width", 0);
            Place.Height = Ini.ReadInteger("Window", "Height", 0);
            Place.Maximized = Ini.ReadBool("Window", "Maximized", false);
            Place.SubHeight = Ini.ReadInteger("Window", "SubHeight", 0);
            Place.WordWrap = Ini.ReadBool("Window", "WordWrap", false);
            Place.TopMost = Ini.ReadBool("Window", "TopMost", false);
            // Both keys present but either size zero or negative: FPlace stays empty.
            if (Place.Width > 0 && Place.Height > 0)
                FPlace = Place;
        }
        FRecent = ReadList(Ini, "Recent", "File");
        FCommands = ReadList(Ini, "Commands", "Command");
        // The slots record how many numbered keys the file holds, so WriteList can blank those a
        // shorter list no longer fills.
        FRecentSlots = FRecent.size();
        FCommandSlots = FCommands.size();
    }
    // The baseline Save compares against.
    FBaseline = Values();
}

void TProgramSettings::Save() {
    const TSettingsValues Current = Values();
    // When this throws, the baseline and slots stay as they were, so the next Save writes the same
    // changes again.
    SaveChangedSettings(FileName(), Current, FBaseline);
    FBaseline = Current;
    // The file now holds at least as many keys as the lists; the slots never shrink, so keys
    // blanked once keep being written empty.
    FRecentSlots = std::max(FRecentSlots, FRecent.size());
    FCommandSlots = std::max(FCommandSlots, FCommands.size());
}

TSettingsValues TProgramSettings::Values() const {
    TSettingsValues Values;
    WriteTailSettings(Values, FTail);
    // Without a look or place the whole section is left out of the values.
    if (FEditor) {
        Values.WriteInteger("Editor", "BGColor", FEditor->BGColor);
        Values.WriteInteger("Editor", "FontSize", FEditor->FontSize);
        Values.WriteString("Editor", "FontName", FEditor->FontName);
        Values.WriteInteger("Editor", "ForeColor", FEditor->ForeColor);
    }
    if (FPlace) {
        Values.WriteInteger("Window", "Left", FPlace->Left);
        Values.WriteInteger("Window", "Top", FPlace->Top);
        Values.WriteInteger("Window", "Width", FPlace->Width);
        Values.WriteInteger("Window", "Height", FPlace->Height);
        Values.WriteBool("Window", "Maximized", FPlace->Maximized);
        Values.WriteInteger("Window", "SubHeight", FPlace->SubHeight);
        Values.WriteBool("Window", "WordWrap", FPlace->WordWrap);
        Values.WriteBool("Window", "TopMost", FPlace->TopMost);
    }
    WriteList(Values, "Recent", "File", FRecent, FRecentSlots);
    WriteList(Values, "Commands", "Command", FCommands, FCommandSlots);
    return Values;
}

void TProgramSettings::SetTailOptions(const TTailOptions& Options) {
    // The signal is sent even when the options did not change, unlike SetEditor.
    FTail.Options = Options;
    emit OptionsChanged();
}

void TProgramSettings::SetEditor(const TEditorLook& Look) {
    // An equal look sends no signal.
    if (FEditor && *FEditor == Look)
        return;
    FEditor = Look;
    emit EditorChanged();
}

void TProgramSettings::AddRecent(const QString& Entry) {
    if (PutFirst(FRecent, Entry))
        emit RecentChanged();
}

void TProgramSettings::RemoveRecent(const QString& Entry) {
    // Only a removal that found the entry sends the signal.
    if (FRecent.removeAll(Entry) > 0)
        emit RecentChanged();
}

void TProgramSettings::AddCommand(const QString& Command) {
    // The command goes to both lists. The command list has no signal of its own; RecentChanged
    // comes from AddRecent when it accepts the entry.
    PutFirst(FCommands, Command);
    AddRecent(CommandEntry(Command));
}
