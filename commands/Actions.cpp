// SPDX-License-Identifier: GPL-3.0-or-later
#include "commands/Actions.h"

#include "gui/Application.h"

TAction::TAction(const QString& Name, QObject* Parent) : QAction(Parent) {
    setObjectName(Name);
    // Shortcuts are routed by TShortcutRouter; Qt must never register one of its own.
    setShortcutContext(Qt::WidgetShortcut);
    connect(this, &QAction::triggered, this, [this] {
        // The handler owns the check mark: undo Qt's own toggle before it runs.
        if (isCheckable())
            setChecked(!isChecked());
        Execute();
    });
}

void TAction::SetCaption(const QString& Caption) {
    FCaption = Caption;
    UpdateText();
}

void TAction::SetShortCut(const QKeySequence& Key) {
    FShortCut = Key;
    UpdateText();
}

void TAction::UpdateText() {
    // A menu shows the part after a tab as the item's shortcut column.
    if (FShortCut.isEmpty())
        setText(FCaption);
    else
        setText(FCaption + QLatin1Char('\t') + FShortCut.toString(QKeySequence::NativeText));
    setIconText(QString(FCaption).remove(QLatin1Char('&')));
}

void TAction::SetHint(const QString& Hint) {
    FHint = Hint;
    setToolTip(GetShortHint(Hint));
    setStatusTip(GetLongHint(Hint));
}

void TAction::SetImageIndex(int Index, const QIcon& Image) {
    FImageIndex = Index;
    setIcon(Image);
}

void TAction::SetLink(TAction* Action) {
    FLink = Action;
    if (!Action)
        return;
    SyncFromLink();
    connect(Action, &QAction::changed, this, &TAction::SyncFromLink);
}

void TAction::SyncFromLink() {
    if (!FLink)
        return;
    FCaption = FLink->FCaption;
    FShortCut = FLink->FShortCut;
    UpdateText();
    SetHint(FLink->FHint);
    FImageIndex = FLink->FImageIndex;
    setIcon(FLink->icon());
    setEnabled(FLink->isEnabled());
    // A toggle's item shows its command's check mark.
    setCheckable(FLink->isCheckable());
    setChecked(FLink->isChecked());
}

bool TAction::Execute() {
    if (FLink) {
        if (!FLink->isEnabled())
            return false;
        return FLink->Execute();
    }
    if (!OnExecute)
        return false;
    RunGuarded([this] { OnExecute(this); });
    return true;
}

void TActionList::Add(TAction* Action) {
    Action->List = this;
    Actions.append(Action);
}

QString GetShortHint(const QString& Hint) {
    const qsizetype Bar = Hint.indexOf(QLatin1Char('|'));
    return Bar < 0 ? Hint : Hint.left(Bar);
}

QString GetLongHint(const QString& Hint) {
    const qsizetype Bar = Hint.indexOf(QLatin1Char('|'));
    return Bar < 0 ? Hint : Hint.mid(Bar + 1);
}
