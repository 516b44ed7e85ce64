// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/SettingsFixture.h"

#include "gui/DialogHooks.h"
#include "settings/SettingsFile.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

// Points the settings file at this fixture's temporary folder before any window can read it. Each
// message box is recorded in Boxes and answered with the next entry of Answers, in order. Once
// Answers is empty, every box gets OK.
TSettingsFixture::TSettingsFixture() {
    SetSettingsFileName(Path());
    dialoghooks::MessageDlg.Set([this](const platform::TMessageBoxRequest& Box) {
        Boxes << Box;
        return Answers.isEmpty() ? platform::TMsgDlgBtn::OK : Answers.takeFirst();
    });
}

// Clears the file name set by the constructor. The members are destroyed after this body in
// reverse order: FHooks puts the message box hook back, then FDir removes the folder.
TSettingsFixture::~TSettingsFixture() {
    SetSettingsFileName(QString());
}

QByteArray TSettingsFixture::Contents() const {
    return ReadFile(Path());
}

std::unique_ptr<TMainForm> TSettingsFixture::Start() const {
    auto Form = std::make_unique<TMainForm>();
    Form->show();
    return Form;
}

} // namespace testsupport
