#pragma once

// What a name given to follow stands for: a file that is read from its last position at each
// poll, or a stream that can only be read as it comes (standard input, a FIFO). This is the
// one place that tells them apart; TMainForm::TailFile asks it before it starts a worker.

#include <QString>

enum class TTailSource {
    Missing, // nothing of that name
    File,    // a regular file (or a link to one)
    Stream,  // "-" for standard input, a FIFO, a socket or a character device
    Other,   // a folder or another kind of entry, which cannot be followed
};

TTailSource TailSourceOf(const QString& Name);

// The message shown when a stream is given to follow: following one is not built yet, and
// opening a FIFO would wait for a writer and hang the window.
QString StreamNotFollowedText(const QString& Name);
