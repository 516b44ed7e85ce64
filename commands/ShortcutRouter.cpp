// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/ShortcutRouter.h"

#include "commands/Actions.h"
#include "pane/RichEdit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>

namespace {

// The key of a key event as a shortcut (modifiers plus key), or an empty sequence for a bare
// modifier.
QKeySequence KeyOf(const QKeyEvent* Event) {
    const int Key = Event->key();
    if (Key == 0 || Key == Qt::Key_unknown || Key == Qt::Key_Control || Key == Qt::Key_Shift ||
        Key == Qt::Key_Alt || Key == Qt::Key_Meta)
        return {};
    const Qt::KeyboardModifiers Mods =
        Event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // Shift+Tab arrives as Backtab.
    return QKeySequence(QKeyCombination(Mods, static_cast<Qt::Key>(Key)));
}

// Alt with a key that would type text. No menu, accelerator or command took it (they come
// first), so it does nothing: it is never typed into the focused control.
bool IsAltText(const QKeyEvent* Event) {
    if (!(Event->modifiers() & Qt::AltModifier))
        return false;
    const QString Text = Event->text();
    return !Text.isEmpty() && Text.at(0).isPrint();
}

// Enabled state of a menu item. Qt reports a hidden item as disabled; a hidden item still
// takes its shortcut, so it answers with its action's state instead.
bool ItemEnabled(const TAction* Item) {
    if (Item->isVisible())
        return Item->isEnabled();
    return !Item->Link() || Item->Link()->isEnabled();
}

// The first item of a menu bearing Key, looked for depth-first in menu order, hidden items
// included. Enabled tells whether the item and all its parent menus are enabled.
TAction* FindShortcutItem(const QList<QAction*>& Items, const QKeySequence& Key,
                          bool ParentsEnabled, bool& Enabled) {
    for (QAction* Item : Items) {
        if (QMenu* Sub = Item->menu()) {
            if (TAction* Found = FindShortcutItem(Sub->actions(), Key,
                                                  ParentsEnabled && Item->isEnabled(), Enabled))
                return Found;
            continue;
        }
        auto* Own = qobject_cast<TAction*>(Item);
        if (Own && !Own->isSeparator() && Own->ShortCut() == Key) {
            Enabled = ParentsEnabled && ItemEnabled(Own);
            return Own;
        }
    }
    return nullptr;
}

} // namespace

TShortcutRouter::TShortcutRouter(QWidget* Window, QMenuBar* MainMenu,
                                 QList<const TActionList*> Lists,
                                 std::function<void()> UpdateActions)
    : QObject(Window), FWindow(Window), FMainMenu(MainMenu), FLists(std::move(Lists)),
      FUpdateActions(std::move(UpdateActions)) {
    qApp->installEventFilter(this);
}

TAction* TShortcutRouter::FindShortcut(const QKeySequence& Key, QWidget* Focus,
                                       bool FromOtherWindow, bool& Enabled) const {
    // 1. The pop-up menus of the focused control and of the controls around it.
    if (!FromOtherWindow) {
        for (QWidget* W = Focus; W; W = W->parentWidget()) {
            if (auto* Pane = qobject_cast<TRichEdit*>(W); Pane && Pane->PopupMenu()) {
                if (TAction* Item =
                        FindShortcutItem(Pane->PopupMenu()->actions(), Key, true, Enabled))
                    return Item;
            }
        }
    }
    // 2. The main menu, hidden items included.
    if (TAction* Item = FindShortcutItem(FMainMenu->actions(), Key, true, Enabled))
        return Item;
    // 3. The action lists: the first enabled action bearing the key.
    for (const TActionList* List : FLists) {
        for (TAction* Action : List->Actions) {
            if (Action->ShortCut() == Key && Action->isEnabled()) {
                Enabled = true;
                return Action;
            }
        }
    }
    return nullptr;
}

bool TShortcutRouter::Route(const QKeySequence& Key, QWidget* Focus, bool FromOtherWindow) {
    if (FUpdateActions)
        FUpdateActions();
    bool Enabled = false;
    TAction* Taker = FindShortcut(Key, Focus, FromOtherWindow, Enabled);
    if (!Taker)
        return false;
    // A disabled item swallows the key without acting.
    if (Enabled)
        Taker->Execute();
    return true;
}

bool TShortcutRouter::eventFilter(QObject* Watched, QEvent* Event) {
    const QEvent::Type Type = Event->type();
    if (Type != QEvent::KeyPress && Type != QEvent::ShortcutOverride)
        return false;
    // A key reaches the focus widget's window; look at it once, where it is delivered.
    auto* Target = qobject_cast<QWidget*>(Watched);
    if (!Target)
        return false;
    if (QWidget* Focus = QApplication::focusWidget(); Focus && Target != Focus)
        return false;
    // An open menu handles its own keys.
    if (QApplication::activePopupWidget())
        return false;
    const auto* Key = static_cast<QKeyEvent*>(Event);
    // While a modal dialog is open the main window does not take keys; the dialog's own
    // accelerators come through Qt's shortcut map before the key press arrives here.
    if (QApplication::activeModalWidget() || !FWindow->isEnabled())
        return Type == QEvent::KeyPress && IsAltText(Key);
    const QKeySequence Sequence = KeyOf(Key);
    if (Sequence.isEmpty())
        return false;
    // Keys typed in another modeless window of the program (the find dialog) go through the
    // main menu and the actions of the main window, but only those that window does not
    // claim: its accelerators (buttons, labels, check boxes) are in Qt's shortcut map, which
    // is asked only when the override is left unclaimed, and a key it takes never arrives
    // as a key press.
    const bool OtherWindow = Target->window() != FWindow;
    // Keys typed in a window that is not this one's (another main window of the program, or a
    // dialog of one) are that window's router's to take.
    if (OtherWindow) {
        const QWidget* Owner = Target->window()->parentWidget();
        while (Owner && Owner->window() != FWindow)
            Owner = Owner->window()->parentWidget();
        if (!Owner)
            return false;
    }
    if (Type == QEvent::ShortcutOverride) {
        // Claim the key so that neither Qt's shortcut map nor the control's own key handling
        // acts on it; the key press that follows is routed below.
        bool Enabled = false;
        if (!OtherWindow && FindShortcut(Sequence, Target, false, Enabled)) {
            Event->accept();
            return true;
        }
        return false;
    }
    if (Route(Sequence, Target, OtherWindow))
        return true;
    return IsAltText(Key);
}
