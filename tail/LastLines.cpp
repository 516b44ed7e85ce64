// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/LastLines.h"

#include "tail/LineSplitter.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::int64_t ChunkSize = 256 * 1024; // whole UTF-16 code units

// The code units line ends are made of: bytes, or in UTF-16 units of two bytes, counted from
// the file's start, in the byte order of the encoding.
struct TUnits {
    explicit TUnits(platform::TEncoding Encoding)
        : Size(Encoding == platform::TEncoding::Utf16LE || Encoding == platform::TEncoding::Utf16BE
                   ? 2
                   : 1),
          BigEndian(Encoding == platform::TEncoding::Utf16BE) {}
    char16_t At(const char* Data, qsizetype I) const {
        const auto* Bytes = reinterpret_cast<const unsigned char*>(Data);
        if (Size == 1)
            return Bytes[I];
        return BigEndian ? char16_t(Bytes[I] << 8 | Bytes[I + 1])
                         : char16_t(Bytes[I + 1] << 8 | Bytes[I]);
    }
    std::int64_t Aligned(std::int64_t Offset) const { return Offset - Offset % Size; }

    int Size;
    bool BigEndian;
};

// Where the run of NUL units that ends at To begins, when the bytes before To lie in a hole of
// a sparse file (a region a writer reserved, which reads as NUL bytes); To otherwise. Found by
// asking the file system, in as many steps as the hole's length has binary digits, without
// reading it.
std::int64_t HoleStartBefore(const platform::TReadStream& Stream, std::int64_t To) {
    auto InHole = [&Stream, To](std::int64_t From) { return Stream.DataFrom(From) >= To; };
    if (To <= 0 || !InHole(To - 1))
        return To;
    // [Hole, To) holds no data; Data is before it and either 0 or holds some. Gallop down, then
    // halve the stretch between the two.
    std::int64_t Hole = To - 1;
    std::int64_t Data = Hole;
    for (std::int64_t Step = 4096; Data > 0;) {
        Data = std::max<std::int64_t>(0, Hole - Step);
        if (!InHole(Data))
            break;
        Hole = Data;
        Step *= 2;
    }
    if (Hole == 0)
        return 0;
    while (Hole - Data > 1) {
        const std::int64_t Middle = Data + (Hole - Data) / 2;
        (InHole(Middle) ? Hole : Data) = Middle;
    }
    return Hole;
}

// The index of the last unit at or before I that is not NUL, or a negative index when there is
// none; whole runs of NUL bytes are passed eight at a time.
qsizetype LastTextUnit(const char* Data, qsizetype I, int UnitSize) {
    constexpr qsizetype Word = sizeof(std::uint64_t);
    for (;;) {
        // The word that ends with unit I; it holds whole units, as 8 is a multiple of the size.
        const qsizetype WordStart = I + UnitSize - Word;
        if (WordStart < 0)
            break;
        std::uint64_t Bits;
        std::memcpy(&Bits, Data + WordStart, Word);
        if (Bits != 0)
            break;
        I -= Word;
    }
    for (; I >= 0; I -= UnitSize) {
        bool Nul = true;
        for (int B = 0; B < UnitSize; ++B)
            Nul = Nul && Data[I + B] == '\0';
        if (!Nul)
            break;
    }
    return I;
}

// The pieces the line splitter makes of the line that Stream holds from Start to End (its line
// end not included): 1 unless the line is longer than MaxLineLength.
std::int64_t PiecesOfLine(const platform::TReadStream& Stream, std::int64_t Start, std::int64_t End,
                          qsizetype MaxLineLength, platform::TEncoding Encoding) {
    TLineSplitter Splitter(MaxLineLength);
    Splitter.SetEncoding(Encoding);
    std::int64_t Pieces = 0;
    QByteArrayView Piece;
    for (std::int64_t At = Start; At < End; At += ChunkSize) {
        Splitter.Feed(Stream.ReadAt(At, std::min(ChunkSize, End - At)));
        while (Splitter.NextLine(Piece))
            ++Pieces;
    }
    Splitter.Finish();
    while (Splitter.NextLine(Piece))
        ++Pieces;
    return std::max<std::int64_t>(Pieces, 1);
}

// Counts the lines of a text read in chunks, as the line splitter cuts them.
class TLineCounter {
public:
    // Counting begins at offset From, the start of a line.
    TLineCounter(const platform::TReadStream& Stream, std::int64_t From, qsizetype MaxLineLength,
                 platform::TEncoding Encoding)
        : FStream(Stream), FMaxLineLength(MaxLineLength), FEncoding(Encoding), FUnits(Encoding),
          FLineStart(From) {}

    // The next chunk, which begins at Offset.
    void Add(const char* Data, qsizetype Size, std::int64_t Offset) {
        // Most chunks of a log hold only LF line ends and no NUL byte, and all their lines are
        // shorter than a chunk: counting the LFs is enough there.
        const size_t Length = static_cast<size_t>(Size);
        if (FUnits.Size == 1 && !FAfterCr && FMaxLineLength >= ChunkSize &&
            !std::memchr(Data, '\r', Length) && !std::memchr(Data, '\0', Length)) {
            const void* First = std::memchr(Data, '\n', Length);
            if (!First) {
                FLineLength += Size;
                return;
            }
            const char* FirstLf = static_cast<const char*>(First);
            FLineLength += FirstLf - Data;
            EndLine(Offset + (FirstLf - Data));
            const qsizetype From = FirstLf - Data + 1;
            const char* Last = static_cast<const char*>(memrchr(Data + From, '\n', Size - From));
            if (!Last) {
                FLineLength = Size - From;
                return;
            }
            FLines += std::count(Data + From, Last + 1, '\n');
            FLineStart = Offset + (Last - Data) + 1;
            FLineLength = Size - (Last - Data) - 1;
            return;
        }
        for (qsizetype I = 0; I + FUnits.Size <= Size; I += FUnits.Size) {
            const char16_t C = FUnits.At(Data, I);
            if (C == u'\0')
                continue; // no text: neither a character nor a line end
            if (C == u'\n' && FAfterCr) {
                FAfterCr = false;
                FLineStart = Offset + I + FUnits.Size;
                continue;
            }
            FAfterCr = C == u'\r';
            if (C == u'\n' || C == u'\r')
                EndLine(Offset + I);
            else
                FLineLength += FUnits.Size;
        }
    }
    // The text ended: an unfinished last line counts too.
    std::int64_t Finish(std::int64_t End) {
        if (FLineLength > 0)
            EndLine(End);
        return FLines;
    }

private:
    // A line end at At ends the line that began at FLineStart.
    void EndLine(std::int64_t At) {
        FLines += FLineLength > FMaxLineLength
                      ? PiecesOfLine(FStream, FLineStart, At, FMaxLineLength, FEncoding)
                      : 1;
        FLineStart = At + FUnits.Size;
        FLineLength = 0;
    }

    const platform::TReadStream& FStream;
    qsizetype FMaxLineLength;
    platform::TEncoding FEncoding;
    TUnits FUnits;
    std::int64_t FLineStart; // offset where the current line began
    std::int64_t FLines = 0;
    std::int64_t FLineLength = 0; // its text so far in bytes, NUL units not counted
    bool FAfterCr = false;        // the last unit that was not NUL was a CR
};

} // namespace

std::int64_t StartOfLastLines(const platform::TReadStream& Stream, std::int64_t End,
                              std::int64_t Count, platform::TEncoding Encoding,
                              const std::atomic<bool>& Running) {
    // Going backwards, each line end passed completes one more of the last lines, except the
    // one that ends the text (nothing but NUL units after it), which ends the last line itself.
    const TUnits Units(Encoding);
    std::int64_t Passed = 0;
    bool TextAfter = false;
    bool LfAfter = false; // the next unit that is not NUL is an LF
    for (std::int64_t To = Units.Aligned(End); To > 0 && Running;) {
        // A hole is NUL units, which are no text: passed over unread.
        To = Units.Aligned(HoleStartBefore(Stream, To));
        if (To == 0)
            break;
        const std::int64_t From = std::max<std::int64_t>(0, To - ChunkSize);
        const QByteArray Bytes = Stream.ReadAt(From, To - From);
        if (Bytes.size() != To - From)
            return 0; // the file became shorter: show it from its beginning
        for (qsizetype I = Bytes.size() - Units.Size; I >= 0; I -= Units.Size) {
            I = LastTextUnit(Bytes.constData(), I, Units.Size);
            if (I < 0)
                break;
            const char16_t C = Units.At(Bytes.constData(), I);
            if (C == u'\r' && LfAfter) {
                LfAfter = false; // the CR of a CR LF, one line end with its LF
                continue;
            }
            LfAfter = C == u'\n';
            if (C != u'\n' && C != u'\r') {
                TextAfter = true;
                continue;
            }
            if (TextAfter && ++Passed == Count)
                return From + I + Units.Size;
            TextAfter = true;
        }
        To = From;
    }
    return 0;
}

std::int64_t CountLines(const platform::TReadStream& Stream, std::int64_t End,
                        qsizetype MaxLineLength, platform::TEncoding Encoding,
                        const std::atomic<bool>& Running) {
    return CountLines(Stream, 0, End, MaxLineLength, Encoding, Running);
}

std::int64_t CountLines(const platform::TReadStream& Stream, std::int64_t From, std::int64_t End,
                        qsizetype MaxLineLength, platform::TEncoding Encoding,
                        const std::atomic<bool>& Running) {
    TLineCounter Counter(Stream, From, MaxLineLength, Encoding);
    const TUnits Units(Encoding);
    for (std::int64_t At = From; At < End && Running;) {
        // A hole holds NUL units only, which count as nothing: passed over unread.
        if (const std::int64_t Data = std::min(Units.Aligned(Stream.DataFrom(At)), End);
            Data > At) {
            At = Data;
            continue;
        }
        const QByteArray Bytes = Stream.ReadAt(At, std::min(ChunkSize, End - At));
        if (Bytes.isEmpty())
            break;
        Counter.Add(Bytes.constData(), Bytes.size(), At);
        At += Bytes.size();
    }
    return Counter.Finish(End);
}

TLastLines FindLastLines(const platform::TReadStream& Stream, std::int64_t End, std::int64_t Count,
                         bool CountBefore, qsizetype MaxLineLength, platform::TEncoding Encoding,
                         const std::atomic<bool>& Running) {
    TLastLines Result;
    Result.Start = StartOfLastLines(Stream, End, Count, Encoding, Running);
    if (CountBefore && Result.Start > 0)
        Result.LinesBefore = CountLines(Stream, Result.Start, MaxLineLength, Encoding, Running);
    return Result;
}
