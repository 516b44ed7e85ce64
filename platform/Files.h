#pragma once

// File services: existence of a regular file, its last-write time in the packed 32-bit DOS
// date-and-time form, and a shared read-only stream with a 64-bit size.

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace platform {

// True when Name names an existing regular file (a directory does not count).
bool FileExists(const QString& Name);

// Last-write time of Name in local time packed as DOS date (upper 16 bits) and time (lower 16
// bits, 2-second steps); -1 when the file cannot be found.
std::int32_t FileAge(const QString& Name);

// A file opened for reading only while other programs go on reading and writing it.
class TReadStream {
public:
    // Throws Exception("ファイル %s は開けません") when the file cannot be opened.
    explicit TReadStream(const QString& Name);
    ~TReadStream();
    TReadStream(const TReadStream&) = delete;
    TReadStream& operator=(const TReadStream&) = delete;

    // Current size through the open descriptor (follows the file as it grows or shrinks).
    std::int64_t Size() const;
    std::int64_t Position() const { return FPosition; }
    void Seek(std::int64_t Position);
    // Reads up to MaxBytes from the position; advances the position by what was read.
    QByteArray Read(std::int64_t MaxBytes);

private:
    int FHandle = -1;
    std::int64_t FPosition = 0;
};

} // namespace platform
