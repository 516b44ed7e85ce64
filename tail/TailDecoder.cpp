// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/TailDecoder.h"

#include "platform/EncodingDetect.h"

#include <algorithm>

namespace {

// True when Line tells an encoding: it holds a byte above 7F, or an escape sequence that
// designates a Japanese set of ISO-2022-JP. Other escapes tell nothing: terminal colours
// (ESC "[") and the ASCII designation ESC "(" "B" that `tput sgr0` writes on every line.
bool TellsEncoding(QByteArrayView Line) {
    for (qsizetype I = 0; I < Line.size(); ++I) {
        const auto C = static_cast<unsigned char>(Line[I]);
        if (C >= 0x80)
            return true;
        if (C == 0x1B) {
            const QByteArrayView Rest = Line.sliced(I);
            for (const char* Japanese : {"\x1B$B", "\x1B$@", "\x1B$(D", "\x1B(I", "\x1B(J"})
                if (Rest.startsWith(Japanese))
                    return true;
        }
    }
    return false;
}

} // namespace

void TTailDecoder::SetChoice(TEncoding Choice) {
    const TEncoding Before = Encoding();
    FChoice = Choice;
    if (Encoding() != Before)
        FIso = {};
}

void TTailDecoder::DetectFrom(QByteArrayView Head, QByteArrayView Tail) {
    const TEncoding Marked = platform::BomEncoding(Head);
    if (Marked != TEncoding::Auto) {
        FDetected = Marked;
        FFinal = true;
        return;
    }
    Consider(Head);
    // The last bytes start inside a line, perhaps inside a character: the sample of the end
    // starts after its first line end.
    const qsizetype LineEnd = Tail.indexOf('\n');
    if (!FFinal && LineEnd >= 0)
        Consider(Tail.sliced(LineEnd + 1));
}

QByteArray TTailDecoder::Take(std::int64_t Offset, const QByteArray& Bytes) {
    // A file that was empty (or ASCII) when the session began and now starts with a mark: the
    // mark decides. The mark itself stays; decoding drops it (see Decode).
    if (Offset == 0 && !FFinal) {
        const TEncoding Marked = platform::BomEncoding(Bytes);
        if (Marked != TEncoding::Auto) {
            FDetected = Marked;
            FFinal = true;
            FEvidence.clear();
        }
    }
    if (FChoice == TEncoding::Auto && !FFinal)
        Consider(Bytes);
    if (Encoding() == TEncoding::Iso2022Jp)
        return platform::Iso2022JpToEucJp(Bytes, &FIso);
    return Bytes;
}

void TTailDecoder::Restart() {
    FIso = {};
}

void TTailDecoder::Forget() {
    FDetected = TEncoding::Auto;
    FFinal = false;
    FEvidence.clear();
    FIso = {};
}

void TTailDecoder::Consider(QByteArrayView Text) {
    bool Added = false;
    for (qsizetype Start = 0; Start < Text.size() && FEvidence.size() < EvidenceBytes;) {
        const qsizetype Found = Text.indexOf('\n', Start);
        const qsizetype End = Found < 0 ? Text.size() : Found + 1;
        const QByteArrayView Line = Text.sliced(Start, End - Start);
        if (TellsEncoding(Line)) {
            FEvidence += Line.first(std::min(Line.size(), EvidenceBytes - FEvidence.size()));
            Added = true;
        }
        Start = End;
    }
    if (!Added)
        return;
    bool Certain = false;
    const TEncoding Found = platform::DetectEncoding(FEvidence, &Certain);
    if (Found != TEncoding::Auto)
        FDetected = Found;
    FFinal = (Certain && Found != TEncoding::Auto) || FEvidence.size() >= EvidenceBytes;
    if (FFinal)
        FEvidence = QByteArray();
}
