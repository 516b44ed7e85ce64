// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Files.h"

#include "platform/SysUtils.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Converts through QFile::encodeName, the local 8-bit form of file names that stat and open take.
QByteArray NativeName(const QString& Name) {
    return QFile::encodeName(Name);
}

// Why an entry that opened is still not followed as a file (a device, a socket).
QString NotRegularText() {
    return QStringLiteral("通常のファイルではありません");
}

} // namespace

// stat follows links, so a link to a regular file answers true; an empty name answers false before
// any system call.
bool FileExists(const QString& Name) {
    struct stat Info {};
    return !Name.isEmpty() && ::stat(NativeName(Name).constData(), &Info) == 0 &&
           S_ISREG(Info.st_mode);
}

// An empty name gives ENOENT without a lookup; otherwise the errno of the failed stat, or 0 for an
// entry of any kind.
int NameLookupError(const QString& Name) {
    struct stat Info {};
    if (Name.isEmpty())
        return ENOENT;
    return ::stat(NativeName(Name).constData(), &Info) == 0 ? 0 : errno;
}

QString SystemErrorText(int Error) {
    return qt_error_string(Error);
}

QString CannotOpenText(const QString& Name, const QString& Reason) {
    const QString Text = QStringLiteral("ファイル %1 は開けません").arg(Name);
    return Reason.isEmpty() ? Text : Text + QLatin1Char('\n') + Reason;
}

// The time keeps two-second steps: 13:45:30 packs as 13 * 2048 + 45 * 32 + 30 / 2 = 28079, and 59
// seconds stores 29.
std::int32_t PackDosDateTime(int Year, int Month, int Day, int Hour, int Minute, int Second) {
    const std::uint32_t Date = static_cast<std::uint32_t>((Year - 1980) * 512 + Month * 32 + Day);
    const std::uint32_t Time = static_cast<std::uint32_t>(Hour * 2048 + Minute * 32 + Second / 2);
    return static_cast<std::int32_t>((Date << 16) | Time);
}

// Only directories are refused here; a pipe or a device still gets its time. Years are bounded to
// 1980..2107 because the year field counts from 1980 in seven bits (0..127).
std::int32_t FileAge(const QString& Name) {
    struct stat Info {};
    if (Name.isEmpty() || ::stat(NativeName(Name).constData(), &Info) != 0 || S_ISDIR(Info.st_mode))
        return -1;
    struct tm Local {};
    const time_t When = Info.st_mtime;
    if (::localtime_r(&When, &Local) == nullptr)
        return -1;
    const int Year = Local.tm_year + 1900;
    if (Year < 1980 || Year > 2107)
        return -1;
    return PackDosDateTime(Year, Local.tm_mon + 1, Local.tm_mday, Local.tm_hour, Local.tm_min,
                           Local.tm_sec);
}

std::int64_t FileWriteTime(const QString& Name) {
    struct stat Info {};
    if (Name.isEmpty() || ::stat(NativeName(Name).constData(), &Info) != 0 || S_ISDIR(Info.st_mode))
        return -1;
    return std::int64_t{Info.st_mtim.tv_sec} * 1000000000 + Info.st_mtim.tv_nsec;
}

// Order matters: open without blocking, check the opened descriptor with fstat (not the name,
// which may change meanwhile), and only then make reads block and record device and inode for
// Named.
TReadStream::TReadStream(const QString& Name) : FName(Name) {
    // O_NONBLOCK keeps a named pipe from blocking the open; only regular files are followed.
    const int Handle =
        Name.isEmpty() ? -1
                       : ::open(NativeName(Name).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (Handle < 0)
        throw Exception(CannotOpenText(Name, SystemErrorText(Name.isEmpty() ? ENOENT : errno)));
    struct stat Info {};
    const bool Queried = ::fstat(Handle, &Info) == 0;
    if (!Queried || !S_ISREG(Info.st_mode)) {
        // Saved before close, which may change errno; it is used only when fstat failed.
        const int Error = errno;
        ::close(Handle);
        throw Exception(CannotOpenText(Name, !Queried                ? SystemErrorText(Error)
                                             : S_ISDIR(Info.st_mode) ? SystemErrorText(EISDIR)
                                                                     : NotRegularText()));
    }
    ::fcntl(Handle, F_SETFL, ::fcntl(Handle, F_GETFL) & ~O_NONBLOCK);
    FHandle = Handle;
    FDevice = static_cast<std::uint64_t>(Info.st_dev);
    FInode = static_cast<std::uint64_t>(Info.st_ino);
}

TReadStream::~TReadStream() {
    if (FHandle >= 0)
        ::close(FHandle);
}

// fstat on the descriptor follows the opened file even after its name was moved or given to
// another file.
std::int64_t TReadStream::Size() const {
    struct stat Info {};
    if (::fstat(FHandle, &Info) != 0)
        throw Exception(QStringLiteral("ファイル %1 の大きさを調べられません").arg(FName));
    return static_cast<std::int64_t>(Info.st_size);
}

// Same device and inode means the name still leads to the opened file; either differing means a
// new file took the name.
TReadStream::TNamed TReadStream::Named(const QString& Name) const {
    // The open file's device and inode never change; asked once a poll, only the name is
    // looked up.
    struct stat Info {};
    if (Name.isEmpty() || ::stat(NativeName(Name).constData(), &Info) != 0 ||
        !S_ISREG(Info.st_mode))
        return TNamed::Nothing;
    return static_cast<std::uint64_t>(Info.st_dev) != FDevice ||
                   static_cast<std::uint64_t>(Info.st_ino) != FInode
               ? TNamed::OtherFile
               : TNamed::OpenFile;
}

// A negative position becomes 0; a position past the end is kept, and reads there return nothing.
void TReadStream::Seek(std::int64_t Position) {
    FPosition = Position < 0 ? 0 : Position;
}

// The position moves by the bytes actually returned, so a short read at the end of the file leaves
// it at that end.
QByteArray TReadStream::Read(std::int64_t MaxBytes) {
    QByteArray Buffer = ReadAt(FPosition, MaxBytes);
    FPosition += Buffer.size();
    return Buffer;
}

// pread leaves the descriptor's own offset alone, so this stream's position lives only in
// FPosition. Short reads and EINTR repeat; 0 means end of file: with 1000 bytes left, MaxBytes
// 4096 returns 1000.
QByteArray TReadStream::ReadAt(std::int64_t Offset, std::int64_t MaxBytes) const {
    QByteArray Buffer;
    if (MaxBytes <= 0)
        return Buffer;
    Buffer.resize(static_cast<qsizetype>(MaxBytes));
    qsizetype Done = 0;
    while (Done < Buffer.size()) {
        const ssize_t Got =
            ::pread(FHandle, Buffer.data() + Done, static_cast<size_t>(Buffer.size() - Done),
                    static_cast<off_t>(Offset + Done));
        if (Got < 0) {
            if (errno == EINTR)
                continue;
            throw Exception(QStringLiteral("ファイル %1 を読み込めません").arg(FName));
        }
        if (Got == 0)
            break;
        Done += Got;
    }
    Buffer.truncate(Done);
    // Relaxed: a counter only, ordering nothing else.
    FBytesRead.fetch_add(Done, std::memory_order_relaxed);
    return Buffer;
}

// The max keeps a result below Offset from coming back. Any error other than ENXIO, such as a file
// system without SEEK_DATA, answers Offset itself.
std::int64_t TReadStream::DataFrom(std::int64_t Offset) const {
    const off_t Data = ::lseek(FHandle, static_cast<off_t>(Offset), SEEK_DATA);
    if (Data >= 0)
        return std::max<std::int64_t>(Offset, Data);
    // ENXIO: no data at or after Offset (or Offset is at or past the end).
    if (errno == ENXIO)
        return std::max(Offset, Size());
    return Offset;
}

} // namespace platform
