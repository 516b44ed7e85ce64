// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Thread priority: the seven design priorities as Qt thread priorities, and what those mean for
// a thread on Linux, where Qt's priorities change nothing for a normal thread.

#include <QThread>
#include <cstdint>

namespace platform {

// Thread priority for the seven design priorities 0..6 (idle .. time-critical); any other
// value gives the normal priority.
QThread::Priority ThreadPriorityFor(int Priority);

// Gives the calling thread what Priority means on Linux, relative to the nice value it has:
//   IdlePriority          idle scheduling (SCHED_IDLE): runs only when the CPU is otherwise idle
//   LowestPriority        nice + 10
//   LowPriority           nice + 5
//   NormalPriority        unchanged (also InheritPriority)
//   HighPriority          nice - 5
//   HighestPriority       nice - 10
//   TimeCriticalPriority  nice - 20 (at most -20)
// A nice value below the thread's own needs privileges (CAP_SYS_NICE, or RLIMIT_NICE); without
// them the thread stays at its normal priority, without an error. Returns true when the thread
// got what was asked.
bool ApplyCurrentThreadPriority(QThread::Priority Priority);

// The nice value Priority asks for, for a thread whose nice value is Base (clamped to -20..19).
int NiceFor(QThread::Priority Priority, int Base);

// The kernel's id of the calling thread (what /proc/self/task lists).
std::int64_t CurrentThreadId();

} // namespace platform
