// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileWrite.h"

#include "platform/SysUtils.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {

// True when the bytes written so far are on the disk. A file system that knows no sync for
// this file (EINVAL, EROFS) has nothing to report; EIO, ENOSPC and EDQUOT are bytes that did
// not reach it, as a file system with delayed allocation or a network one may tell only here.
bool SyncToDisk(int Handle, QString& Reason) {
    if (::fsync(Handle) == 0 || errno == EINVAL || errno == EROFS)
        return true;
    Reason = qt_error_string(errno);
    return false;
}

} // namespace

TWriteResult ReplaceFileContent(const QString& Name, const QByteArray& Bytes, bool InPlace) {
    QSaveFile File(Name);
    File.setDirectWriteFallback(InPlace);
    // Unbuffered, every write reaches the file at once and its failure is seen here. Through
    // Qt's buffer a small content would only be copied, and the failure of the buffer's last
    // flush, inside commit(), does not keep Qt 6.4 from renaming the cut file over the old one.
    if (!File.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return {TWriteFailure::Create, File.errorString()};
    bool Written = true;
    // A write the disk takes only in part is followed by one for the rest, which then fails
    // with the system's reason (the first one reports only how much it took).
    for (qsizetype Done = 0; Written && Done < Bytes.size();) {
        const qint64 Count = File.write(Bytes.constData() + Done, Bytes.size() - Done);
        Written = Count > 0;
        Done += Written ? Count : 0;
    }
    QString Reason;
    if (!Written || !File.flush()) {
        Written = false;
        Reason = File.errorString();
    } else {
        Written = SyncToDisk(File.handle(), Reason);
    }
    if (!Written) {
        File.cancelWriting(); // the new file goes; the old one stays as it was
        return {TWriteFailure::Write, Reason};
    }
    if (!File.commit())
        return {TWriteFailure::Write, File.errorString()};
    return {};
}

void WriteWholeFile(const QString& Name, const QByteArray& Bytes) {
    const TWriteResult Result = ReplaceFileContent(Name, Bytes, false);
    if (Result.Failure == TWriteFailure::None)
        return;
    const QString Shown = QDir::toNativeSeparators(Name);
    const QString Text = Result.Failure == TWriteFailure::Create
                             ? QStringLiteral("ファイル %1 を作成できません: %2")
                             : QStringLiteral("ファイル %1 に書き込めません: %2");
    throw Exception(Text.arg(Shown, Result.Reason));
}

TFileLock::TFileLock(const QString& Name) {
    using namespace std::chrono_literals;
    const QByteArray Path = QFile::encodeName(Name);
    const auto Deadline = std::chrono::steady_clock::now() + 3s;
    while (std::chrono::steady_clock::now() < Deadline) {
        const int Handle = ::open(Path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (Handle < 0)
            return;
        if (::flock(Handle, LOCK_EX | LOCK_NB) == 0) {
            // Locked; but a writer may have renamed a new file over this one meanwhile, and
            // the next program locks that one: then lock the file the name holds now.
            struct stat Held, Now;
            if (::fstat(Handle, &Held) == 0 && ::stat(Path.constData(), &Now) == 0 &&
                Held.st_dev == Now.st_dev && Held.st_ino == Now.st_ino) {
                FHandle = Handle;
                return;
            }
            ::close(Handle);
            continue;
        }
        const bool Busy = errno == EWOULDBLOCK;
        ::close(Handle);
        if (!Busy)
            return; // a file system without locks: nothing to wait for
        std::this_thread::sleep_for(5ms);
    }
}

TFileLock::~TFileLock() {
    if (FHandle >= 0)
        ::close(FHandle); // releases the lock
}

} // namespace platform
