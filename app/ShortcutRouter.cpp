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

// Alt with a key that would type text. No menu, accelerator or command took it (they come
// first), so it does nothing: it is never typed into the focused control.
bool IsAltText(const QKeyEvent* Event) {
    if (!(Event->modifiers() & Qt::AltModifier))
        return false;
    const QString Text = Event->text();
    return !Text.isEmpty() && Text.at(0).isPrint();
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
    // An open menu handles its own keys.
    if (QApplication::activePopupWidget())
        return false;
    const auto* Key = static_cast<QKeyEvent*>(Event);
    // While a modal dialog is open the main window does not take keys; the dialog's own
    // accelerators come through Qt's shortcut map before the key press arrives here.
    if (QApplication::activeModalWidget() || !FForm->isEnabled())
        return Type == QEvent::KeyPress && IsAltText(Key);
    const QKeySequence Sequence = KeyOf(Key);
    if (Sequence.isEmpty())
        return false;
    // Keys typed in another modeless window of the program (the find dialog) go through the
    // main menu and the actions of the main window, but only those that window does not
    // claim: its accelerators (buttons, labels, check boxes) are in Qt's shortcut map, which
    // is asked only when the override is left unclaimed, and a key it takes never arrives
    // as a key press.
    const bool OtherWindow = Target->window() != FForm;
    if (Type == QEvent::ShortcutOverride) {
        // Claim the key so that neither Qt's shortcut map nor the control's own key handling
        // acts on it; the key press that follows is routed below.
        if (!OtherWindow && FForm->RouteShortcut(Sequence, Target, false, /*DryRun=*/true)) {
            Event->accept();
            return true;
        }
        return false;
    }
    if (FForm->RouteShortcut(Sequence, Target, OtherWindow, /*DryRun=*/false))
        return true;
    return IsAltText(Key);
}
