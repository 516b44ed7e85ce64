// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The system's ANSI code page: the single-byte or double-byte character set in which the
// followed file, keywords and settings are held as bytes. On POSIX it is the locale's
// character set (UTF-8 for the C/POSIX locale); CP932 when the locale's set is Shift_JIS/CP932.
// Tests choose a code page explicitly so that double-byte behaviour is tested on any machine.

#include <QByteArray>
#include <QString>

namespace platform {

enum class TCodePage { Utf8, Cp932, SingleByte };

// The code page in force; determined from the locale on first use.
TCodePage AnsiCodePage();
// Overrides the code page (tests, and a locale that cannot be read).
void SetAnsiCodePage(TCodePage Page);
// The code page that a locale's character set name (nl_langinfo(CODESET)) stands for.
TCodePage CodePageFromCodeset(const QByteArray& Codeset);
// Name of the code page as Qt's converters know it ("UTF-8", "CP932", the locale's set).
QByteArray AnsiCodePageName();

// True when C begins a double-byte character in the current code page (for UTF-8: any byte
// that starts a multi-byte sequence).
bool IsLeadByte(unsigned char C);
// Number of bytes of the character that starts at byte I of S: 1 for a lead byte at the end or
// before a byte that cannot complete its character.
qsizetype CharLength(const QByteArray& S, qsizetype I);
// True when byte I of S is the second (or later) byte of a multibyte character.
bool IsTrailByte(const QByteArray& S, qsizetype I);

// 1-based position of the first occurrence of Sub in S that does not start on a trailing
// byte, or 0. Empty Sub or S gives 0. Case-sensitive.
int AnsiPos(const QByteArray& Sub, const QByteArray& S);

// Copy of S in which the single-byte characters a..z are replaced by A..Z. Trailing bytes of
// double-byte characters are left alone, so no other character is ever changed.
QByteArray AsciiUpperCase(const QByteArray& S);

// Bytes in the current code page to display text, and back.
QString AnsiToDisplay(const QByteArray& Bytes);
QByteArray DisplayToAnsi(const QString& Text);

} // namespace platform
