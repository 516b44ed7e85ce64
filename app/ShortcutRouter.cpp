#include "app/ShortcutRouter.h"

#include "app/remain.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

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

} // namespace

TShortcutRouter::TShortcutRouter(TMainForm* Form) : QObject(Form), FForm(Form) {
    qApp->installEventFilter(this);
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
    // While a modal dialog or a menu is open the main window does not take keys.
    if (QApplication::activeModalWidget() || QApplication::activePopupWidget() ||
        !FForm->isEnabled())
        return false;
    const QKeySequence Key = KeyOf(static_cast<QKeyEvent*>(Event));
    if (Key.isEmpty())
        return false;
    // Keys typed in another modeless window of the program (the find dialog) go through the
    // main menu and the actions of the main window.
    const bool OtherWindow = Target->window() != FForm;
    if (Type == QEvent::ShortcutOverride) {
        // Claim the key so that neither Qt's shortcut map nor the control's own key handling
        // acts on it; the key press that follows is routed below.
        if (FForm->RouteShortcut(Key, Target, OtherWindow, /*DryRun=*/true)) {
            Event->accept();
            return true;
        }
        return false;
    }
    return FForm->RouteShortcut(Key, Target, OtherWindow, /*DryRun=*/false);
}
