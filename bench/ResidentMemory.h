// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The benchmarks' measure of memory.

#include <fstream>
#include <unistd.h>

// Resident memory of the process in bytes.
inline long long ResidentBytes() {
    std::ifstream Statm("/proc/self/statm");
    long long Pages = 0, Resident = 0;
    Statm >> Pages >> Resident;
    return Resident * sysconf(_SC_PAGESIZE);
}
