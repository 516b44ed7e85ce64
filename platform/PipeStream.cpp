// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PipeStream.h"

#include "platform/SysUtils.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

bool IsStandardInput(const QString& Name) {
    return Name == StandardInputName();
}

} // namespace

bool IsStreamName(const QString& Name) {
    if (IsStandardInput(Name))
        return true;
    struct stat Info {};
    return !Name.isEmpty() && ::stat(QFile::encodeName(Name).constData(), &Info) == 0 &&
           S_ISFIFO(Info.st_mode);
}

void ReserveStandardInput() {
    if (::fcntl(STDIN_FILENO, F_GETFD) == -1 && errno == EBADF) {
        // The lowest free descriptor, 0, is the one taken.
        const int Null = ::open("/dev/null", O_RDONLY);
        if (Null > STDIN_FILENO)
            ::close(Null);
    }
}

TPipeStream::TPipeStream(const QString& Name) : FName(Name) {
    if (IsStandardInput(Name)) {
        FHandle = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
        if (FHandle < 0)
            throw Exception(QStringLiteral("%1は開けません").arg(StandardInputTitle()));
        return;
    }
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait until a writer opens it.
    const int Handle = Name.isEmpty() ? -1
                                      : ::open(QFile::encodeName(Name).constData(),
                                               O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat Info {};
    if (Handle < 0 || ::fstat(Handle, &Info) != 0 || !S_ISFIFO(Info.st_mode)) {
        if (Handle >= 0)
            ::close(Handle);
        throw Exception(QStringLiteral("ファイル %1 は開けません").arg(Name));
    }
    FHandle = Handle;
    FNonBlocking = true;
    FDevice = static_cast<std::uint64_t>(Info.st_dev);
    FInode = static_cast<std::uint64_t>(Info.st_ino);
}

TPipeStream::TPipeStream(int Handle, QString Name)
    : FName(std::move(Name)), FHandle(Handle), FNonBlocking(true), FAnonymous(true) {
    ::fcntl(FHandle, F_SETFL, ::fcntl(FHandle, F_GETFL) | O_NONBLOCK);
}

bool TPipeStream::Replaced() const {
    if (FAnonymous || IsStandardInput(FName))
        return false;
    struct stat Named {};
    return ::stat(QFile::encodeName(FName).constData(), &Named) != 0 ||
           static_cast<std::uint64_t>(Named.st_dev) != FDevice ||
           static_cast<std::uint64_t>(Named.st_ino) != FInode;
}

TPipeStream::~TPipeStream() {
    if (FHandle >= 0)
        ::close(FHandle);
}

QByteArray TPipeStream::Read(std::int64_t MaxBytes) {
    QByteArray Buffer;
    if (FEnded || MaxBytes <= 0)
        return Buffer;
    const auto Failure = [this] {
        return Exception(IsStandardInput(FName)
                             ? QStringLiteral("%1を読み込めません").arg(StandardInputTitle())
                             : QStringLiteral("ファイル %1 を読み込めません").arg(FName));
    };
    // Only a descriptor that polls readable is read. A FIFO that no writer has opened yet reads
    // as ended, but does not poll readable until a writer has come and gone; and a blocking
    // standard input would otherwise wait in read.
    pollfd Fd{FHandle, POLLIN, 0};
    int Ready = 0;
    do
        Ready = ::poll(&Fd, 1, 0);
    while (Ready < 0 && errno == EINTR);
    if (Ready < 0 || (Fd.revents & POLLNVAL))
        throw Failure();
    if (Ready == 0)
        return Buffer;
    // What is there now, so that a blocking descriptor returns at once; the end (nothing there
    // and the writer gone) reads as 0 bytes without waiting.
    std::int64_t Want = MaxBytes;
    int Available = 0;
    if (::ioctl(FHandle, FIONREAD, &Available) == 0 && Available > 0)
        Want = std::min<std::int64_t>(Want, Available);
    Buffer.resize(static_cast<qsizetype>(Want));
    ssize_t Got = 0;
    do
        Got = ::read(FHandle, Buffer.data(), static_cast<size_t>(Buffer.size()));
    while (Got < 0 && errno == EINTR);
    if (Got < 0) {
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return {}; // another reader of the FIFO took it first
        throw Failure();
    }
    if (Got == 0)
        FEnded = true;
    Buffer.truncate(static_cast<qsizetype>(Got));
    FPosition += Got;
    return Buffer;
}

} // namespace platform
