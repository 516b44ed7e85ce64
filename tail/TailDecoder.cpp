#include "tail/TailDecoder.h"

#include "platform/EncodingDetect.h"

#include <algorithm>

namespace {

// True when Line tells an encoding: it holds a byte above 7F, or an ISO-2022 designation
// (ESC "$" or ESC "("). Escape sequences of terminal colours (ESC "[") tell nothing.
bool TellsEncoding(QByteArrayView Line) {
    for (qsizetype I = 0; I < Line.size(); ++I) {
        const auto C = static_cast<unsigned char>(Line[I]);
        if (C >= 0x80)
            return true;
        if (C == 0x1B && I + 1 < Line.size() && (Line[I + 1] == '$' || Line[I + 1] == '('))
            return true;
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
