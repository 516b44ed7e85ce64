// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

// An open failure or a short write throws, so a test never goes on with a partly written file. The
// flush pushes the bytes out of QFile's buffer at once, so a reader polling the file sees them
// before the test's next step.
static void WriteWithMode(const QString& Path, const QByteArray& Bytes, QIODevice::OpenMode Mode) {
    QFile f(Path);
    if (!f.open(Mode))
        throw std::runtime_error("cannot open test file " + Path.toStdString());
    if (f.write(Bytes) != Bytes.size())
        throw std::runtime_error("short write to test file " + Path.toStdString());
    f.flush();
}

void AppendToFile(const QString& Path, const QByteArray& Bytes) {
    WriteWithMode(Path, Bytes, QIODevice::WriteOnly | QIODevice::Append);
}

// An unreadable file gives "<missing>", which differs from the empty content of an empty file.
QByteArray ReadFile(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& Path, const QByteArray& Bytes) {
    WriteWithMode(Path, Bytes, QIODevice::WriteOnly | QIODevice::Truncate);
}

// Resizing past the prefix leaves a region that was never written, and the suffix is appended
// after it. Middle lies inside that hole. With a 4-byte prefix and a 1000-byte hole, Middle is
// 504, and the result is true only when DataFrom(504) answers above 504, such as the suffix's
// start at 1004.
bool WriteSparseFile(const QString& Path, const QByteArray& Prefix, qint64 HoleBytes,
                     const QByteArray& Suffix) {
    WriteFile(Path, Prefix);
    if (!QFile(Path).resize(Prefix.size() + HoleBytes))
        return false;
    AppendToFile(Path, Suffix);
    const qint64 Middle = Prefix.size() + HoleBytes / 2;
    return platform::TReadStream(Path).DataFrom(Middle) > Middle;
}

// ::tzset makes the C library take the new TZ for the local-time calls that follow.
void UseZoneWithOffset() {
    qputenv("TZ", "JST-9");
    ::tzset();
}

namespace {

// O_EXCL makes the open fail when .probe already exists, so a leftover probe also reads as "cannot
// create". A probe that was created is removed at once, leaving the folder as it was.
bool CanCreateIn(const QString& Folder) {
    const QByteArray Probe = QFile::encodeName(Folder + QStringLiteral("/.probe"));
    const int Handle = ::open(Probe.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    if (Handle < 0)
        return false;
    ::close(Handle);
    ::unlink(Probe.constData());
    return true;
}

// There is no O_CREAT and no truncation, so a missing file counts as not writable, and the check
// neither creates a file nor changes one.
bool CanWrite(const QString& File) {
    const int Handle = ::open(QFile::encodeName(File).constData(), O_WRONLY | O_APPEND);
    if (Handle < 0)
        return false;
    ::close(Handle);
    return true;
}

} // namespace

TPipeWriter::TPipeWriter() {
    // A write to a pipe without a reader fails with EPIPE instead of ending the test program.
    std::signal(SIGPIPE, SIG_IGN);
}

TPipeWriter::~TPipeWriter() {
    Close();
}

// A partial write goes on from Done, and EINTR is retried. Any other error returns false. A closed
// handle (-1) ends the loop at once, so Write then succeeds only for empty Bytes.
bool TPipeWriter::Write(const QByteArray& Bytes) {
    qsizetype Done = 0;
    while (FHandle >= 0 && Done < Bytes.size()) {
        const ssize_t Put =
            ::write(FHandle, Bytes.constData() + Done, static_cast<size_t>(Bytes.size() - Done));
        if (Put < 0 && errno != EINTR)
            return false;
        if (Put > 0)
            Done += Put;
    }
    return Done == Bytes.size();
}

// The handle is set to -1, so a second Close, or the destructor's, does nothing.
void TPipeWriter::Close() {
    if (FHandle >= 0)
        ::close(FHandle);
    FHandle = -1;
}

// When the open fails, FHandle stays negative and Ready() is false. On success, O_NONBLOCK is
// cleared so later writes wait for the reader instead of failing with EAGAIN when the FIFO is
// full.
TFifoWriter::TFifoWriter(const QString& Path) {
    // Without O_NONBLOCK the open would wait for a reader; with it, it fails when there is none.
    FHandle = ::open(QFile::encodeName(Path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (FHandle >= 0)
        ::fcntl(FHandle, F_SETFL, ::fcntl(FHandle, F_GETFL) & ~O_NONBLOCK);
}

// The old standard input is duplicated into FSaved before dup2 replaces descriptor 0 with the
// reading end. The pipe's own read descriptor is then closed, because descriptor 0 now holds that
// end. If pipe2 fails, nothing changes and Ready() is false.
TStandardInputPipe::TStandardInputPipe() {
    int Ends[2];
    if (::pipe2(Ends, O_CLOEXEC) != 0)
        return;
    FSaved = ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0);
    ::dup2(Ends[0], STDIN_FILENO);
    ::close(Ends[0]);
    FHandle = Ends[1];
}

// The writing end is closed first, so a reader of descriptor 0 sees the end of the stream before
// the saved input is put back.
TStandardInputPipe::~TStandardInputPipe() {
    Close();
    if (FSaved >= 0) {
        ::dup2(FSaved, STDIN_FILENO);
        ::close(FSaved);
    } else {
        ::close(STDIN_FILENO);
    }
}

// The mask 07777 keeps the permission, setuid, setgid and sticky bits of the parent, so the
// destructor can restore them exactly. Ready is checked under the identity the test will run with,
// after any switch away from root.
TReadOnlyFolder::TReadOnlyFolder(const QString& Folder, const QString& File)
    : FFolder(Folder), FParent(QFileInfo(Folder).absolutePath()) {
    struct stat Info {};
    if (::stat(QFile::encodeName(FParent).constData(), &Info) == 0)
        FParentMode = Info.st_mode & 07777;
    // The other user must reach the folder and write the file.
    ::chmod(QFile::encodeName(FParent).constData(), FParentMode | 0111);
    ::chmod(QFile::encodeName(File).constData(), 0666);
    ::chmod(QFile::encodeName(Folder).constData(), 0555);
    // The group is changed before the user, because once the effective user is no longer root,
    // setegid is refused. FDroppedRoot is true only when both calls succeed.
    if (::geteuid() == 0) {
        constexpr uid_t Nobody = 65534;
        FDroppedRoot = ::setegid(Nobody) == 0 && ::seteuid(Nobody) == 0;
    }
    FReady = !CanCreateIn(Folder) && CanWrite(File);
}

// The user is set back to 0 before the group, since only a root effective user may change the
// group back. The folder then becomes 0755 whatever its mode was. The parent's mode is restored
// only when stat succeeded, which leaves FParentMode non-zero.
TReadOnlyFolder::~TReadOnlyFolder() {
    if (FDroppedRoot) {
        ::seteuid(0);
        ::setegid(0);
    }
    ::chmod(QFile::encodeName(FFolder).constData(), 0755);
    if (FParentMode != 0)
        ::chmod(QFile::encodeName(FParent).constData(), FParentMode);
}

// Ready reads the effective user after the attempt. A test not run as root is ready at once; a
// root run is ready only if seteuid took hold.
TUnprivileged::TUnprivileged() {
    if (::geteuid() == 0) {
        constexpr uid_t Nobody = 65534;
        FDroppedRoot = ::setegid(Nobody) == 0 && ::seteuid(Nobody) == 0;
    }
    FReady = ::geteuid() != 0;
}

TUnprivileged::~TUnprivileged() {
    if (FDroppedRoot) {
        ::seteuid(0);
        ::setegid(0);
    }
}

// The marks are set at the first batch that is not Before. For example, a normal batch [a1,a2]
// sets MainMark to 0. A Before batch [b1] then goes in at 0, giving [b1,a1,a2] with the mark at 1,
// and a later Before batch [c1] gives [b1,c1,a1,a2]. Before batches that come while the mark is -1
// are appended. Sub lines keep their own mark, since only lines with a SubLine go there.
void TRecordingSink::AddLines(const TTailBatch& Batch) {
    BatchSizes.append(static_cast<int>(Batch.Lines.size()));
    BatchBefore.append(Batch.Before);
    // As the panes do: a Before batch goes in above the session's first batch that was not
    // one, below earlier Before batches; appended while no such batch has come.
    if (!Batch.Before) {
        if (MainMark < 0)
            MainMark = MainLines.size();
        if (SubMark < 0)
            SubMark = SubLines.size();
    }
    auto Place = [&Batch](auto& List, qsizetype& Mark, auto Item) {
        if (Batch.Before && Mark >= 0)
            List.insert(Mark++, std::move(Item));
        else
            List.append(std::move(Item));
    };
    for (const TTailLine& Line : Batch.Lines) {
        // Capacity counts main lines only. The check comes before the line is placed, so the lines
        // placed earlier stay, and this batch is already counted in BatchSizes.
        if (Capacity >= 0 && MainLines.size() >= Capacity)
            throw Exception(FullText);
        const QByteArray Main = Line.MainLine.toUtf8();
        Place(MainLines, MainMark, Main);
        // The callback runs after the line is placed, so it already sees the line in MainLines.
        if (OnMainLine)
            OnMainLine(Main);
        if (Line.SubLine.isEmpty())
            continue;
        Place(SubLines, SubMark,
              TSubLine{Line.SubLine.toUtf8(), Line.KeywordStart, Line.KeywordLen,
                       Batch.KeywordColor, Batch.KeywordStyle});
        if (OnSubLine)
            OnSubLine();
    }
}

void TRecordingSink::EncodingChanged() {
    ++EncodingChanges;
}

void TRecordingSink::ShowWarning(const QString& Text) {
    Warnings.append(Text);
}

// Every end is recorded, including one with an empty failure text. OnEnded runs after the entry is
// added.
void TRecordingSink::TailEnded(const QString& Failure) {
    Ended.append(Failure);
    if (OnEnded)
        OnEnded();
}

// A sub line "x ERR" with Start 2 and Length 3 gives "x ERR|2|3".
QList<QByteArray> TRecordingSink::SubLineTexts() const {
    QList<QByteArray> Texts;
    for (const TSubLine& Sub : SubLines)
        Texts.append(Sub.Line + '|' + QByteArray::number(Sub.Start) + '|' +
                     QByteArray::number(Sub.Length));
    return Texts;
}

} // namespace testsupport
