#pragma once

// What a name given to follow stands for: a file that is read from its last position at each
// poll, a stream that can only be read as it comes (standard input, a FIFO), or something that
// cannot be followed. TMainForm asks it before it starts or resumes a session.

#include <QString>

enum class TTailSource {
    Missing, // nothing of that name
    File,    // a regular file (or a link to one)
    Stream,  // "-" for standard input, or a FIFO
    Device,  // a socket or a device, which is refused
    Other,   // a folder or another kind of entry, which cannot be opened
};

TTailSource TailSourceOf(const QString& Name);

// The message shown when a socket or a device is given to follow.
QString DeviceNotFollowedText(const QString& Name);

// The name under which a followed source is shown as the document (caption, save question,
// printed footer): the file's name, or "標準入力" for "-".
QString DocumentNameFor(const QString& Name);
