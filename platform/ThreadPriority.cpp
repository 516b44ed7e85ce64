// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ThreadPriority.h"

#include <algorithm>
#include <cerrno>
#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace platform {

// Any value outside 0..6, such as -1 or 7, falls to the default branch and gives NormalPriority.
QThread::Priority ThreadPriorityFor(int Priority) {
    switch (Priority) {
    case 0:
        return QThread::IdlePriority;
    case 1:
        return QThread::LowestPriority;
    case 2:
        return QThread::LowPriority;
    case 3:
        return QThread::NormalPriority;
    case 4:
        return QThread::HighPriority;
    case 5:
        return QThread::HighestPriority;
    case 6:
        return QThread::TimeCriticalPriority;
    default:
        return QThread::NormalPriority;
    }
}

// Step is an offset from Base, so the result depends on the thread's current nice value: Base 0
// with LowestPriority gives 10, while Base 15 gives 25, clamped to 19. Idle, Normal and Inherit
// leave Step at 0.
int NiceFor(QThread::Priority Priority, int Base) {
    int Step = 0;
    switch (Priority) {
    case QThread::LowestPriority:
        Step = 10;
        break;
    case QThread::LowPriority:
        Step = 5;
        break;
    case QThread::HighPriority:
        Step = -5;
        break;
    case QThread::HighestPriority:
        Step = -10;
        break;
    case QThread::TimeCriticalPriority:
        Step = -20;
        break;
    default:
        break;
    }
    return std::clamp(Base + Step, -20, 19);
}

bool ApplyCurrentThreadPriority(QThread::Priority Priority) {
    if (Priority == QThread::IdlePriority) {
        const sched_param Param{};
        return ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &Param) == 0;
    }
    // On Linux the nice value belongs to the thread: PRIO_PROCESS with a thread's id sets it
    // for that thread alone.
    const auto Self = static_cast<id_t>(CurrentThreadId());
    // getpriority can return -1 as a real nice value, so errno is cleared first and only -1 with
    // errno set counts as failure.
    errno = 0;
    const int Base = ::getpriority(PRIO_PROCESS, Self);
    if (Base == -1 && errno != 0)
        return false;
    const int Nice = NiceFor(Priority, Base);
    // When nothing changes (NormalPriority, or a nice value already at a clamp limit), this
    // reports success without calling setpriority.
    if (Nice == Base)
        return true;
    // Refused above normal without privileges: the thread keeps its normal priority.
    return ::setpriority(PRIO_PROCESS, Self, Nice) == 0;
}

std::int64_t CurrentThreadId() {
    return ::gettid();
}

} // namespace platform
