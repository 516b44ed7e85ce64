// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a worker knows of the file it follows from one poll to the next, as `tail -F` keeps a
// record per file: the open file, the size and last-write time seen, what was read of it (its
// fingerprint) and how many polls in a row found its size unchanged. Poll() looks at the file
// once and says what happened since the last poll; the state has then taken the change in
// (the open file replaced, the read position put back), and the worker reads on from the
// position.

#include "platform/Files.h"
#include "tail/FileFingerprint.h"

#include <QString>
#include <cstdint>
#include <memory>

enum class TFileChange {
    Unchanged, // nothing new
    Grew,      // new text: appended, or the last line read overwritten in place
    Shorter,   // shorter than what was read (emptied, truncated): read again from its beginning
    Rewritten, // it no longer begins as it did: read again from its beginning
    Rotated,   // a new file under the name: the open one is given up for it, read from its start
    Gone,      // the name names no file any more: the open file is read on
};

struct TFilePoll {
    TFileChange Change = TFileChange::Unchanged;
    // The read position went back: to the file's beginning, or to where the last line read was
    // overwritten. Text the worker holds from before does not go on there.
    bool MovedBack = false;
    // A change was found: the text from the position to the end is to be read.
    bool Read = false;
};

class TFileChangeState {
public:
    // Opens FileName for shared reading; throws Exception("ファイル %s は開けません") on failure.
    explicit TFileChangeState(const QString& FileName);

    const QString& FileName() const { return FFileName; }
    // The open file; the worker reads it and moves its position forward.
    platform::TReadStream& Stream() { return *FStream; }
    const platform::TReadStream& Stream() const { return *FStream; }

    // How a change is found: by a size beyond the largest seen, by a last-write time other than
    // the last one seen (the whole time, so a second write within one second counts). With
    // neither chosen, the size is used.
    void SetChecks(bool FileSize, bool TimeStamp);
    bool CheckFileSize() const { return FCheckFileSize; }
    bool CheckTimeStamp() const { return FCheckTimeStamp; }
    // Polls in a row that found the size unchanged after which the name is looked up for a new
    // file, where notifications do not see every change.
    static constexpr int PollsPerNameCheck = 5;

    // The position is Position, reached without reading (existing content skipped, or the last
    // lines' start): what stands before it is taken as read.
    void SkipTo(std::int64_t Position);
    // The worker read Bytes at Offset (NUL bytes included), or passed over Length bytes of a
    // hole at Offset unread.
    void Read(std::int64_t Offset, const QByteArray& Bytes) { FFingerprint.Read(Offset, Bytes); }
    void ReadHole(std::int64_t Offset, std::int64_t Length) {
        FFingerprint.ReadHole(Offset, Length);
    }

    // Looks at the file once. SeesEveryChange: change notifications tell of every change, so
    // any wake is worth looking the name up. CodeUnit: positions are kept at its multiples (2
    // for UTF-16).
    TFilePoll Poll(bool SeesEveryChange, int CodeUnit);

private:
    // Whether this poll looks the name up for a new file.
    bool NameWorthChecking(std::int64_t Size, bool SeesEveryChange);
    // Reading starts again at the file's beginning.
    void Restart();

    QString FFileName;
    std::unique_ptr<platform::TReadStream> FStream;
    bool FCheckFileSize = true;
    bool FCheckTimeStamp = false;
    // The largest size found.
    std::int64_t FLastSize = 0;
    // The last-write time found by the last time test, in nanoseconds.
    std::int64_t FLastAge = 0;
    std::int64_t FPolledSize = -1; // the size the last poll found
    int FPollsWithoutGrowth = 0;   // polls in a row that found that size again
    // What was read, to tell a file rewritten from its beginning.
    TFileFingerprint FFingerprint;
};
