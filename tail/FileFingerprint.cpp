// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/FileFingerprint.h"

#include <algorithm>

namespace {

bool IsBreak(char C) {
    return C == '\r' || C == '\n';
}

} // namespace

void TFileFingerprint::Clear() {
    FHead.clear();
    FTail.clear();
    FEnd = 0;
}

void TFileFingerprint::TakeFrom(const platform::TReadStream& Stream) {
    FEnd = Stream.Position();
    FHead = Stream.ReadAt(0, std::min<std::int64_t>(FEnd, HeadBytes));
    const std::int64_t Count = std::min<std::int64_t>(FEnd, TailBytes);
    FTail = Stream.ReadAt(FEnd - Count, Count);
}

void TFileFingerprint::Read(std::int64_t Offset, const QByteArray& Bytes) {
    if (Offset == FHead.size() && Offset < HeadBytes)
        FHead += Bytes.left(static_cast<qsizetype>(HeadBytes - Offset));
    FTail = Offset == FEnd ? (FTail + Bytes).right(TailBytes) : Bytes.right(TailBytes);
    FEnd = Offset + Bytes.size();
}

void TFileFingerprint::ReadHole(std::int64_t Offset, std::int64_t Length) {
    // Only the first HeadBytes and the last TailBytes of the run can be kept.
    auto Nuls = [](std::int64_t Count) { return QByteArray(static_cast<qsizetype>(Count), '\0'); };
    if (Offset == FHead.size() && Offset < HeadBytes)
        FHead += Nuls(std::min<std::int64_t>(Length, HeadBytes - Offset));
    const std::int64_t Kept = std::min<std::int64_t>(Length, TailBytes);
    Read(Offset + Length - Kept, Nuls(Kept));
}

qsizetype TFileFingerprint::LastLineBreak() const {
    qsizetype I = FTail.size();
    // The last line's own line end (CR LF, CR or LF), when the text read ends with one.
    if (I > 0 && FTail.at(I - 1) == '\n')
        --I;
    if (I > 0 && FTail.at(I - 1) == '\r')
        --I;
    while (I > 0 && !IsBreak(FTail.at(I - 1)))
        --I;
    // I stands just past the line end before the last line; go to its first byte.
    if (I > 0 && FTail.at(I - 1) == '\n')
        --I;
    if (I > 0 && FTail.at(I - 1) == '\r')
        --I;
    return I;
}

std::int64_t TFileFingerprint::StableLength() const {
    const qsizetype Break = LastLineBreak();
    std::int64_t Stable = FEnd - FTail.size() + Break;
    if (Break == 0 && FTail.size() == FEnd) {
        // All that was read is one line: a closing mark there is shorter than what comes
        // before it ("[]", "<log></log>"), so the first half of the line must still stand.
        qsizetype Length = FTail.size();
        while (Length > 0 && IsBreak(FTail.at(Length - 1)))
            --Length;
        Stable = Length / 2;
    }
    return std::min<std::int64_t>(FHead.size(), Stable);
}

bool TFileFingerprint::Rewritten(const platform::TReadStream& Stream) const {
    const std::int64_t Length = StableLength();
    if (Length <= 0)
        return false;
    const QByteArray Now = Stream.ReadAt(0, Length);
    if (Now.size() < Length)
        return true;
    for (qsizetype I = 0; I < Length; ++I)
        if (FHead.at(I) != '\0' && Now.at(I) != FHead.at(I))
            return true;
    return false;
}

std::int64_t TFileFingerprint::ResumeAt(const platform::TReadStream& Stream) {
    const qsizetype Break = LastLineBreak();
    const QByteArray Old = FTail.mid(Break);
    const std::int64_t SegmentStart = FEnd - Old.size();
    const QByteArray Now = Stream.ReadAt(SegmentStart, Old.size());
    qsizetype Same = 0;
    while (Same < Now.size() && Now.at(Same) == Old.at(Same))
        ++Same;
    if (Same == Old.size())
        return FEnd;
    // The line end before the last line (none when all that was read is one line).
    qsizetype BreakLength = 0;
    if (!Old.isEmpty() && IsBreak(Old.at(0)))
        BreakLength = Old.startsWith("\r\n") ? 2 : 1;
    std::int64_t Resume = SegmentStart + Same;
    if (Same >= BreakLength && (Same - BreakLength) * 2 < Old.size() - BreakLength)
        Resume = SegmentStart + BreakLength;
    Forget(Resume);
    return Resume;
}

void TFileFingerprint::Forget(std::int64_t Offset) {
    if (Offset >= FEnd)
        return;
    const std::int64_t TailStart = FEnd - FTail.size();
    FTail =
        Offset > TailStart ? FTail.left(static_cast<qsizetype>(Offset - TailStart)) : QByteArray();
    FEnd = Offset;
    if (FHead.size() > Offset)
        FHead.truncate(static_cast<qsizetype>(Offset));
}
