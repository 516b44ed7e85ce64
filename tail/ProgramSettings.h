// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's settings, shared by all its windows: read from the settings file once, at the
// start, and written when a window closes. Every window starts from them and writes into them,
// so a close always writes the same options whichever window it is, and no window's close loses
// another's change. The write takes only what changed since the file was read or last written,
// over the file as it is then (SettingsValues.h), so another copy of the program running on the
// same file keeps its changes too.

#include "settings/SettingsValues.h"
#include "tail/TailSettings.h"

#include <QObject>
#include <QStringList>
#include <optional>

// "[Editor]": the panes' background and default text.
struct TEditorLook {
    TColor BGColor = 0;
    std::int32_t FontSize = 0;
    QByteArray FontName; // in the system code page, as the file holds it
    TColor ForeColor = 0;
    friend bool operator==(const TEditorLook&, const TEditorLook&) = default;
};

// "[Window]": the last closed window's place and view, which the next start's first window takes.
struct TWindowPlace {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    bool Maximized = false;
    int SubHeight = 0; // the lower pane's height as the user left it
    bool WordWrap = false;
    bool TopMost = false;
    friend bool operator==(const TWindowPlace&, const TWindowPlace&) = default;
};

class TProgramSettings : public QObject {
    Q_OBJECT
public:
    // Entries kept in 最近使ったファイル and in the command dialog's list.
    static constexpr int MaxRecent = 10;
    // How a command is kept among the recent entries, which are otherwise absolute paths and
    // ssh:// addresses.
    static QString CommandEntry(const QString& Command);
    // The command of an entry made by CommandEntry; empty for any other entry.
    static QString EntryCommand(const QString& Entry);

    // FileName empty: the settings file of the run (SettingsFileName), looked up at each Load
    // and Save.
    explicit TProgramSettings(QString FileName, QObject* Parent = nullptr);
    QString FileName() const;

    // Reads the settings file; without one, the settings of a first run. Throws when the file
    // exists but cannot be read.
    void Load();
    // Writes what changed since the last Load or Save. Throws Exception("%s に書き込めません…")
    // when the file cannot be written; it then keeps its old content.
    void Save();
    // Everything as the settings file keeps it.
    TSettingsValues Values() const;

    const TTailSettings& Tail() const { return FTail; }
    // The options every window's session uses from now on (OptionsChanged).
    void SetTailOptions(const TTailOptions& Options);
    void SetLastFolder(const QString& Folder) { FTail.LastFolder = Folder; }

    // The panes' look; none while no settings file gave one and no window set one.
    const std::optional<TEditorLook>& Editor() const { return FEditor; }
    void SetEditor(const TEditorLook& Look);
    const std::optional<TWindowPlace>& Place() const { return FPlace; }
    void SetPlace(const TWindowPlace& Place) { FPlace = Place; }

    // Newest first: absolute paths of files and FIFOs, ssh:// addresses, and commands
    // (CommandEntry). Adding an entry moves it to the front; the list keeps MaxRecent.
    const QStringList& Recent() const { return FRecent; }
    void AddRecent(const QString& Entry);
    void RemoveRecent(const QString& Entry);
    // The commands followed, newest first, for the command dialog.
    const QStringList& Commands() const { return FCommands; }
    void AddCommand(const QString& Command);

signals:
    void OptionsChanged();
    void EditorChanged();
    void RecentChanged();

private:
    QString FFileName;
    TTailSettings FTail;
    std::optional<TEditorLook> FEditor;
    std::optional<TWindowPlace> FPlace;
    QStringList FRecent;
    QStringList FCommands;
    // How many numbered keys of each list the file holds.
    qsizetype FRecentSlots = 0;
    qsizetype FCommandSlots = 0;
    // The values as the file held them when read or last written.
    TSettingsValues FBaseline;
};
