// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/FileChangeState.h"

#include "platform/SysUtils.h"

TFileChangeState::TFileChangeState(const QString& FileName)
    : FFileName(FileName), FStream(std::make_unique<platform::TReadStream>(FileName)) {}

void TFileChangeState::SetChecks(bool FileSize, bool TimeStamp) {
    FCheckFileSize = FileSize || !TimeStamp;
    FCheckTimeStamp = TimeStamp;
}

void TFileChangeState::SkipTo(std::int64_t Position) {
    FStream->Seek(Position);
    FFingerprint.TakeFrom(*FStream);
}

void TFileChangeState::Restart() {
    FStream->Seek(0);
    FLastSize = 0;
    FFingerprint.Clear();
}

TFilePoll TFileChangeState::Poll(bool SeesEveryChange, int CodeUnit) {
    TFilePoll Result;
    std::int64_t Size = FStream->Size();
    // Once everything of the open file has been read, a new file under the name (the log was
    // rotated) is followed from its beginning, so the lines written to it are shown too.
    if (Size <= FStream->Position() && NameWorthChecking(Size, SeesEveryChange)) {
        switch (FStream->Named(FFileName)) {
        case platform::TReadStream::TNamed::OpenFile:
            break;
        case platform::TReadStream::TNamed::Nothing:
            Result.Change = TFileChange::Gone;
            break;
        case platform::TReadStream::TNamed::OtherFile:
            try {
                FStream = std::make_unique<platform::TReadStream>(FFileName);
                Size = FStream->Size();
                Restart();
                FLastAge = 0;
                Result.Change = TFileChange::Rotated;
                Result.MovedBack = true;
            } catch (const Exception&) {
                // Not readable yet (still being created): the next poll tries again.
            }
            break;
        }
    }
    // A file that became shorter than what was read has been emptied or rewritten: read it
    // again from its beginning, so the lines written since are shown.
    if (Size < FStream->Position()) {
        Restart();
        Result.Change = TFileChange::Shorter;
        Result.MovedBack = true;
    }
    if (FCheckFileSize && Size > FLastSize) {
        FLastSize = Size;
        Result.Read = true;
    } else if (FCheckTimeStamp) {
        // Any other time than the last one found is a change, also an earlier one (the clock
        // was set back).
        const std::int64_t Age = platform::FileWriteTime(FFileName);
        if (Age != FLastAge) {
            FLastAge = Age;
            Result.Read = true;
        }
    }
    if (!Result.Read)
        return Result;
    if (Result.Change == TFileChange::Unchanged)
        Result.Change = TFileChange::Grew;
    // Emptied and written again up to or beyond the old position between two polls: the file
    // no longer begins as it did, so it is read again from its beginning. A change that only
    // touches the end (a closing mark overwritten by the next record) keeps the position, or
    // goes back to where the last line read was overwritten.
    if (FFingerprint.Rewritten(*FStream)) {
        Restart();
        FLastSize = Size;
        Result.Change = TFileChange::Rewritten;
        Result.MovedBack = true;
    } else {
        std::int64_t Resume = FFingerprint.ResumeAt(*FStream);
        Resume -= Resume % CodeUnit;
        if (Resume < FStream->Position()) {
            FStream->Seek(Resume);
            Result.MovedBack = true;
        }
    }
    return Result;
}

bool TFileChangeState::NameWorthChecking(std::int64_t Size, bool SeesEveryChange) {
    if (Size != FPolledSize) {
        FPolledSize = Size;
        FPollsWithoutGrowth = 0;
    } else {
        ++FPollsWithoutGrowth;
    }
    // Where notifications see every change, a wake is worth the look. Otherwise the name is
    // looked up once the file has kept its size for a few polls, as tail -F does: a rotated log
    // stops growing first, and an idle poll costs one fstat instead of two lookups.
    return SeesEveryChange || FPollsWithoutGrowth % PollsPerNameCheck == 0;
}
