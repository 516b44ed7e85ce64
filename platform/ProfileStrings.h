#pragma once

// Profile strings: named values in sections of an INI-style text file. Sections and keys are
// compared without regard to ASCII case; values are bytes and come back exactly as written
// (quotes included): which encoding they are in is the caller's concern. A UTF-8 byte-order
// mark at the file's start is no part of its first line. CR LF, a CR alone and an LF alone each
// end a line. Every
// call reads or writes the file itself; nothing is cached. A write replaces the file through a new
// file renamed over the old one, so a crash in the middle never leaves a half-written file; only
// where the folder refuses a new file but the file itself accepts writes is the file written in
// place.

#include <QByteArray>
#include <QString>

namespace platform {

// Value of Key in Section of FileName, or Default when the file, the section or the key is
// missing. Blanks and tabs around the value are not part of it (as in a hand-edited
// "Key = value"). Long values are returned whole.
QByteArray GetPrivateProfileString(const QByteArray& Section, const QByteArray& Key,
                                   const QByteArray& Default, const QString& FileName);

// Sets Key in Section of FileName to Value: an existing key is rewritten in place, a new key
// goes to the end of its section, a new section to the end of the file; the file is created
// when missing. Lines the call does not touch (comments, unknown sections and keys) are kept
// byte for byte. Throws Exception("%s に書き込めません") with the file's full path when the
// file cannot be written, or when a name or the value holds a line break (it cannot be stored
// on one line); the file is then left as it was.
void WritePrivateProfileString(const QByteArray& Section, const QByteArray& Key,
                               const QByteArray& Value, const QString& FileName);

// Replaces the whole file with Data, as a write of one value does (a new file renamed over
// the old, or in place where the folder refuses a new file). Throws as above.
void WriteProfileFile(const QString& FileName, const QByteArray& Data);

} // namespace platform
