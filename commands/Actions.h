// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Commands of the main window: actions kept in action lists, and the menu items and tool
// buttons bound to them. An action carries caption, category, shortcut, image index, hint and
// handler; a bound item takes all of these from its action and follows its enabled state.
// Shortcuts are routed by TShortcutRouter (ShortcutRouter.h), so they are shown in menus but
// never registered with Qt's own shortcut map.

#include <QAction>
#include <QKeySequence>
#include <functional>

class TActionList;

class TAction : public QAction {
    Q_OBJECT
public:
    using THandler = std::function<void(QObject* Sender)>;

    TAction(const QString& Name, QObject* Parent);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Caption);
    QString Category;
    QKeySequence ShortCut() const { return FShortCut; }
    void SetShortCut(const QKeySequence& Key);
    // Hint "short|long": the short part is the tooltip, the long part the status bar text.
    QString Hint() const { return FHint; }
    void SetHint(const QString& Hint);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int Index, const QIcon& Image);

    // The handler run on execution (OnExecute of an action, OnClick of a menu item).
    THandler OnExecute;
    bool HasHandler() const {
        return static_cast<bool>(OnExecute) || (FLink && FLink->HasHandler());
    }

    // Binds this item to Action: caption, hint, image, shortcut, enabled state, check mark and
    // handler come from the action from now on.
    void SetLink(TAction* Action);
    TAction* Link() const { return FLink; }

    TActionList* List = nullptr;

    // Runs the item: a bound item executes its action (when the action is enabled), an own
    // item runs its handler. Failures go to the application's general error handler.
    // Returns true when a handler ran.
    bool Execute();

private:
    void SyncFromLink();
    void UpdateText();

    QString FCaption;
    QKeySequence FShortCut;
    QString FHint;
    int FImageIndex = -1;
    TAction* FLink = nullptr;
};

// A list of actions with an optional update handler run whenever the application updates
// one of its actions.
class TActionList {
public:
    explicit TActionList(QString Name) : FName(std::move(Name)) {}
    QString Name() const { return FName; }
    QList<TAction*> Actions;
    std::function<void(TAction* Action, bool& Handled)> OnUpdate;
    void Add(TAction* Action);

private:
    QString FName;
};

// Long and short part of a hint "short|long" (a hint without "|" serves as both).
QString GetShortHint(const QString& Hint);
QString GetLongHint(const QString& Hint);
