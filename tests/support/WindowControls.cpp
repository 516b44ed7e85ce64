// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/WindowControls.h"

#include "commands/Actions.h"
#include "dialogs/FileDialog.h"
#include "gui/DialogHooks.h"

#include <optional>

// The previous answer is saved and set again after the command. The hook copies the dialog as the
// command filled it and returns false, which stands for cancel. A command that opens no dialog
// ends the test run with qFatal.
TFileDialog testsupport::FileDialogOpenedBy(const QObject* Window, const char* Command) {
    std::optional<TFileDialog> Opened;
    const auto Before = dialoghooks::FileDialog.Answer();
    dialoghooks::FileDialog.Set([&Opened](TFileDialog& Dialog) {
        Opened.emplace(Dialog);
        return false;
    });
    ControlOf<TAction>(Window, Command)->Execute();
    dialoghooks::FileDialog.Set(Before);
    if (!Opened)
        qFatal("The command %s opened no file dialog", Command);
    return *Opened;
}
