// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// How a tail worker turns the bytes of its file into text: in the encoding the user chose, or
// in the one the file's own bytes tell.

#include "platform/Encoding.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>

// The encoding is decided from a byte-order mark; else from a sample of the file's first and
// last bytes; else, while the file holds ASCII only, from the first non-ASCII text that
// arrives. A decision the detector was not sure of (a short word that reads as well in
// Shift_JIS as in EUC-JP) is taken again as more non-ASCII text arrives, until it is sure or
// EvidenceBytes of such text have been seen; then it stays. A choice other than Auto overrides
// the detection; Auto brings it back. Lines are decoded one by one; ISO-2022-JP is turned into
// EUC-JP as it is read, before it is cut into lines. Used by one thread (the worker's).
class TTailDecoder {
public:
    using TEncoding = platform::TEncoding;

    // Bytes taken from the file's start, and from its end, as the sample.
    static constexpr qsizetype SampleBytes = 32 * 1024;
    // Non-ASCII text (lines that hold a byte above 7F or an escape) kept for a detection that
    // is not sure yet.
    static constexpr qsizetype EvidenceBytes = 64 * 1024;

    // Auto: read in the detected encoding; anything else: read in that encoding.
    void SetChoice(TEncoding Choice);
    TEncoding Choice() const { return FChoice; }
    // What the file's bytes told; Auto while they told nothing.
    TEncoding Detected() const { return FDetected; }
    // The encoding the lines are read in: the choice, or what was detected. Auto while nothing
    // is known; the system code page's rules then apply (ASCII reads the same in all).
    TEncoding Encoding() const { return FChoice == TEncoding::Auto ? FDetected : FChoice; }

    // Decides from the file's first bytes (Head, from offset 0) and its last bytes (Tail, any
    // bytes before the end; the sample starts after the first line end in them). Tail may be
    // empty when Head holds the whole file.
    void DetectFrom(QByteArrayView Head, QByteArrayView Tail);
    // Bytes read at file offset Offset, as the line splitter takes them. At offset 0 a
    // byte-order mark decides an undecided encoding; while the choice is Auto and the detection
    // not final, non-ASCII text decides; ISO-2022-JP comes out as EUC-JP.
    QByteArray Take(std::int64_t Offset, const QByteArray& Bytes);
    // Reading starts again at the file's beginning or in a new file: an ISO-2022-JP escape or
    // character cut at the end of the last read is forgotten.
    void Restart();
    // Another file stands under the name: what the old one told of its encoding is forgotten,
    // and the new one is detected afresh (DetectFrom, then its first non-ASCII text).
    void Forget();
    // A line's text. Bytes that make no character become U+FFFD. A byte-order mark at the
    // start of a line (the file's own, in UTF-8 or UTF-16) is dropped.
    QString Decode(QByteArrayView Line) const { return platform::DecodeText(Encoding(), Line); }

private:
    // Adds the lines of Text that hold non-ASCII bytes to the evidence and detects again.
    void Consider(QByteArrayView Text);

    TEncoding FChoice = TEncoding::Auto;
    TEncoding FDetected = TEncoding::Auto;
    bool FFinal = false; // the detection stays
    QByteArray FEvidence;
    platform::TIso2022JpState FIso;
};
