// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writing a whole file so that an existing one is never left half-written: the bytes go to a
// new file beside it, which replaces the old one in one step only once every byte has reached
// the disk. A write the disk cannot hold (full, over a quota or a size limit) leaves the old
// file as it was, or no file where there was none, and says why.

#include <QByteArray>
#include <QString>

namespace platform {

// What went wrong in ReplaceFileContent: nothing, the new file could not be made, or its
// bytes could not all be written, flushed or put in the old one's place.
enum class TWriteFailure { None, Create, Write };

struct TWriteResult {
    TWriteFailure Failure = TWriteFailure::None;
    // The system's reason ("No space left on device", "File name too long"), in the locale's
    // language; empty on success.
    QString Reason;
};

// Replaces the content of Name with Bytes through a new file renamed over the old one. With
// InPlace, a folder that refuses a new file while Name itself accepts writes gets the bytes
// written into Name directly (which cannot keep the old bytes when that write fails).
TWriteResult ReplaceFileContent(const QString& Name, const QByteArray& Bytes, bool InPlace);

// Replaces the content of Name with Bytes. Throws Exception("ファイル %s を作成できません: %s")
// when the file cannot be created and Exception("ファイル %s に書き込めません: %s") when
// writing or replacing fails, with the system's reason after the colon; the old file, if any,
// is then left as it was.
void WriteWholeFile(const QString& Name, const QByteArray& Bytes);

// Holds an exclusive advisory lock on an existing file while it lives, so that two programs
// that each read the file, change it and write it whole take turns rather than undo each
// other. The lock follows the file under its name: a file renamed over the locked one while
// this waited is locked in its place. Waits at most a few seconds for another holder, then
// goes on without the lock (Locked() false) rather than hang.
class TFileLock {
public:
    explicit TFileLock(const QString& Name);
    ~TFileLock();
    TFileLock(const TFileLock&) = delete;
    TFileLock& operator=(const TFileLock&) = delete;
    bool Locked() const { return FHandle >= 0; }

private:
    int FHandle = -1;
};

} // namespace platform
