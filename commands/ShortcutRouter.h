// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Every rule that decides what a key does in the program, in one place. Installed on the
// application, the router sees each key before the focused control does and offers it as a
// shortcut, in this order:
//  1. the pop-up menu of the focused pane and of the panes around it;
//  2. the main menu's items, hidden items included;
//  3. the actions of the action lists, list by list.
// In a menu the first item bearing the key takes it: it runs when it and its parent menus are
// enabled, and a disabled item swallows the key without acting. An action runs when enabled;
// a disabled one leaves the key to the next. A focused pane never handles a key taken here
// (Ctrl+C/V/X/Z) itself.
// In another window of the program (the find dialog) that window's own accelerators win, the
// pop-up menus are skipped, and steps 2 and 3 get the keys it leaves; while a modal dialog is
// open the router takes no key. Alt with a key that types text is never typed: when nothing
// claims it, it does nothing.
// What a command does once it runs (the edit commands acting on the find dialog's field, for
// instance) is its handler's business, not the router's.

#include <QList>
#include <QObject>
#include <functional>

class QKeySequence;
class QMenuBar;
class QWidget;
class TAction;
class TActionList;

class TShortcutRouter : public QObject {
    Q_OBJECT
public:
    // Routes keys for Window (its parent) from its MainMenu and Lists. UpdateActions brings
    // the actions' enabled states up to date; it runs before a key is acted on.
    TShortcutRouter(QWidget* Window, QMenuBar* MainMenu, QList<const TActionList*> Lists,
                    std::function<void()> UpdateActions);

    // The item or action that takes Key with the focus on Focus, or null when nothing does.
    // Enabled tells whether it runs (false: it swallows the key). FromOtherWindow: the key was
    // typed in another window of the program, so the pop-up menus are not looked at.
    TAction* FindShortcut(const QKeySequence& Key, QWidget* Focus, bool FromOtherWindow,
                          bool& Enabled) const;
    // Offers Key as FindShortcut looks for it and runs what takes it when enabled; true when
    // the key was taken (run or swallowed).
    bool Route(const QKeySequence& Key, QWidget* Focus, bool FromOtherWindow);

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QWidget* FWindow;
    QMenuBar* FMainMenu;
    QList<const TActionList*> FLists;
    std::function<void()> FUpdateActions;
};
