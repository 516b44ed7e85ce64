// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's settings: taken from the program's settings at creation, written back to
// the settings file when the window closes, and the command that edits the tail options. The
// options and the panes' look are the program's: what one window changes, every window takes.

#include "dialogs/TailOptionDialog.h"
#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "settings/SettingsValues.h"
#include "tail/TailSettings.h"

void TMainForm::LoadSettings() {
    // The program read the settings file once, at its start.
    FSession.SetSettings(FProgram->Tail());
    ShowHighlightOptions();
    if (FProgram->Editor())
        ProgramEditorChanged();
}

void TMainForm::SaveSettings() {
    PublishEditorLook();
    FProgram->Save();
}

TSettingsValues TMainForm::CurrentSettings() const {
    TSettingsValues Ini = FProgram->Values();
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

void TMainForm::PublishEditorLook() {
    const TTextAttributes Default = MainEditor->DefAttributes();
    FProgram->SetEditor({MainEditor->BGColor(), Default.Size(),
                         platform::DisplayToAnsi(Default.Name()), Default.Color()});
}

void TMainForm::ProgramEditorChanged() {
    const TEditorLook& Look = *FProgram->Editor();
    MainEditor->SetBGColor(Look.BGColor);
    TTextAttributes Default = MainEditor->DefAttributes();
    Default.SetSize(Look.FontSize);
    Default.SetName(platform::AnsiToDisplay(Look.FontName));
    Default.SetColor(Look.ForeColor);
    SubEditor->SetBGColor(MainEditor->BGColor());
    ShareDefaultLook();
}

void TMainForm::ProgramOptionsChanged() {
    // They apply at once to this window's running session, so that no line is lost by
    // changing a keyword, and to its next start.
    FSession.SetTailOptions(FProgram->Tail().Options);
    ShowHighlightOptions();
}

void TMainForm::miTailOptionsClick(QObject* /*Sender*/) {
    frmTailOption->LoadOptions(FSession.TailOptions());
    if (frmTailOption->ShowModal() != QDialog::Accepted)
        return;
    // Replaces the options as a whole, in every window.
    TTailOptions Options;
    frmTailOption->StoreOptions(Options);
    // The ANSI colours are the 表示 menu's, not the dialog's.
    Options.AnsiColors = FSession.TailOptions().AnsiColors;
    SetTailOptions(Options);
}
