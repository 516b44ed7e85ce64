// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileWatch.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstdint>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// Writes and attribute changes of the file itself; its own move or deletion.
constexpr std::uint32_t FileEvents = IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF;
// Names that appear in or leave the folder; only those of the file count.
constexpr std::uint32_t FolderEvents = IN_CREATE | IN_MOVED_TO | IN_MOVED_FROM | IN_DELETE |
                                       IN_MOVE_SELF | IN_DELETE_SELF | IN_ONLYDIR;

// Without an eventfd a wait is cut into slices of this length, so Wake still ends it soon.
constexpr int WakeSliceMs = 20;

} // namespace

bool ReportsEveryChange(std::uint32_t FileSystemType) {
    switch (FileSystemType) {
    case 0xEF53:     // ext2, ext3, ext4
    case 0x58465342: // xfs
    case 0x9123683E: // btrfs
    case 0xF2F52010: // f2fs
    case 0x2FC12FC1: // zfs
    case 0xCA451A4E: // bcachefs
    case 0x52654973: // reiserfs
    case 0x3153464A: // jfs
    case 0x3434:     // nilfs2
    case 0x4D44:     // vfat
    case 0x2011BAB0: // exfat
    case 0x5346544E: // ntfs
    case 0x7366746E: // ntfs3
    case 0x482B:     // hfsplus
    case 0x01021994: // tmpfs
    case 0x858458F6: // ramfs
    case 0x794C7630: // overlay
        return true;
    default:
        return false;
    }
}

namespace {

bool OnLocalFileSystem(const QByteArray& Path) {
    struct statfs FileSystem {};
    return ::statfs(Path.constData(), &FileSystem) == 0 &&
           ReportsEveryChange(static_cast<std::uint32_t>(FileSystem.f_type));
}

} // namespace

TFileWatch::TFileWatch(const QString& FileName, bool Notify)
    : FFileName(FileName), FBaseName(QFile::encodeName(QFileInfo(FileName).fileName())) {
    FWakeEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (!Notify)
        return;
    FNotify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (FNotify < 0)
        return;
    const QByteArray Folder = QFile::encodeName(QFileInfo(FileName).absolutePath());
    FFolderWatch = ::inotify_add_watch(FNotify, Folder.constData(), FolderEvents);
    FFolderLocal = OnLocalFileSystem(Folder);
    Rewatch();
}

TFileWatch::TFileWatch(int ReadableHandle) : FReadable(ReadableHandle) {
    FWakeEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

TFileWatch::~TFileWatch() {
    if (FNotify >= 0)
        ::close(FNotify);
    if (FWakeEvent >= 0)
        ::close(FWakeEvent);
}

void TFileWatch::Rewatch() {
    if (FNotify < 0)
        return;
    if (FFileWatch >= 0)
        ::inotify_rm_watch(FNotify, FFileWatch);
    const QByteArray Name = QFile::encodeName(FFileName);
    FFileWatch = ::inotify_add_watch(FNotify, Name.constData(), FileEvents);
    // The name may be a link to a file on another file system than its folder's.
    FLocal = FFolderLocal && OnLocalFileSystem(Name);
}

void TFileWatch::Wake() {
    FWoken = true;
    if (FWakeEvent >= 0) {
        const std::uint64_t One = 1;
        [[maybe_unused]] const ssize_t Written = ::write(FWakeEvent, &One, sizeof One);
    }
}

TFileWatch::TWakeReason TFileWatch::Wait(int Milliseconds) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point Deadline = Clock::now() + std::chrono::milliseconds(Milliseconds);
    for (;;) {
        if (FWoken)
            return TWakeReason::Woken;
        const long long Left = std::max<long long>(
            0, std::chrono::ceil<std::chrono::milliseconds>(Deadline - Clock::now()).count());
        pollfd Fds[2];
        nfds_t Count = 0;
        if (FWakeEvent >= 0)
            Fds[Count++] = {FWakeEvent, POLLIN, 0};
        const nfds_t Events = Count;
        if (FNotify >= 0)
            Fds[Count++] = {FNotify, POLLIN, 0};
        else if (FReadable >= 0)
            Fds[Count++] = {FReadable, POLLIN, 0};
        const int Timeout =
            static_cast<int>(std::min<long long>(Left, FWakeEvent >= 0 ? INT_MAX : WakeSliceMs));
        int Ready = 0;
        if (Count > 0)
            Ready = ::poll(Fds, Count, Timeout);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(Timeout));
        if (Ready > 0 && Events < Count && Fds[Events].revents != 0) {
            // A stream is ready when it has data or its writer is gone (POLLHUP, POLLERR); a
            // folder event about another file does not end the wait.
            if (FReadable >= 0 || ((Fds[Events].revents & POLLIN) && TakeEvents()))
                return TWakeReason::Changed;
        }
        if (FWoken)
            return TWakeReason::Woken;
        if (Left == 0 || (Ready == 0 && Timeout == Left))
            return TWakeReason::TimedOut;
        // Interrupted, a slice ended, or only other files changed: wait out the rest.
    }
}

bool TFileWatch::TakeEvents() {
    bool Concerned = false;
    alignas(inotify_event) char Buffer[16 * 1024];
    for (;;) {
        const ssize_t Length = ::read(FNotify, Buffer, sizeof Buffer);
        if (Length <= 0)
            return Concerned; // drained (EAGAIN), or nothing more to read
        for (ssize_t At = 0; At < Length;) {
            const auto* Event = reinterpret_cast<const inotify_event*>(Buffer + At);
            At += static_cast<ssize_t>(sizeof(inotify_event) + Event->len);
            if (Event->mask & IN_Q_OVERFLOW) {
                Concerned = true; // events were lost: one of them may have been ours
            } else if (Event->wd == FFileWatch) {
                if (Event->mask & IN_IGNORED)
                    FFileWatch = -1; // the file is gone; the folder tells of a new one
                Concerned = true;
            } else if (Event->wd == FFolderWatch &&
                       (Event->mask & (IN_IGNORED | IN_MOVE_SELF | IN_DELETE_SELF))) {
                // The folder itself moved or went: its name may come back as another folder
                // that is not watched, so the caller's timed poll takes over.
                if (!(Event->mask & IN_IGNORED))
                    ::inotify_rm_watch(FNotify, FFolderWatch);
                FFolderWatch = -1;
                Concerned = true;
            } else if (Event->wd == FFolderWatch && Event->len > 0 &&
                       FBaseName == QByteArray(Event->name)) {
                Concerned = true;
            }
        }
    }
}

} // namespace platform
