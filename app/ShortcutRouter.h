#pragma once

// Routes shortcut keys the way the main window's command table expects: the pop-up menu of
// the focused pane first, then the main menu (hidden items included), then the actions.
// Installed on the application, it sees every key before the focused control does, so a
// focused text pane never handles Ctrl+C/V/X/Z itself. In another window of the program (the
// find dialog) that window's own accelerators win, and the main window gets only the keys
// they leave. Alt with a key that types text is never typed: when nothing claims it, it does
// nothing.

#include <QObject>

class TMainForm;

class TShortcutRouter : public QObject {
    Q_OBJECT
public:
    explicit TShortcutRouter(TMainForm* Form);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TMainForm* FForm;
};
