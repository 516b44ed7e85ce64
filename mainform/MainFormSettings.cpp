// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's settings: loaded from the settings file at creation, written back when the
// window closes, and the command that edits the tail options.

#include "dialogs/TailOptionDialog.h"
#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "platform/Files.h"
#include "settings/IniFileEx.h"
#include "settings/SettingsDefaults.h"
#include "settings/SettingsFile.h"
#include "settings/SettingsValues.h"
#include "tail/TailSettings.h"

void TMainForm::LoadSettings() {
    const QString Name = SettingsFileName();
    if (!platform::FileExists(Name)) {
        // First run: the options the file would give for missing keys; panes as laid out.
        FSession.SetSettings(DefaultTailSettings());
        ShowHighlightOptions();
        FSettingsBaseline = CurrentSettings();
        return;
    }
    const TIniFileEx Ini(Name);
    FSession.SetSettings(ReadTailSettings(Ini));
    ShowHighlightOptions();

    MainEditor->SetBGColor(ReadColor(Ini, "Editor", "BGColor", DefBGColor));
    TTextAttributes Default = MainEditor->DefAttributes();
    Default.SetSize(Ini.ReadInteger("Editor", "FontSize", DefFontSize));
    Default.SetName(platform::AnsiToDisplay(Ini.ReadString("Editor", "FontName", QByteArray())));
    Default.SetColor(ReadColor(Ini, "Editor", "ForeColor", DefForeColor));
    SubEditor->SetBGColor(MainEditor->BGColor());
    ShareDefaultLook();

    // What this window changes from now on is what its close writes.
    FSettingsBaseline = CurrentSettings();
}

void TMainForm::SaveSettings() {
    const TSettingsValues Current = CurrentSettings();
    SaveChangedSettings(SettingsFileName(), Current, FSettingsBaseline);
    FSettingsBaseline = Current;
}

TSettingsValues TMainForm::CurrentSettings() const {
    TSettingsValues Ini;
    WriteTailSettings(Ini, FSession.Settings());

    // The panes' default text as the user set it (face, size, colour; the automatic colour
    // and other system colours stay system colours), which both panes share.
    const TTextAttributes Default = MainEditor->DefAttributes();
    Ini.WriteInteger("Editor", "BGColor", MainEditor->BGColor());
    Ini.WriteInteger("Editor", "FontSize", Default.Size());
    Ini.WriteString("Editor", "FontName", platform::DisplayToAnsi(Default.Name()));
    Ini.WriteInteger("Editor", "ForeColor", Default.Color());
    return Ini;
}

void TMainForm::miTailOptionsClick(QObject* /*Sender*/) {
    frmTailOption->LoadOptions(FSession.TailOptions());
    if (frmTailOption->ShowModal() != QDialog::Accepted)
        return;
    // Replaces the options as a whole; they apply at once to the running session, so that no
    // line is lost by changing a keyword.
    TTailOptions Options;
    frmTailOption->StoreOptions(Options);
    // The ANSI colours are the 表示 menu's, not the dialog's.
    Options.AnsiColors = FSession.TailOptions().AnsiColors;
    SetTailOptions(Options);
}
