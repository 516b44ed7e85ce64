// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Cutting text that arrives in pieces into lines, in the followed file's encoding, without
// converting it.

#include "platform/Encoding.h"

#include <QByteArray>
#include <QByteArrayView>

// Feed it the pieces of a text in order and take the lines out with NextLine; the lines are
// the same however the text is cut into pieces. A line ends at CR LF, at a CR alone or at an LF
// alone; the line end is not part of the line, and two line ends in a row make an empty line.
// In UTF-16 these are code units of two bytes, and a piece may end in the middle of one. NUL
// bytes (in UTF-16, NUL code units) are dropped before anything else. A line longer than the
// limit comes out in pieces of at most that many bytes, never cut inside a character of the
// encoding (a single character longer than the limit is a piece of its own). Text after the
// last line end is held until more text continues it or Finish ends the text. Knows nothing of
// files or threads.
//
// Use: Feed a piece, take lines with NextLine until it returns false, Feed the next piece …;
// at the text's end, Finish and take the last lines the same way.
class TLineSplitter {
public:
    static constexpr qsizetype DefaultMaxLineLength = 1024 * 1024;

    explicit TLineSplitter(qsizetype MaxLineLength = DefaultMaxLineLength);

    // Longest line given whole, in bytes (at least 1).
    void SetMaxLineLength(qsizetype Bytes) { FMaxLineLength = Bytes > 0 ? Bytes : 1; }
    qsizetype MaxLineLength() const { return FMaxLineLength; }
    // The encoding whose characters a long line is cut between and whose code units the line
    // ends are; Auto and System follow the system code page. It applies to what is held and to
    // every piece fed from then on (the held text is scanned again).
    void SetEncoding(platform::TEncoding Encoding);
    platform::TEncoding Encoding() const { return FEncoding; }

    // Appends the next piece of the text. After Finish, feed a new text only once NextLine has
    // returned false.
    void Feed(QByteArrayView Piece);
    // The text ends here: NextLine gives what is held as lines (the unfinished last line), and
    // a CR that ended the text is not joined with an LF that begins the next one. Half a UTF-16
    // code unit stays held for the next text, so the units keep their alignment.
    void Finish();
    // Sets Line to the next line and returns true; returns false when what is held needs more
    // text (or Finish) to make a line. Line points into the splitter's own buffer and stays
    // valid until the next Feed or Clear, so the lines of one piece can be taken as views.
    bool NextLine(QByteArrayView& Line);
    // Bytes held that are not given out yet: once NextLine has returned false, the unfinished
    // last line (or the start of an overlong one whose cut needs the next bytes). Half a UTF-16
    // code unit does not count: it makes no line.
    qsizetype PendingSize() const { return FBuffer.size() - FStart; }
    // Forgets everything held, to begin a new text.
    void Clear();

private:
    // What the first bytes after the last line given may be, without starting a new line.
    enum class TSkip {
        None,
        Lf,      // the LF of a CR LF whose CR ended the line
        LineEnd, // the line end of a line whose last piece ended at the cut
    };

    // The code unit that begins at byte I of the buffer (a byte, or two in UTF-16).
    char16_t UnitAt(qsizetype I) const;
    // Byte index of the first CR or LF unit from I up to (not including) End, or End (in
    // UTF-16, the first unit boundary at or past End). Inline: it is the splitter's hot loop.
    qsizetype FindLineEnd(qsizetype I, qsizetype End) const {
        if (FUnit == 1) {
            const char* const Data = FBuffer.constData();
            while (I < End && Data[I] != '\r' && Data[I] != '\n')
                ++I;
            return I;
        }
        return FindUnitLineEnd(I, End);
    }
    qsizetype FindUnitLineEnd(qsizetype I, qsizetype End) const;

    QByteArray FBuffer;   // whole code units only
    qsizetype FStart = 0; // start of the first line not given yet
    qsizetype FScan = 0;  // bytes from FStart up to here hold no line end
    qsizetype FMaxLineLength;
    platform::TEncoding FEncoding = platform::TEncoding::Auto;
    int FUnit = 1; // bytes per code unit
    bool FBigEndian = false;
    QByteArray FOdd; // UTF-16: the first byte of a code unit whose second has not come yet
    TSkip FSkip = TSkip::None;
    bool FFinal = false; // Finish was called
};
