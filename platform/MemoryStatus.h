// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The machine's memory figures as the about box shows them: total physical memory and the
// share of it in use. Tests install a query of their own.

#include <QByteArray>
#include <cstdint>
#include <functional>

namespace platform {

struct TMemoryStatus {
    std::uint64_t TotalPhys = 0; // bytes
    int MemoryLoad = 0;          // percent in use, 0..100
};

// The current figures, from the installed query or else from the operating system.
TMemoryStatus GlobalMemoryStatus();

// Figures from the text of /proc/meminfo: MemTotal, and a load of
// 100 - MemAvailable * 100 / MemTotal (MemFree + Buffers + Cached where MemAvailable is
// missing). Unreadable text gives zeros.
TMemoryStatus ParseMemInfo(const QByteArray& Text);

// Test hook: when set, GlobalMemoryStatus returns its answer. An empty function restores the
// operating system's figures.
using TMemoryQuery = std::function<TMemoryStatus()>;
void SetMemoryQuery(TMemoryQuery Query);

} // namespace platform
