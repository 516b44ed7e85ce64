// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A stream that can only be read as it comes: standard input, or a named pipe (FIFO). It has no
// size and no beginning to go back to, and what is read is gone from it. Reading never waits:
// it takes what the writer has put into the pipe so far, and tells the end once the writer has
// closed its end and everything was read.

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>

namespace platform {

// The name that stands for standard input on the command line, and what the user sees for it.
inline QString StandardInputName() {
    return QStringLiteral("-");
}
inline QString StandardInputTitle() {
    return QStringLiteral("標準入力");
}

// True when Name is read as a stream: "-" (standard input) or a FIFO (a link to one counts).
bool IsStreamName(const QString& Name);

// When the program was started with standard input closed, /dev/null takes its place, so that
// no descriptor the program opens later becomes descriptor 0 and is read as standard input.
// Call it first thing in main.
void ReserveStandardInput();

class TPipeStream {
public:
    // "-" reads standard input through a descriptor of its own; any other name is opened as a
    // FIFO without waiting for a writer, so a FIFO that nobody writes to yet never blocks the
    // caller. Throws Exception("ファイル %s は開けません") (for "-": "標準入力は開けません")
    // when it cannot be opened or is not a FIFO.
    explicit TPipeStream(const QString& Name);
    // Reads Handle, the read end of a pipe it takes over (a command's output), shown as Name.
    // The descriptor is made non-blocking; it is never replaced.
    TPipeStream(int Handle, QString Name);
    ~TPipeStream();
    TPipeStream(const TPipeStream&) = delete;
    TPipeStream& operator=(const TPipeStream&) = delete;

    const QString& Name() const { return FName; }
    // The descriptor to wait on: it becomes readable when data arrive or the writer closes.
    int Handle() const { return FHandle; }
    // Reads up to MaxBytes of what has arrived, without waiting; empty when nothing has (a FIFO
    // that no writer has opened yet included). Throws Exception on a read error.
    QByteArray Read(std::int64_t MaxBytes);
    // True once the writer has closed its end and everything it wrote has been read. Read by
    // any thread; set only by the one that reads.
    bool Ended() const { return FEnded.load(); }
    // Bytes read so far.
    std::int64_t Position() const { return FPosition; }
    // True when the FIFO's name no longer names the FIFO that is open (it was removed, or made
    // anew); never for standard input.
    bool Replaced() const;

private:
    QString FName;
    int FHandle = -1;
    // Our own descriptor of a FIFO is non-blocking; standard input's descriptor shares its
    // mode with the program that started us (a shell's terminal), so it is left blocking and a
    // read there asks only for what is there.
    bool FNonBlocking = false;
    // A pipe handed over rather than opened by name.
    bool FAnonymous = false;
    std::uint64_t FDevice = 0; // of the open FIFO
    std::uint64_t FInode = 0;
    std::atomic<bool> FEnded{false};
    std::int64_t FPosition = 0;
};

} // namespace platform
