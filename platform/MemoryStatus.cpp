// SPDX-License-Identifier: GPL-3.0-or-later
// Memory figures read from the kernel's /proc/meminfo.

#include "platform/MemoryStatus.h"

#include <QFile>
#include <QList>
#include <algorithm>

namespace platform {

namespace {

TMemoryQuery& Query() {
    static TMemoryQuery Instance;
    return Instance;
}

// Value of one "Key:   123 kB" line in kibibytes, or -1 when the key is missing.
std::int64_t Field(const QList<QByteArray>& Lines, const QByteArray& Key) {
    for (const QByteArray& Line : Lines) {
        const int Colon = Line.indexOf(':');
        if (Colon < 0 || Line.left(Colon).trimmed() != Key)
            continue;
        const QList<QByteArray> Parts = Line.mid(Colon + 1).simplified().split(' ');
        bool Ok = false;
        const std::int64_t Value = Parts.value(0).toLongLong(&Ok);
        return Ok && Value >= 0 ? Value : -1;
    }
    return -1;
}

} // namespace

TMemoryStatus ParseMemInfo(const QByteArray& Text) {
    const QList<QByteArray> Lines = Text.split('\n');
    TMemoryStatus Status;
    const std::int64_t Total = Field(Lines, "MemTotal");
    if (Total <= 0)
        return Status;
    Status.TotalPhys = static_cast<std::uint64_t>(Total) * 1024;
    std::int64_t Available = Field(Lines, "MemAvailable");
    if (Available < 0) {
        Available = std::max<std::int64_t>(0, Field(Lines, "MemFree")) +
                    std::max<std::int64_t>(0, Field(Lines, "Buffers")) +
                    std::max<std::int64_t>(0, Field(Lines, "Cached"));
    }
    Available = std::clamp<std::int64_t>(Available, 0, Total);
    Status.MemoryLoad = static_cast<int>(100 - Available * 100 / Total);
    return Status;
}

TMemoryStatus GlobalMemoryStatus() {
    if (Query())
        return Query()();
    QFile File(QStringLiteral("/proc/meminfo"));
    if (!File.open(QIODevice::ReadOnly))
        return TMemoryStatus();
    // /proc files report a size of 0, so read until the end rather than by size.
    return ParseMemInfo(File.readAll());
}

void SetMemoryQuery(TMemoryQuery NewQuery) {
    Query() = std::move(NewQuery);
}

} // namespace platform
