// SPDX-License-Identifier: GPL-3.0-or-later
// Reaching every part of the window from the keyboard: F6 and Shift+F6 go round the tool
// bar and the two panes, and in the tool bar the arrow keys go from button to button.

#include "mainform/MainForm.h"

#include <QKeyEvent>
#include <QToolButton>

namespace {

// The first control of the tool bar that takes the focus from the keyboard now, from the
// start (Forward) or from the end.
QWidget* FirstFocusable(QWidget* Bar, bool Forward) {
    QList<QWidget*> Controls;
    for (QWidget* W = Bar->nextInFocusChain(); W != Bar; W = W->nextInFocusChain()) {
        if (Controls.contains(W))
            break;
        if (Bar->isAncestorOf(W) && W->isVisibleTo(Bar) && W->isEnabled() &&
            (W->focusPolicy() & Qt::TabFocus))
            Controls << W;
    }
    if (Controls.isEmpty())
        return nullptr;
    return Forward ? Controls.first() : Controls.last();
}

} // namespace

void TMainForm::FocusNextRegion(bool Forward) {
    QList<QWidget*> Regions{StandardToolBar, MainEditor};
    if (SubEditor->isVisible() && SubEditor->height() > 0)
        Regions << SubEditor;
    const QWidget* Focus = focusWidget();
    qsizetype Current = -1;
    for (qsizetype I = 0; I < Regions.size(); ++I)
        if (Focus && (Focus == Regions[I] || Regions[I]->isAncestorOf(Focus)))
            Current = I;
    const qsizetype Count = Regions.size();
    const qsizetype Next = Current < 0 ? 0 : (Forward ? Current + 1 : Current - 1 + Count) % Count;
    QWidget* Target = Regions[Next];
    if (Target == StandardToolBar)
        Target = FirstFocusable(StandardToolBar, true);
    if (Target)
        Target->setFocus(Forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool TMainForm::eventFilter(QObject* Watched, QEvent* Event) {
    // The tool bar's controls are watched. Esc goes back to the pane the edit commands act
    // on from any of them; the boxes keep their other keys for editing.
    if (Event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(Watched, Event);
    const auto* Key = static_cast<QKeyEvent*>(Event);
    if (Key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))
        return false;
    if (Key->key() == Qt::Key_Escape && Key->modifiers() == Qt::NoModifier) {
        FActiveEditor->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (!qobject_cast<QToolButton*>(Watched))
        return false;
    auto* Button = static_cast<QWidget*>(Watched);
    switch (Key->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        // Next or previous control of the tool bar, the boxes included, wrapping round.
        const bool Forward = Key->key() == Qt::Key_Right;
        QWidget* W = Button;
        do {
            W = Forward ? W->nextInFocusChain() : W->previousInFocusChain();
        } while (W != Button && !(StandardToolBar->isAncestorOf(W) && W->isVisible() &&
                                  W->isEnabled() && (W->focusPolicy() & Qt::TabFocus)));
        W->setFocus(Forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
        return true;
    }
    case Qt::Key_Home:
    case Qt::Key_End:
        if (QWidget* W = FirstFocusable(StandardToolBar, Key->key() == Qt::Key_Home))
            W->setFocus(Qt::TabFocusReason);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter presses a focused button as the space bar does.
        static_cast<QToolButton*>(Button)->click();
        return true;
    default:
        return false;
    }
}
