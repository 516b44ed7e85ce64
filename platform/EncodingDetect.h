// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Decides a followed file's encoding from its own bytes. Qt Core only.
//
// Order: a byte-order mark; then, when the sample holds no byte above 7F, ISO-2022-JP if it
// holds one of that encoding's escape sequences, else no clue yet; then valid UTF-8 holding a
// character of three or four bytes (every kana and kanji is one); then whichever reading of the
// bytes - Shift_JIS (CP932), EUC-JP or UTF-8 - gives the likeliest Japanese text (see
// EncodingDetect.cpp). Valid UTF-8 of two-byte characters only stays UTF-8 unless a Japanese
// reading without a fault is far likelier. Bytes that no reading makes text of give the system
// code page.

#include "platform/Encoding.h"

namespace platform {

// The encoding of Sample: the first or last bytes of a file, or the first non-ASCII text that
// arrived. A character cut at the end of Sample does not count against an encoding; a sample
// that starts inside a character reads worse up to its first ASCII byte, so a caller that takes
// a file's last bytes should start the sample after a line end. The answer is one of:
// - Utf8, Utf16LE, Utf16BE from a byte-order mark at the start of Sample;
// - Auto: no clue yet (empty, or ASCII only): decide again when non-ASCII bytes arrive;
// - Iso2022Jp, Utf8, ShiftJis, EucJp: detected;
// - System: not text in any of them (binary, another code page): use the system code page.
// *Certain (when given) is false for Auto and when another reading came close: a line that holds
// only a short word of half-width katakana or of kanji can be either Shift_JIS or EUC-JP, so a
// caller may ask again when more text has arrived. Never throws; time in proportion to size.
TEncoding DetectEncoding(QByteArrayView Sample, bool* Certain = nullptr);

// True when Sample is well-formed UTF-8 throughout (no overlong forms, no surrogates, no
// character cut at the end).
bool IsValidUtf8(QByteArrayView Sample);

} // namespace platform
