// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The escape sequences a log may carry, taken out of its lines. SGR sequences (ESC [ … m: bold,
// italic, underline, strike-out, reverse, the 8, 16, 256 and 24-bit colours, resets) become
// runs of styled text; every other sequence (cursor movement, erase, OSC titles and links,
// character set choices) is dropped. As on a terminal, a style holds on over the line end
// until a sequence changes it.

#include "platform/SysUtils.h"

#include <QList>
#include <QString>
#include <cstdint>

// A colour a sequence gave: none (the pane's own), one of the 256 colours of the indexed
// palette (0–15 the named ones, whose shades the pane picks for its background), or RGB.
struct TAnsiColor {
    enum class TKind : std::uint8_t { Default, Indexed, Rgb };
    TKind Kind = TKind::Default;
    // The index, or 0xRRGGBB.
    std::uint32_t Value = 0;

    bool operator==(const TAnsiColor&) const = default;
};

struct TAnsiStyle {
    TAnsiColor Fore;
    TAnsiColor Back;
    TFontStyles Style = 0;
    // Text and background colours swapped.
    bool Reverse = false;

    bool IsPlain() const { return *this == TAnsiStyle(); }
    bool operator==(const TAnsiStyle&) const = default;
};

// Characters Start … Start + Length - 1 of a line carry Style.
struct TAnsiRun {
    int Start = 0;
    int Length = 0;
    TAnsiStyle Style;

    bool operator==(const TAnsiRun&) const = default;
};

class TAnsiParser {
public:
    // Line without its escape sequences. Runs (when not null) receives the styled runs of the
    // text returned, in order; plain text has none. Unfinished: the line was not ended by a
    // line end, its rest comes as the next line: a sequence cut at its end is held and read
    // with the next line. At the end of a finished line, and anywhere a sequence breaks off,
    // the sequence is malformed: its ESC is dropped and the rest shown as text, so nothing of
    // the log is lost.
    QString Take(const QString& Line, bool Unfinished, QList<TAnsiRun>* Runs);
    // Forgets the style and any held sequence (a new file, or the file read again).
    void Reset();
    // The style the next line starts in.
    const TAnsiStyle& Style() const { return FStyle; }

private:
    void ApplySgr(QStringView Parameters);

    TAnsiStyle FStyle;
    QString FHeld;
};
