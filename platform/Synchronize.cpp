// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Synchronize.h"

#include <QCoreApplication>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace platform {

namespace {

struct THandOff {
    std::function<void()> Call;
    std::exception_ptr Failure;
    bool Done = false;
};

// One queue for the whole program: hand-offs from every worker run in the order made. The
// condition wakes both the workers waiting for their call and a UI thread in WaitForWorker.
std::mutex gLock;
std::condition_variable gChanged;
std::deque<std::shared_ptr<THandOff>> gQueue;

bool OnUiThread() {
    const QCoreApplication* App = QCoreApplication::instance();
    return App == nullptr || QThread::currentThread() == App->thread();
}

} // namespace

void Synchronize(const std::function<void()>& Call) {
    if (OnUiThread()) {
        Call();
        return;
    }
    auto Item = std::make_shared<THandOff>();
    Item->Call = Call;
    {
        std::lock_guard Lock(gLock);
        gQueue.push_back(Item);
    }
    gChanged.notify_all();
    // Wake the UI thread's event loop; WaitForWorker may have run the call before this arrives.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { RunPendingHandOffs(); }, Qt::QueuedConnection);
    std::unique_lock Lock(gLock);
    gChanged.wait(Lock, [&] { return Item->Done; });
    if (Item->Failure)
        std::rethrow_exception(Item->Failure);
}

int RunPendingHandOffs() {
    int Count = 0;
    for (;;) {
        std::shared_ptr<THandOff> Item;
        {
            std::lock_guard Lock(gLock);
            if (gQueue.empty())
                return Count;
            Item = gQueue.front();
            gQueue.pop_front();
        }
        try {
            Item->Call();
        } catch (...) {
            Item->Failure = std::current_exception();
        }
        {
            std::lock_guard Lock(gLock);
            Item->Done = true;
        }
        gChanged.notify_all();
        ++Count;
    }
}

void WaitForWorker(QThread* Thread) {
    if (Thread == nullptr || Thread == QThread::currentThread())
        return;
    if (!OnUiThread()) {
        Thread->wait();
        return;
    }
    // The finished signal is emitted on the worker's own thread once its body has returned;
    // a direct connection turns it into a wake-up of the wait below.
    auto Finished = std::make_shared<bool>(false);
    const QMetaObject::Connection Connection = QObject::connect(
        Thread, &QThread::finished, Thread,
        [Finished] {
            {
                std::lock_guard Lock(gLock);
                *Finished = true;
            }
            gChanged.notify_all();
        },
        Qt::DirectConnection);
    for (;;) {
        RunPendingHandOffs();
        std::unique_lock Lock(gLock);
        if (*Finished || !Thread->isRunning())
            break;
        // The bound only covers a thread that finished just before the connection was made.
        gChanged.wait_for(Lock, std::chrono::milliseconds(20),
                          [&] { return *Finished || !gQueue.empty(); });
    }
    QObject::disconnect(Connection);
    Thread->wait();
}

} // namespace platform
