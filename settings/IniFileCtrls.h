#pragma once

// The settings file: a profile file found by a search over several directories, read and
// written key by key through the profile-string functions (nothing is cached here).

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

    QByteArray ReadString(const QByteArray& Section, const QByteArray& Key,
                          const QByteArray& Default) const;
    // Throws Exception("%s に書き込めません") when the file cannot be written.
    void WriteString(const QByteArray& Section, const QByteArray& Key, const QByteArray& Value);
    // "0x"/"0X", "$", "x" or "X" introduce hexadecimal; text that is not a whole number gives
    // Default.
    std::int32_t ReadInteger(const QByteArray& Section, const QByteArray& Key,
                             std::int32_t Default) const;
    void WriteInteger(const QByteArray& Section, const QByteArray& Key, std::int32_t Value);
    // Stored as an integer: any non-zero number is true.
    bool ReadBool(const QByteArray& Section, const QByteArray& Key, bool Default) const;
    void WriteBool(const QByteArray& Section, const QByteArray& Key, bool Value);

    // Stand-ins for the Windows and System directories of the search.
    static QString WindowsDirectory();
    static QString SystemDirectory();

private:
    QString FFileName;
};
