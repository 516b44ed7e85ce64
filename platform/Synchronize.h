// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The hand-off between a worker thread and the user-interface thread: the worker queues a
// call and blocks until the UI thread has run it; an exception thrown by the call is passed
// back to the worker. Waiting for a worker's end on the UI thread keeps running queued calls,
// so a worker in the middle of a batch never dead-locks a stop.

#include <QThread>
#include <functional>

namespace platform {

// Runs Call on the user-interface thread and waits for it. Called on the UI thread itself (or
// with no application object) it runs Call directly. Rethrows whatever Call threw. Calls are
// run in the order in which they were made, from the UI thread's event loop or from
// WaitForWorker.
void Synchronize(const std::function<void()>& Call);

// Runs every hand-off queued so far, on the UI thread. Returns how many ran.
int RunPendingHandOffs();

// Waits on the UI thread until Thread has finished, running queued hand-offs meanwhile. A
// thread that was never started counts as finished. Must not be called from inside a
// hand-off of that same thread (the thread is waiting for the hand-off to return).
void WaitForWorker(QThread* Thread);

} // namespace platform
