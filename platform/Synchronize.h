#pragma once

// The hand-off between a worker thread and the user-interface thread: the worker queues a
// call and blocks until the UI thread has run it; an exception thrown by the call is passed
// back to the worker. Waiting for a worker's end on the UI thread keeps running queued calls,
// so a worker in the middle of a batch never dead-locks a stop.

#include <QThread>
#include <functional>

namespace platform {

// Runs Call on the user-interface thread and waits for it. Called on the UI thread itself it
// runs Call directly. Rethrows whatever Call threw.
void Synchronize(const std::function<void()>& Call);

// Waits on the UI thread until Thread has finished, running queued hand-offs meanwhile.
void WaitForWorker(QThread* Thread);

// Thread priority for the seven design priorities 0..6 (idle .. time-critical); any other
// value gives the normal priority.
QThread::Priority ThreadPriorityFor(int Priority);

} // namespace platform
