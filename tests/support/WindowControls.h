// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The controls of a window as a test reaches them: by their object name, which is the design's
// name for each control, menu item and command. A control that is not there ends the test run
// with its name, rather than a crash on a null pointer.

#include <QByteArray>
#include <QObject>
#include <QtGlobal>
#include <memory>

class TFileDialog;
class TRichEdit;
class TStatusBar;

namespace testsupport {

[[noreturn]] inline void NoSuchControl(const char* Name) {
    qFatal("The window has no control named %s of the type asked for", Name);
}
// The file dialog that Window's command Command opens, as the command fills it (filter,
// folder, title), answered with cancel; the file dialog hook is put back afterwards.
TFileDialog FileDialogOpenedBy(const QObject* Window, const char* Command);

inline const QObject* WindowObject(const QObject* Window) {
    return Window;
}
inline const QObject* WindowObject(const QObject& Window) {
    return &Window;
}
template <class TWindow> const QObject* WindowObject(const std::unique_ptr<TWindow>& Window) {
    return Window.get();
}

} // namespace testsupport

// The child of Window named Name, of type T.
template <class T, class TWindow> T* ControlOf(const TWindow& Window, const char* Name) {
    T* Control = testsupport::WindowObject(Window)->template findChild<T*>(QLatin1String(Name));
    if (Control == nullptr)
        testsupport::NoSuchControl(Name);
    return Control;
}

// The two panes and the status bar, which most window tests read.
template <class TWindow> TRichEdit* MainEditorOf(const TWindow& Window) {
    return ControlOf<TRichEdit>(Window, "MainEditor");
}
template <class TWindow> TRichEdit* SubEditorOf(const TWindow& Window) {
    return ControlOf<TRichEdit>(Window, "SubEditor");
}
template <class TWindow> TStatusBar* StatusBarOf(const TWindow& Window) {
    return ControlOf<TStatusBar>(Window, "StatusBar");
}
