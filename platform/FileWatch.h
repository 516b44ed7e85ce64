// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waiting for a followed file to change. On Linux the wait ends as soon as the file is written
// or its attributes change, or a file of its name is created, moved or deleted in its folder (a
// rotated or recreated log), through inotify. Where no notification comes (a network file
// system) or none can be set up (no inotify, its limits reached, a folder that cannot be
// watched), the wait runs to its timeout, so the caller's timed poll still finds the change.
// A stream (a pipe) is waited on through its descriptor instead: the wait ends when data arrive
// or the writer closes its end.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>

namespace platform {

// True for the types of file system (statfs's f_type) whose every change is seen by inotify:
// the local disk and memory file systems. Network and FUSE file systems, and any type not
// known, are not.
bool ReportsEveryChange(std::uint32_t FileSystemType);

class TFileWatch {
public:
    enum class TWakeReason { Changed, Woken, TimedOut };

    // Watches FileName and its folder. With Notify false no notification is set up at all.
    explicit TFileWatch(const QString& FileName, bool Notify = true);
    // Waits for ReadableHandle (a pipe's reading end, which stays the caller's) to have
    // something to read: data, or the end of its writer.
    explicit TFileWatch(int ReadableHandle);
    ~TFileWatch();
    TFileWatch(const TFileWatch&) = delete;
    TFileWatch& operator=(const TFileWatch&) = delete;

    // True while the file itself (or the stream) is watched; false when only the timeout can
    // end a wait.
    bool Notifying() const { return FFileWatch >= 0 || FReadable >= 0; }
    // True when every change of the file comes as a notification: the file and its folder are
    // both watched and lie on a local file system (the file's own, where the name is a link). A
    // caller's timed poll is then only a safety net; on a network file system a change made by
    // another machine tells nothing.
    bool SeesEveryChange() const { return FLocal && FFileWatch >= 0 && FFolderWatch >= 0; }
    // True when the folder's notifications tell of every name that appears in it: the folder is
    // watched and lies on a local file system. A file waited for is then found without polling.
    bool SeesFolderChanges() const { return FFolderLocal && FFolderWatch >= 0; }
    // Watches the file that now stands under the name (after a rotation put a new one there).
    void Rewatch();

    // Waits until the file or a file of its name in its folder changes (the stream has
    // something to read), Wake has been called, or Milliseconds have passed. A change since the
    // last wait ends it at once. Only one thread waits.
    TWakeReason Wait(int Milliseconds);
    // Ends the current wait and every later one at once. Callable from any thread.
    void Wake();

private:
    // Reads the queued events; true when one concerns the file.
    bool TakeEvents();

    QString FFileName;
    QByteArray FBaseName; // the file's name within its folder, as the folder's events give it
    int FNotify = -1;     // inotify descriptor
    int FFileWatch = -1;
    int FFolderWatch = -1;
    int FWakeEvent = -1;       // eventfd that Wake signals
    int FReadable = -1;        // the stream's descriptor, not ours to close
    bool FFolderLocal = false; // the folder lies on a file system that reports every change
    bool FLocal = false;       // and so does the file under the name, when last watched
    std::atomic<bool> FWoken{false};
};

} // namespace platform
