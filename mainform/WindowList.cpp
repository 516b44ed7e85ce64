// SPDX-License-Identifier: GPL-3.0-or-later
#include "mainform/WindowList.h"

#include "gui/Application.h"
#include "gui/CenterOnScreen.h"
#include "mainform/MainForm.h"
#include "tail/ProgramSettings.h"

#include <QGuiApplication>
#include <QScreen>
#include <utility>

TWindowList::TWindowList(TProgramSettings& Settings, QObject* Parent)
    : QObject(Parent), FSettings(Settings) {}

TWindowList::~TWindowList() {
    // The list no longer hears of the windows it deletes.
    const QList<TEntry> Open = std::exchange(FWindows, {});
    for (const TEntry& Entry : Open) {
        disconnect(Entry.Object, nullptr, this, nullptr);
        delete Entry.Window;
    }
}

QList<TMainForm*> TWindowList::Windows() const {
    QList<TMainForm*> Result;
    for (const TEntry& Entry : FWindows)
        Result << Entry.Window;
    return Result;
}

TMainForm* TWindowList::Open(const TFollowTarget& Target) {
    // Taken before the new window is added, so Before.last() is the newest window other than the
    // one being made.
    const QList<TMainForm*> Before = Windows();
    auto* Window = new TMainForm(*this);
    Window->setAttribute(Qt::WA_DeleteOnClose);
    Window->SetCommandLine({});
    // Only the first window of the run reads the saved place; FPlacedFirst is set below even when
    // no place was saved, so every later window cascades from the newest open one instead.
    if (!FPlacedFirst && FSettings.Place()) {
        Window->ApplyPlace(*FSettings.Place());
    } else if (!Before.isEmpty()) {
        const TMainForm* Newest = Before.last();
        const QScreen* Screen =
            Newest->screen() ? Newest->screen() : QGuiApplication::primaryScreen();
        // With no screen at all, an empty rectangle is passed on as the area.
        const QRect Area = Screen ? Screen->availableGeometry() : QRect();
        TWindowPlace Place = Newest->Place();
        Place.Maximized = false;
        const QPoint TopLeft =
            CascadedTopLeft(Newest->frameGeometry(), Newest->frameGeometry().size(), Area);
        Place.Left = TopLeft.x();
        Place.Top = TopLeft.y();
        Window->ApplyPlace(Place);
    }
    // Set after placing and before following, so a second window opened while this one starts
    // following already cascades.
    FPlacedFirst = true;
    FWindows.append(TEntry{Window, Window});
    // Entries are matched by object address alone, so nothing is called on a window that is half
    // destroyed.
    connect(Window, &QObject::destroyed, this, [this](const QObject* Dying) {
        FWindows.removeIf([Dying](const TEntry& Entry) { return Entry.Object == Dying; });
        emit WindowsChanged();
    });
    connect(Window, &QWidget::windowTitleChanged, this, &TWindowList::WindowsChanged);
    Window->show();
    // The window is already listed and shown here, so a failure to follow leaves it open and
    // counted.
    if (!Target.Text.isEmpty())
        RunGuarded([&] {
            if (Target.Kind == TFollowTarget::TKind::Command)
                Window->FollowCommand(Target.Text);
            else
                Window->TailFile(Target.Text);
        });
    emit WindowsChanged();
    return Window;
}
