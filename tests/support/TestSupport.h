#pragma once

// Shared helpers for the QtTest executables: temporary files written by a "writer" the way a
// logging program appends, and bounded waits on conditions.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// Appends bytes to a file and flushes them at once, as a logging program would.
void AppendToFile(const QString& Path, const QByteArray& Bytes);

// Replaces a file's whole content.
void WriteFile(const QString& Path, const QByteArray& Bytes);

} // namespace testsupport
