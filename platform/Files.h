// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// File services: existence of a regular file, its last-write time in the packed 32-bit DOS
// date-and-time form, and a shared read-only stream with a 64-bit size.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>

namespace platform {

// True when Name names an existing regular file, or a symbolic link to one. A directory, a
// named pipe (FIFO), a socket or a device answers false: the worker opens regular files only,
// and reading or writing a settings file that is a pipe would block. Following a pipe is to be
// an explicit choice of the user, never a result of this test.
bool FileExists(const QString& Name);

// The error of looking Name up (stat, following links): 0 when it names an entry of any kind,
// else the system's error number (ENOENT, ENOTDIR, EACCES, ELOOP …).
int NameLookupError(const QString& Name);

// The system's own words for the error number Error (strerror's text, in the locale's language).
QString SystemErrorText(int Error);

// The refusal of a file that cannot be opened: "ファイル %s は開けません", and Reason on a second
// line when there is one, so the user learns why (permission denied, a folder …).
QString CannotOpenText(const QString& Name, const QString& Reason);

// Last-write time of Name in local time packed as DOS date (upper 16 bits) and time (lower 16
// bits, 2-second steps); -1 when the file cannot be found or its time is outside 1980..2107.
std::int32_t FileAge(const QString& Name);

// Last-write time of Name in nanoseconds since the epoch, as precise as the file system keeps
// it; -1 when the file cannot be found.
std::int64_t FileWriteTime(const QString& Name);

// Packs a local date and time into the DOS form: years since 1980 * 512 + month * 32 + day in
// the upper 16 bits, hour * 2048 + minute * 32 + second / 2 in the lower 16 bits.
std::int32_t PackDosDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second);

// A regular file opened for reading only while other programs go on reading and writing it.
class TReadStream {
public:
    // Throws Exception(CannotOpenText) when the file cannot be opened or is not a regular file
    // (a directory, a pipe or a device is refused rather than read), with the system's reason.
    explicit TReadStream(const QString& Name);
    ~TReadStream();
    TReadStream(const TReadStream&) = delete;
    TReadStream& operator=(const TReadStream&) = delete;

    // Current size through the open descriptor (follows the file as it grows or shrinks).
    // Throws Exception when the descriptor can no longer be queried.
    std::int64_t Size() const;
    std::int64_t Position() const { return FPosition; }
    // What Name names now: the open file; another regular file, as after a log rotation that
    // moved or deleted the file and created a new one under its name; or no regular file.
    enum class TNamed { OpenFile, OtherFile, Nothing };
    TNamed Named(const QString& Name) const;
    void Seek(std::int64_t Position);
    // Reads up to MaxBytes from the position; advances the position by what was read. Fewer
    // bytes come back only at the end of the file. Throws Exception on a read error.
    QByteArray Read(std::int64_t MaxBytes);
    // Reads up to MaxBytes at Offset without moving the position.
    QByteArray ReadAt(std::int64_t Offset, std::int64_t MaxBytes) const;
    // The first offset at or after Offset where the file may hold data: a hole of a sparse
    // file (a region never written, which reads as NUL bytes) is passed over. The size when
    // nothing but a hole follows; Offset itself where the file system does not tell holes.
    std::int64_t DataFrom(std::int64_t Offset) const;
    // Bytes read through this stream so far (Read and ReadAt), readable from any thread.
    std::int64_t BytesRead() const { return FBytesRead.load(std::memory_order_relaxed); }

private:
    QString FName;
    int FHandle = -1;
    std::uint64_t FDevice = 0; // of the open file
    std::uint64_t FInode = 0;
    std::int64_t FPosition = 0;
    mutable std::atomic<std::int64_t> FBytesRead{0};
};

} // namespace platform
