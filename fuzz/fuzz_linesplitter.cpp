// Fuzz target for the line splitter, which cuts whatever bytes a followed file holds into lines.
// Property: for any text, code page, line limit and cut into pieces, the lines are those of a
// simple split of the whole text at once.

#include "fuzz/FuzzCheck.h"
#include "platform/CodePage.h"
#include "tail/LineSplitter.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

// The whole text at once, written for clarity rather than speed: NUL bytes out; cut at every
// CR LF, CR or LF; text after the last line end is a line; then every line longer than the
// limit becomes pieces of whole characters, each as long as fits in the limit (a character
// longer than the limit alone).
QList<QByteArray> ReferenceSplit(QByteArray Text, qsizetype Limit) {
    Text.removeIf([](char C) { return C == '\0'; });
    QList<QByteArray> Raw;
    QByteArray Line;
    for (qsizetype I = 0; I < Text.size(); ++I) {
        if (Text[I] == '\r' || Text[I] == '\n') {
            Raw.append(Line);
            Line.clear();
            if (Text[I] == '\r' && I + 1 < Text.size() && Text[I + 1] == '\n')
                ++I;
        } else {
            Line += Text[I];
        }
    }
    if (!Line.isEmpty())
        Raw.append(Line);

    QList<QByteArray> Lines;
    for (const QByteArray& R : Raw) {
        if (R.size() <= Limit) {
            Lines.append(R);
            continue;
        }
        QByteArray Piece;
        for (qsizetype I = 0; I < R.size();) {
            const qsizetype Length = platform::CharLength(R, I);
            if (!Piece.isEmpty() && Piece.size() + Length > Limit) {
                Lines.append(Piece);
                Piece.clear();
            }
            Piece += R.mid(I, Length);
            I += Length;
        }
        Lines.append(Piece);
    }
    return Lines;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    using platform::TCodePage;
    FuzzedDataProvider Input(Data, Size);
    platform::SetAnsiCodePage(
        Input.PickValueInArray({TCodePage::Utf8, TCodePage::Cp932, TCodePage::SingleByte}));
    const qsizetype Limit = Input.ConsumeBool() ? TLineSplitter::DefaultMaxLineLength
                                                : Input.ConsumeIntegralInRange<qsizetype>(1, 12);
    // Piece sizes, used in turn; 0 feeds an empty piece. Lines are taken after each piece, or
    // only at the end of the text, as the input says.
    std::vector<size_t> Sizes(Input.ConsumeIntegralInRange<size_t>(1, 8));
    for (size_t& S : Sizes)
        S = Input.ConsumeIntegralInRange<size_t>(0, 16);
    const bool TakeAfterEachPiece = Input.ConsumeBool();
    const QByteArray Text = fuzz::Bytes(Input.ConsumeRemainingBytesAsString());

    TLineSplitter Splitter(Limit);
    QList<QByteArray> Lines;
    QByteArrayView Line;
    QList<QByteArray> Pieces;
    qsizetype At = 0;
    for (size_t Turn = 0; At < Text.size(); ++Turn) {
        const QByteArray Piece = Text.mid(At, static_cast<qsizetype>(Sizes[Turn % Sizes.size()]));
        At += Piece.size();
        Pieces.append(Piece);
        Splitter.Feed(Piece);
        while (TakeAfterEachPiece && Splitter.NextLine(Line))
            Lines.append(Line.toByteArray());
        if (Turn > static_cast<size_t>(Text.size()) * 2 + 8)
            break; // only empty pieces: the rest as one
    }
    if (At < Text.size()) {
        Pieces.append(Text.mid(At));
        Splitter.Feed(Pieces.last());
    }
    // Lines not taken after each piece are still held, their views valid until the next Feed.
    while (Splitter.NextLine(Line))
        Lines.append(Line.toByteArray());
    Splitter.Finish();
    while (Splitter.NextLine(Line))
        Lines.append(Line.toByteArray());

    const QList<QByteArray> Expected = ReferenceSplit(Text, Limit);
    fuzz::Check(Lines == Expected, "the lines are those of a simple split of the whole text",
                "pieces " + fuzz::Quoted(Pieces) + "\nlimit " + QByteArray::number(Limit) +
                    ", code page " +
                    QByteArray::number(static_cast<int>(platform::AnsiCodePage())) + "\nlines " +
                    fuzz::Quoted(Lines) + "\nexpected " + fuzz::Quoted(Expected));
    return 0;
}
