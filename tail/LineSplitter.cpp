#include "tail/LineSplitter.h"

#include "platform/CodePage.h"

#include <algorithm>
#include <cstring>

namespace {

// The longest character of any code page, in bytes.
constexpr qsizetype MaxCharBytes = 4;

// The last character boundary at or before Limit in Text, walking from Start (a boundary);
// at least one whole character past Start.
qsizetype CharBoundaryBefore(const QByteArray& Text, qsizetype Start, qsizetype Limit) {
    qsizetype P = Start;
    while (P < Text.size()) {
        const qsizetype Next = P + platform::CharLength(Text, P);
        if (Next > Limit)
            break;
        P = Next;
    }
    return P > Start ? P : Start + platform::CharLength(Text, Start);
}

} // namespace

TLineSplitter::TLineSplitter(qsizetype MaxLineLength) {
    SetMaxLineLength(MaxLineLength);
}

void TLineSplitter::Feed(QByteArrayView Piece) {
    Q_ASSERT(!FFinal); // the lines of a finished text are all taken before a new one begins
    // The lines given so far leave the buffer; what is held moves to its front.
    if (FStart > 0) {
        FBuffer.remove(0, FStart);
        FScan -= FStart;
        FStart = 0;
    }
    const char* P = Piece.data();
    const char* const End = P + Piece.size();
    while (P < End) {
        const void* Nul = std::memchr(P, '\0', static_cast<size_t>(End - P));
        const char* const Stop = Nul ? static_cast<const char*>(Nul) : End;
        FBuffer.append(P, Stop - P);
        P = Stop < End ? Stop + 1 : End;
    }
}

void TLineSplitter::Finish() {
    FFinal = true;
}

bool TLineSplitter::NextLine(QByteArrayView& Line) {
    const char* const Data = FBuffer.constData();
    const qsizetype Size = FBuffer.size();
    // The end of a line already given: the LF after its CR, or the line end after its last
    // piece (which is not an empty line of its own).
    while (FSkip != TSkip::None && FStart < Size) {
        const char C = Data[FStart];
        if (C == '\n' || (C == '\r' && FSkip == TSkip::LineEnd)) {
            ++FStart;
            FSkip = C == '\r' ? TSkip::Lf : TSkip::None;
        } else {
            FSkip = TSkip::None;
        }
    }
    FScan = std::max(FScan, FStart);
    if (FStart == Size) {
        if (FFinal) {
            // The text is over: the next Feed begins a new one.
            FFinal = false;
            FSkip = TSkip::None;
        }
        return false;
    }

    // A line end within the limit ends the line; a byte past the limit that is not a line end
    // makes the line too long.
    const bool MayBeTooLong = Size - FStart > FMaxLineLength;
    const qsizetype ScanEnd = MayBeTooLong ? FStart + FMaxLineLength + 1 : Size;
    qsizetype I = FScan;
    while (I < ScanEnd && Data[I] != '\r' && Data[I] != '\n')
        ++I;
    if (I < ScanEnd) {
        Line = QByteArrayView(Data + FStart, I - FStart);
        if (Data[I] == '\r' && I + 1 == Size)
            FSkip = TSkip::Lf; // the LF of this CR LF may begin the next piece
        I += (Data[I] == '\r' && I + 1 < Size && Data[I + 1] == '\n') ? 2 : 1;
        FStart = FScan = I;
        return true;
    }
    if (!MayBeTooLong) {
        // The line goes on past what is held: it waits for more text, or ends with the text.
        FScan = Size;
        if (!FFinal)
            return false;
        Line = QByteArrayView(Data + FStart, Size - FStart);
        FStart = FScan = Size;
        return true;
    }

    // A line longer than the limit is given in pieces, each a line of its own, so memory stays
    // bounded whatever the line; a piece ends at the last character boundary within the limit.
    const qsizetype Limit = FStart + FMaxLineLength;
    if (Size - Limit < MaxCharBytes && !FFinal) {
        FScan = ScanEnd;
        return false; // the character at the cut may go on in the next piece
    }
    const qsizetype Cut = CharBoundaryBefore(FBuffer, FStart, Limit);
    Line = QByteArrayView(Data + FStart, Cut - FStart);
    FStart = FScan = Cut;
    FSkip = TSkip::LineEnd;
    return true;
}

void TLineSplitter::Clear() {
    FBuffer.clear();
    FStart = FScan = 0;
    FSkip = TSkip::None;
    FFinal = false;
}
