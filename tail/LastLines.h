// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Where a file's last lines begin, and how many lines come before them, so that a big file
// shown whole (AllOutput) shows at once the lines a pane keeps, numbered as their place in the
// file. Lines are those the line splitter cuts in the file's encoding: a line ends at CR LF, CR
// or LF (in UTF-16, code units of two bytes from the file's start), NUL units are no text, and
// a line longer than the splitter's limit counts as its pieces.

#include "platform/Encoding.h"
#include "platform/Files.h"

#include <QtGlobal>
#include <atomic>
#include <cstdint>

struct TLastLines {
    // Offset where the first of the last lines begins: 0, or just past a line end.
    std::int64_t Start = 0;
    // The lines before Start (0 when they were not counted).
    std::int64_t LinesBefore = 0;
};

// The last Count lines of the first End bytes of Stream, found by reading backwards from End
// in chunks; with CountBefore, also the lines before them, counted by reading forward from the
// beginning. Running is looked at between chunks: once it is false the search ends early, and
// its result is not to be used.
TLastLines FindLastLines(const platform::TReadStream& Stream, std::int64_t End, std::int64_t Count,
                         bool CountBefore, qsizetype MaxLineLength, platform::TEncoding Encoding,
                         const std::atomic<bool>& Running);

// The offset where the last Count lines of the first End bytes begin (0 when there are no more
// lines than that); a last line without its line end counts as a line.
std::int64_t StartOfLastLines(const platform::TReadStream& Stream, std::int64_t End,
                              std::int64_t Count, platform::TEncoding Encoding,
                              const std::atomic<bool>& Running);

// The lines in the first End bytes of Stream; End is 0 or just past a line end.
std::int64_t CountLines(const platform::TReadStream& Stream, std::int64_t End,
                        qsizetype MaxLineLength, platform::TEncoding Encoding,
                        const std::atomic<bool>& Running);
// The lines from offset From to End; both are 0 or just past a line end.
std::int64_t CountLines(const platform::TReadStream& Stream, std::int64_t From, std::int64_t End,
                        qsizetype MaxLineLength, platform::TEncoding Encoding,
                        const std::atomic<bool>& Running);
