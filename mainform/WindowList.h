// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's windows: one per followed log, all in one process, sharing the program's
// settings. Each window is a whole TMainForm (its own panes, document, session and dialogs) and
// is deleted when it closes; the program ends with the last one (Qt's rule for the last window).

#include <QList>
#include <QObject>

class TMainForm;
class TProgramSettings;

// What a window follows when it opens: a name (a file, a FIFO, "-", an ssh:// address) or a
// command line.
struct TFollowTarget {
    enum class TKind { Name, Command };
    TKind Kind = TKind::Name;
    QString Text;
    friend bool operator==(const TFollowTarget&, const TFollowTarget&) = default;
};

class TWindowList : public QObject {
    Q_OBJECT
public:
    explicit TWindowList(TProgramSettings& Settings, QObject* Parent = nullptr);
    // Closes the windows still open.
    ~TWindowList() override;

    TProgramSettings& Settings() const { return FSettings; }
    // The open windows, oldest first.
    QList<TMainForm*> Windows() const;

    // Opens and shows a window that follows Target (nothing when its text is empty). The first
    // window of the run takes the place the last closed window had (brought onto a screen); a
    // later one goes a step down and to the right of the newest open window, so that none
    // hides another completely. A failure to follow is shown in the new window, which stays.
    TMainForm* Open(const TFollowTarget& Target = {});

signals:
    // A window was opened or closed, or changed its caption.
    void WindowsChanged();

private:
    TProgramSettings& FSettings;
    // Each open window as the object its destroyed() signal names, and as itself; a window is
    // taken out when it is destroyed, so no pointer is ever cast while one is half torn down.
    struct TEntry {
        const QObject* Object;
        TMainForm* Window;
    };
    QList<TEntry> FWindows;
    bool FPlacedFirst = false;
};
