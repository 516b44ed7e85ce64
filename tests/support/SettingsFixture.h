// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A settings file of the test's own: every window made while the fixture lives reads and writes
// vantrel.ini in a temporary folder, message boxes are recorded and answered without a modal
// loop, and the dialog hooks are put back at its end.

#include "gui/MessageBox.h"
#include "mainform/MainForm.h"
#include "tests/support/DialogHooksGuard.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace testsupport {

class TSettingsFixture {
public:
    TSettingsFixture();
    ~TSettingsFixture();
    TSettingsFixture(const TSettingsFixture&) = delete;
    TSettingsFixture& operator=(const TSettingsFixture&) = delete;

    QString Folder() const { return FDir.path(); }
    QString Path() const { return FDir.filePath(QStringLiteral("vantrel.ini")); }
    QByteArray Contents() const;
    // A window, shown, that has read the settings file as it is now: a copy of the program.
    std::unique_ptr<TMainForm> Start() const;

    // The message boxes shown, in order, and the answers for the next ones (OK when none).
    QList<platform::TMessageBoxRequest> Boxes;
    QList<platform::TMsgDlgBtn> Answers;

private:
    QTemporaryDir FDir;
    TDialogHooksGuard FHooks;
};

} // namespace testsupport
