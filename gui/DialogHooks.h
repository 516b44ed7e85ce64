// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Test seams for the program's modal user interface, all of one shape and all in one place.
// Each hook stands in for one kind of modal dialog: when a test has set it, the code that
// would open the dialog calls it instead of running a modal loop. A hook gets what the dialog
// would be opened with (the filled dialog, the printer, the colour it opens on) and returns
// what the modal call would return (confirmed or not, the modal result, the button). The
// program itself never sets one. tests/support/DialogHooksGuard.h puts them all back.
//
// The dialogs of the upper layers are named here by declaration only, so that this layer
// holds the hooks of every layer without including any of them.

#include "gui/MessageBox.h"

#include <functional>
#include <mutex>

class QColor;
class QPrinter;
class TAboutBox;
class TdlgCommand;
class TFileDialog;
class TFontDialog;
class TfrmTailOption;
class TKeywordLookDialog;

template <typename TSignature> class TDialogHook;

// A replaceable answer for one kind of dialog. Thread-safe: a message box may be asked for on
// the worker thread while the user-interface thread sets or clears the hook.
template <typename TResult, typename... TArgs> class TDialogHook<TResult(TArgs...)> {
public:
    using TAnswer = std::function<TResult(TArgs...)>;

    TDialogHook() = default;
    TDialogHook(const TDialogHook&) = delete;
    TDialogHook& operator=(const TDialogHook&) = delete;

    // Installs Answer; an empty one lets the real dialog open again.
    void Set(TAnswer Answer) {
        std::lock_guard Lock(FLock);
        FAnswer = std::move(Answer);
    }
    // The answer installed now, empty when none. A copy, so that calling it holds no lock.
    TAnswer Answer() const {
        std::lock_guard Lock(FLock);
        return FAnswer;
    }

private:
    mutable std::mutex FLock;
    TAnswer FAnswer;
};

namespace dialoghooks {

// platform::MessageDlg: gets the box as it would be shown, returns the button that closed it.
extern TDialogHook<platform::TMsgDlgBtn(const platform::TMessageBoxRequest& Request)> MessageDlg;
// TFileDialog::Execute (open and save): gets the filled dialog, sets FileName and FilterIndex
// as the user would, returns true for a confirmed file.
extern TDialogHook<bool(TFileDialog& Dialog)> FileDialog;
// TFontDialog::Execute: gets the filled dialog, returns true for OK; what it leaves in the
// controls is the choice.
extern TDialogHook<bool(TFontDialog& Dialog)> FontDialog;
// The colour dialogs (background colour, keyword colour): Color holds the colour the dialog
// opens on and takes the chosen one; returns true for OK.
extern TDialogHook<bool(QColor& Color)> ColorDialog;
// The print dialog: gets the printer to set up (a PDF file, say), returns true to print.
extern TDialogHook<bool(QPrinter& Printer)> PrintDialog;
// TfrmTailOption::ShowModal: gets the dialog loaded with the options, returns the modal
// result (QDialog::Accepted for OK).
extern TDialogHook<int(TfrmTailOption& Dialog)> TailOptionDialog;
// TKeywordLookDialog::ShowModal: gets the dialog loaded with a keyword's look, returns the
// modal result.
extern TDialogHook<int(TKeywordLookDialog& Dialog)> KeywordLookDialog;
// TAboutBox::ShowModal: gets the filled box, returns the modal result.
extern TDialogHook<int(TAboutBox& Box)> AboutBox;
// TdlgCommand::ShowModal: gets the dialog filled with the recent commands, returns the modal
// result; the command line left in it is the choice.
extern TDialogHook<int(TdlgCommand& Dialog)> CommandDialog;

// Takes every hook's answer as it is now; calling the result puts them all back to it. A new
// hook joins the list in Save as well.
std::function<void()> Save();

} // namespace dialoghooks
