// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The settings file: a profile file found by a search over several directories. Its text is
// read once, when the object is made; values are read from that text and written into it, and
// UpdateFile writes the whole text back in one go, so a save of many keys replaces the file
// once, and either completely or not at all.
//
// Values are given and taken as bytes in the system code page, as the rest of the program
// holds them; the file itself is written in UTF-8. It is read as UTF-8 when it is valid UTF-8;
// otherwise it was written in a code page, which is taken to be the system code page, or where
// that is UTF-8 (which the file is not), the Japanese encoding its bytes tell: a file written
// under a Shift_JIS locale or brought from a Windows machine keeps its Japanese keywords. Once
// a value is written, such a file is written back in UTF-8 whole, its other lines included.

#include "platform/Encoding.h"
#include "platform/ProfileStrings.h"
#include "platform/SysUtils.h"

#include <QByteArray>
#include <QString>
#include <cstdint>

// Raised only by the TIniFileEx constructor when no candidate file exists.
class EInitializeException : public Exception {
public:
    using Exception::Exception;
};

class TIniFileEx {
public:
    // Binds to the first existing regular file (platform::FileExists: a folder or a pipe does
    // not count) among: FileName made absolute against the current directory; the current
    // directory, the Windows directory, the System directory and the executable's directory,
    // each with FileName's bare name. This platform has no Windows or
    // System directory: "/etc" and "/usr/lib" stand in for them (see WindowsDirectory()).
    // Throws EInitializeException("'%s' は存在しません.") naming the bare file name.
    explicit TIniFileEx(const QString& FileName);

    const QString& FileName() const { return FFileName; }
    // The encoding the file's text is read in (UTF-8, the system code page, or the encoding
    // detected); UTF-8 after a write.
    platform::TEncoding TextEncoding() const { return FEncoding; }

    QByteArray ReadString(const QByteArray& Section, const QByteArray& Key,
                          const QByteArray& Default) const;
    // True when the text holds Key in Section (an empty value counts).
    bool ValueExists(const QByteArray& Section, const QByteArray& Key) const;
    // Sets the value in the text; UpdateFile writes it. Throws Exception("%s に書き込めません")
    // when a name or the value holds a line break, which no line of the file can hold.
    void WriteString(const QByteArray& Section, const QByteArray& Key, const QByteArray& Value);
    // "0x"/"0X", "$", "x" or "X" introduce hexadecimal; text that is not a whole number gives
    // Default.
    std::int32_t ReadInteger(const QByteArray& Section, const QByteArray& Key,
                             std::int32_t Default) const;
    void WriteInteger(const QByteArray& Section, const QByteArray& Key, std::int32_t Value);
    // Stored as an integer: any non-zero number is true.
    bool ReadBool(const QByteArray& Section, const QByteArray& Key, bool Default) const;
    void WriteBool(const QByteArray& Section, const QByteArray& Key, bool Value);

    // Writes the text to the file when a value was written since it was read or last written:
    // the whole file at once, through a new file that replaces the old one only when all of it
    // reached the disk. Throws Exception("%s に書き込めません: %s") with the system's reason
    // otherwise; the file then keeps its old content.
    void UpdateFile();

    // Stand-ins for the Windows and System directories of the search.
    static QString WindowsDirectory();
    static QString SystemDirectory();

private:
    // The file's value as bytes in the system code page, and the other way.
    QByteArray ToAnsi(const QByteArray& Stored) const;
    QByteArray FromAnsi(const QByteArray& Value) const;
    // Turns the whole text into UTF-8 when it is in another encoding.
    void MakeUtf8();

    QString FFileName;
    platform::TEncoding FEncoding = platform::TEncoding::Utf8;
    platform::TProfileText FText;
    bool FModified = false;
};

// A colour key of Section: a plain RGB value (0x00BBGGRR) or a system colour (0x80000000 plus an
// index up to 30). Any other number, such as a hand-typed -5, stands for no colour at all and
// would paint a pane black; it reads as Default like a value that is no number.
TColor ReadColor(const TIniFileEx& Ini, const QByteArray& Section, const QByteArray& Key,
                 TColor Default);
