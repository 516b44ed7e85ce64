// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the tail worker remembers of the bytes it has read, to tell a file rewritten from its
// beginning from one that grew or changed only at its end.

#include "platform/Files.h"

#include <QByteArray>
#include <cstdint>

class TFileFingerprint {
public:
    // First bytes of the file kept to tell a rewrite.
    static constexpr qsizetype HeadBytes = 4 * 1024;
    // Last bytes read kept to find where the last line read begins.
    static constexpr qsizetype TailBytes = 4 * 1024;

    // Nothing read yet (the read position is at the file's beginning).
    void Clear();
    // The read position was reached without reading (existing content skipped): the first
    // and last bytes before it are taken as they stand now.
    void TakeFrom(const platform::TReadStream& Stream);
    // Bytes as they were read at Offset, NUL bytes included.
    void Read(std::int64_t Offset, const QByteArray& Bytes);
    // Length NUL bytes at Offset passed over without reading them (a hole of a sparse file),
    // kept as Read would keep them.
    void ReadHole(std::int64_t Offset, std::int64_t Length);
    // True when the file no longer begins with the bytes that were read there. The last line
    // read and the line end before it do not count (of a file read as one line, its second
    // half): a writer that keeps a closing mark at the end overwrites them with each record.
    // A byte that was NUL does not count either: it may be a region the writer reserved and
    // fills in later.
    bool Rewritten(const platform::TReadStream& Stream) const;
    // After a change that was no rewrite: the offset from which reading goes on. When the last
    // line read (or the line end before it) has been overwritten in place, reading goes back to
    // it, so a record written over a closing mark is shown whole: from the line's start when
    // most of the line changed (the mark itself was replaced), else from the first byte that
    // differs (a line that was extended in place is not shown twice). Otherwise the end of what
    // was read. What was read from that offset on is forgotten.
    std::int64_t ResumeAt(const platform::TReadStream& Stream);

private:
    // Index in FTail where the line end before the last line read begins (0 when FTail holds
    // none).
    qsizetype LastLineBreak() const;
    // Length of the first bytes that must still stand for the file not to be rewritten.
    std::int64_t StableLength() const;
    // Drops what was read from Offset on (reading goes on there).
    void Forget(std::int64_t Offset);

    QByteArray FHead;      // bytes from offset 0, at most HeadBytes
    QByteArray FTail;      // the last bytes read, at most TailBytes, ending at FEnd
    std::int64_t FEnd = 0; // offset just past the last byte read
};
