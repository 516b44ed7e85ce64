// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Profile strings: named values in sections of an INI-style text file. Sections and keys are
// compared without regard to ASCII case; values are bytes and come back exactly as written
// (quotes included): which encoding they are in is the caller's concern. A UTF-8 byte-order
// mark at the file's start is no part of its first line. CR LF, a CR alone and an LF alone each
// end a line. A section may stand in the file more than once and a key more than once in it:
// the key's first line in any section of the name is the one read and written, and a new key
// goes to the end of the first section of the name. A write replaces the file through a new
// file renamed over the old one once all of it is on the disk, so a crash or a full disk never
// leaves a half-written file; only where the folder refuses a new file but the file itself
// accepts writes is the file written in place.

#include <QByteArray>
#include <QList>
#include <QString>

namespace platform {

// The text of a profile file in memory, read and changed as the functions below read and
// change the file, so that many values can be set and the file written once. Lines the
// changes do not touch (comments, unknown sections and keys, their line ends) stay byte for
// byte.
class TProfileText {
public:
    explicit TProfileText(const QByteArray& Data = QByteArray());

    // The value of Key in Section; false when the section or the key is missing.
    bool Find(const QByteArray& Section, const QByteArray& Key, QByteArray& Value) const;
    // Sets Key in Section to Value: an existing key is rewritten in place, a new key goes to
    // the end of its section, a new section to the end of the text. False, with nothing
    // changed, when a name or the value holds a line break (it cannot stand on one line).
    bool Set(const QByteArray& Section, const QByteArray& Key, const QByteArray& Value);
    // The whole text.
    QByteArray Data() const;

    // One line without its line break, and the break that followed it ("" for a last line
    // without one).
    struct TLine {
        QByteArray Text;
        QByteArray Break;
    };

private:
    // Where Key of Section stands (KeyAt, its Value) or would go (InsertAt, in the section at
    // SectionAt); -1 for what is missing.
    struct TPlace {
        qsizetype SectionAt = -1;
        qsizetype InsertAt = -1;
        qsizetype KeyAt = -1;
        QByteArray Value;
    };
    TPlace Locate(const QByteArray& Section, const QByteArray& Key) const;

    QList<TLine> FLines;
    bool FBom = false; // a UTF-8 byte-order mark before the first line
    QByteArray FBreak; // the first line end of the text; "" when it has none
};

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
// the old, or in place where the folder refuses a new file). Throws as above, with the
// system's reason after a colon ("%s に書き込めません: %s") when the disk refused the bytes.
void WriteProfileFile(const QString& FileName, const QByteArray& Data);

} // namespace platform
