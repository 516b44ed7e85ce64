// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Puts every dialog hook (gui/DialogHooks.h) back as it was when the guard was made, at the end
// of the scope that holds it: a hook a test installs never answers for the next test, also
// when the test fails half-way. Guards nest; the innermost puts back what the outer one set.

#include "gui/DialogHooks.h"

#include <functional>

namespace testsupport {

class TDialogHooksGuard {
public:
    TDialogHooksGuard() : FRestore(dialoghooks::Save()) {}
    ~TDialogHooksGuard() { FRestore(); }
    TDialogHooksGuard(const TDialogHooksGuard&) = delete;
    TDialogHooksGuard& operator=(const TDialogHooksGuard&) = delete;

private:
    std::function<void()> FRestore;
};

} // namespace testsupport
