// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/LineSplitter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

// The longest character of any encoding, in bytes.
constexpr qsizetype MaxCharBytes = 4;

// The first byte from P on that is not NUL, or End; a run of NUL bytes (a reserved region of
// a log) is passed a word at a time.
const char* SkipNuls(const char* P, const char* End) {
    constexpr std::ptrdiff_t Word = sizeof(std::uint64_t);
    for (std::uint64_t Bits = 0; End - P >= Word; P += Word) {
        std::memcpy(&Bits, P, Word);
        if (Bits != 0)
            break;
    }
    while (P < End && *P == '\0')
        ++P;
    return P;
}

bool IsUtf16(platform::TEncoding Encoding) {
    return Encoding == platform::TEncoding::Utf16LE || Encoding == platform::TEncoding::Utf16BE;
}

} // namespace

TLineSplitter::TLineSplitter(qsizetype MaxLineLength) {
    SetMaxLineLength(MaxLineLength);
}

void TLineSplitter::SetEncoding(platform::TEncoding Encoding) {
    FEncoding = Encoding;
    FBigEndian = Encoding == platform::TEncoding::Utf16BE;
    const int Unit = IsUtf16(Encoding) ? 2 : 1;
    if (Unit != FUnit) {
        // What is held keeps its bytes; only whole code units stay in the buffer.
        if (Unit == 1) {
            if (!FOdd.isEmpty() && FOdd.at(0) != '\0')
                FBuffer += FOdd;
            FOdd.clear();
        } else if ((FBuffer.size() - FStart) % 2 != 0) {
            FOdd = FBuffer.right(1);
            FBuffer.chop(1);
        }
        FUnit = Unit;
    }
    FScan = FStart;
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
    if (FUnit == 1) {
        while (P < End) {
            const void* Nul = std::memchr(P, '\0', static_cast<size_t>(End - P));
            const char* const Stop = Nul ? static_cast<const char*>(Nul) : End;
            FBuffer.append(P, Stop - P);
            P = Stop < End ? SkipNuls(Stop + 1, End) : End;
        }
        return;
    }
    // UTF-16: whole code units go into the buffer, NUL units are dropped, and a last byte
    // waits for the other half of its unit.
    if (!FOdd.isEmpty() && P < End) {
        const char Unit[2] = {FOdd.at(0), *P++};
        FOdd.clear();
        if (Unit[0] != '\0' || Unit[1] != '\0')
            FBuffer.append(Unit, 2);
    }
    const char* Run = P;
    for (; End - P >= 2; P += 2) {
        if (P[0] == '\0' && P[1] == '\0') {
            FBuffer.append(Run, P - Run);
            Run = P + 2;
        }
    }
    FBuffer.append(Run, P - Run);
    if (P < End)
        FOdd = QByteArray(P, 1);
}

void TLineSplitter::Finish() {
    FFinal = true;
}

char16_t TLineSplitter::UnitAt(qsizetype I) const {
    const auto* Data = reinterpret_cast<const unsigned char*>(FBuffer.constData());
    if (FUnit == 1)
        return Data[I];
    return FBigEndian ? char16_t(Data[I] << 8 | Data[I + 1]) : char16_t(Data[I + 1] << 8 | Data[I]);
}

qsizetype TLineSplitter::FindUnitLineEnd(qsizetype I, qsizetype End) const {
    for (; I < End; I += FUnit) {
        const char16_t C = UnitAt(I);
        if (C == u'\r' || C == u'\n')
            return I;
    }
    return I;
}

bool TLineSplitter::NextLine(QByteArrayView& Line) {
    const char* const Data = FBuffer.constData();
    const qsizetype Size = FBuffer.size();
    // The end of a line already given: the LF after its CR, or the line end after its last
    // piece (which is not an empty line of its own).
    while (FSkip != TSkip::None && FStart < Size) {
        const char16_t C = UnitAt(FStart);
        if (C == u'\n' || (C == u'\r' && FSkip == TSkip::LineEnd)) {
            FStart += FUnit;
            FSkip = C == u'\r' ? TSkip::Lf : TSkip::None;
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
    const qsizetype I = FindLineEnd(FScan, ScanEnd);
    if (I < ScanEnd) {
        Line = QByteArrayView(Data + FStart, I - FStart);
        qsizetype Next = I + FUnit;
        if (UnitAt(I) == u'\r') {
            if (Next == Size)
                FSkip = TSkip::Lf; // the LF of this CR LF may begin the next piece
            else if (UnitAt(Next) == u'\n')
                Next += FUnit;
        }
        FStart = FScan = Next;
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
        FScan = I;    // scanned up to here (a code unit boundary)
        return false; // the character at the cut may go on in the next piece
    }
    const qsizetype Cut = platform::CharBoundaryBefore(FEncoding, FBuffer, FStart, Limit);
    Line = QByteArrayView(Data + FStart, Cut - FStart);
    FStart = FScan = Cut;
    FSkip = TSkip::LineEnd;
    return true;
}

void TLineSplitter::Clear() {
    FBuffer.clear();
    FOdd.clear();
    FStart = FScan = 0;
    FSkip = TSkip::None;
    FFinal = false;
}
