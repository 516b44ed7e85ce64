// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A main window that follows a log in a temporary folder: the common set-up of the tests that
// drive tail sessions through the window, with message boxes recorded instead of shown.

#include "gui/MessageBox.h"
#include "mainform/MainForm.h"
#include "tests/support/DialogHooksGuard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>

class TTailWindowFixture {
protected:
    // Writes Content to app.log, creates the window with quick size polling and red bold
    // keywords, and shows it when Show is set.
    void SetUpWindow(const QByteArray& Content, bool Show);
    void TearDownWindow();
    // The worker has taken its starting position: what is appended from now on is new.
    void WaitUntilFollowing();
    // Follows the log with Options and every line with the keyword ERR highlighted, until the
    // worker has taken its starting position.
    void FollowWithKeyword(TTailOptions Options);
    // The characters of line Line of the pane (the last line when -1) that carry the keyword
    // look (red and bold).
    static QString MarkedText(TRichEdit* Pane, int Line = -1);

    std::optional<testsupport::TDialogHooksGuard> Hooks;
    std::unique_ptr<QTemporaryDir> Dir;
    QString Log;
    TMainForm* Form = nullptr;
    QList<platform::TMessageBoxRequest> Boxes;
};
