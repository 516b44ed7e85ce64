// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/DialogHooks.h"

#include <QColor>
#include <vector>

namespace dialoghooks {

TDialogHook<platform::TMsgDlgBtn(const platform::TMessageBoxRequest& Request)> MessageDlg;
TDialogHook<bool(TFileDialog& Dialog)> FileDialog;
TDialogHook<bool(TFontDialog& Dialog)> FontDialog;
TDialogHook<bool(QColor& Color)> ColorDialog;
TDialogHook<bool(QPrinter& Printer)> PrintDialog;
TDialogHook<int(TfrmTailOption& Dialog)> TailOptionDialog;
TDialogHook<int(TKeywordLookDialog& Dialog)> KeywordLookDialog;
TDialogHook<int(TAboutBox& Box)> AboutBox;
TDialogHook<int(TdlgCommand& Dialog)> CommandDialog;

namespace {

// The answer Hook has now, and a call that installs it again.
template <typename THook> std::function<void()> Keep(THook& Hook) {
    return [&Hook, Answer = Hook.Answer()] { Hook.Set(Answer); };
}

} // namespace

std::function<void()> Save() {
    // Every hook above, so that a guard puts back all of them.
    std::vector<std::function<void()>> Restores{
        Keep(MessageDlg),        Keep(FileDialog),  Keep(FontDialog),
        Keep(ColorDialog),       Keep(PrintDialog), Keep(TailOptionDialog),
        Keep(KeywordLookDialog), Keep(AboutBox),    Keep(CommandDialog)};
    return [Restores = std::move(Restores)] {
        for (const auto& Restore : Restores)
            Restore();
    };
}

} // namespace dialoghooks
