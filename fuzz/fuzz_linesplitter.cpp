// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target for the line splitter, which cuts whatever bytes a followed file holds into lines.
// Property: for any text, code page, encoding, line limit and cut into pieces, the lines are
// those of a simple split of the whole text at once.

#include "fuzz/FuzzCheck.h"
#include "platform/CodePage.h"
#include "platform/Encoding.h"
#include "tail/LineSplitter.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <vector>

namespace {

// The whole text at once, written for clarity rather than speed, in code units (bytes, or two
// bytes in UTF-16, where an odd last byte is no unit): NUL units out; cut at every CR LF, CR or
// LF; text after the last line end is a line; then every line longer than the limit becomes
// pieces of whole characters, each as long as fits in the limit (a character longer than the
// limit alone).
QList<QByteArray> ReferenceSplit(const QByteArray& Bytes, qsizetype Limit,
                                 platform::TEncoding Encoding) {
    const bool Utf16 =
        Encoding == platform::TEncoding::Utf16LE || Encoding == platform::TEncoding::Utf16BE;
    const qsizetype W = Utf16 ? 2 : 1;
    auto Unit = [&](const QByteArray& S, qsizetype I) {
        const auto B = [&](qsizetype K) { return static_cast<unsigned char>(S[K]); };
        if (!Utf16)
            return int(B(I));
        return Encoding == platform::TEncoding::Utf16BE ? B(I) << 8 | B(I + 1)
                                                        : B(I + 1) << 8 | B(I);
    };
    QByteArray Text;
    for (qsizetype I = 0; I + W <= Bytes.size(); I += W)
        if (Unit(Bytes, I) != 0)
            Text += Bytes.mid(I, W);
    QList<QByteArray> Raw;
    QByteArray Line;
    for (qsizetype I = 0; I < Text.size(); I += W) {
        const int C = Unit(Text, I);
        if (C == '\r' || C == '\n') {
            Raw.append(Line);
            Line.clear();
            if (C == '\r' && I + W < Text.size() && Unit(Text, I + W) == '\n')
                I += W;
        } else {
            Line += Text.mid(I, W);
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
            const qsizetype Length = platform::CharLength(Encoding, R, I);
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
    using platform::TEncoding;
    platform::SetAnsiCodePage(
        Input.PickValueInArray({TCodePage::Utf8, TCodePage::Cp932, TCodePage::SingleByte}));
    const TEncoding Encoding =
        Input.PickValueInArray({TEncoding::Auto, TEncoding::Utf8, TEncoding::ShiftJis,
                                TEncoding::EucJp, TEncoding::Utf16LE, TEncoding::Utf16BE});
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
    Splitter.SetEncoding(Encoding);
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

    const QList<QByteArray> Expected = ReferenceSplit(Text, Limit, Encoding);
    fuzz::Check(Lines == Expected, "the lines are those of a simple split of the whole text",
                "pieces " + fuzz::Quoted(Pieces) + "\nlimit " + QByteArray::number(Limit) +
                    ", code page " +
                    QByteArray::number(static_cast<int>(platform::AnsiCodePage())) + ", encoding " +
                    QByteArray::number(static_cast<int>(Encoding)) + "\nlines " +
                    fuzz::Quoted(Lines) + "\nexpected " + fuzz::Quoted(Expected));
    return 0;
}
