// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The character encoding of a followed file: its names, its byte-order mark, decoding its bytes
// to display text, and its character boundaries, so that a long line is cut between characters
// and a keyword match never starts or ends inside a character. Qt Core only.
//
// Which encoding a file is in is decided by EncodingDetect.h. ISO-2022-JP, a stateful 7-bit
// form, is turned into EUC-JP bytes as it is read (Iso2022JpToEucJp); every byte service below
// then takes those EUC-JP bytes for TEncoding::Iso2022Jp.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// Auto is the user's choice "decide from the file"; as an answer of the detector it means "no
// clue yet". Wherever bytes must be handled before a decision, Auto acts as System.
enum class TEncoding { Auto, Utf8, ShiftJis, EucJp, Utf16LE, Utf16BE, Iso2022Jp, System };

// Name for menus and the status bar: "自動判別", "UTF-8", "Shift_JIS", "EUC-JP", "UTF-16LE",
// "UTF-16BE", "ISO-2022-JP", and for System "システム既定 (" + the code page's name + ")".
QString EncodingDisplayName(TEncoding Encoding);

// The encoding that a byte-order mark at the start of Bytes names (UTF-8, UTF-16 LE or BE), and
// the mark's length in *Length; Auto and 0 when Bytes starts with no mark. A mark cut short
// (fewer bytes than the mark has) is no mark.
TEncoding BomEncoding(QByteArrayView Bytes, qsizetype* Length = nullptr);

// Display text of Bytes in Encoding. Bytes that do not form a character, and a character cut
// at the end, become U+FFFD; nothing is dropped. UTF-16 with an odd last byte decodes that byte as
// U+FFFD. A byte-order mark at the start of Bytes is dropped in UTF-8 and UTF-16 (Qt's
// decoders skip it), so the mark at a file's start never shows in its first line.
QString DecodeText(TEncoding Encoding, QByteArrayView Bytes);
// Bytes of Text in Encoding (keywords, tests); a character the encoding lacks becomes the
// converter's substitute. For ISO-2022-JP the bytes are its EUC-JP form.
QByteArray EncodeText(TEncoding Encoding, const QString& Text);

// Number of bytes of the character that starts at byte I of S (I must be a character boundary,
// as found by walking from 0). A byte that does not start a well-formed character counts as one
// byte, so a malformed byte never swallows a real character:
// - UTF-8: a lead byte with the continuation bytes it needs, else 1.
// - Shift_JIS (CP932): 81..9F or E0..FC followed by 40..7E or 80..FC is 2, else 1; half-width
//   katakana (A1..DF) is 1.
// - EUC-JP (and ISO-2022-JP in its EUC-JP form): A1..FE A1..FE is 2, 8E A1..DF (half-width
//   katakana) is 2, 8F A1..FE A1..FE (JIS X 0212) is 3, else 1.
// - UTF-16: 2, or 4 for a surrogate pair; a lone odd last byte is 1.
// - System and Auto: the rules of the system code page (CodePage.h).
qsizetype CharLength(TEncoding Encoding, QByteArrayView S, qsizetype I);

// The last character boundary at or before Limit, walking from Start (a boundary); at least
// one whole character past Start, so cutting there always makes progress.
qsizetype CharBoundaryBefore(TEncoding Encoding, QByteArrayView S, qsizetype Start,
                             qsizetype Limit);

// 1-based position of the first occurrence of Sub in S that starts and ends on character
// boundaries of Encoding, or 0. Case-sensitive; empty Sub or S gives 0. The generalisation of
// AnsiPos to every encoding.
int EncodingPos(TEncoding Encoding, QByteArrayView Sub, QByteArrayView S);

// ISO-2022-JP to EUC-JP, byte for byte of each character: JIS X 0208 (ESC $ @, ESC $ B) and
// JIS X 0212 (ESC $ ( D) characters, half-width katakana (ESC ( I, or SO ... SI), and ASCII
// (ESC ( B; JIS-Roman ESC ( J is taken as ASCII). Escape sequences are dropped. A line end
// (CR or LF) returns to ASCII, so a line that fails to switch back harms only itself.
// State carries the mode and an escape or character cut at the end of one piece into the next;
// without it each call starts in ASCII and a cut tail is kept as it is.
struct TIso2022JpState {
    int Mode = 0;
    QByteArray Pending;
};
QByteArray Iso2022JpToEucJp(QByteArrayView Bytes, TIso2022JpState* State = nullptr);

} // namespace platform
