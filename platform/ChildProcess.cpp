// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ChildProcess.h"

#include "platform/SysUtils.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace platform {

namespace {

// Each open end is closed once and set to -1, so closing the same pair again does nothing.
void ClosePipe(int (&Fds)[2]) {
    for (int& Fd : Fds)
        if (Fd >= 0) {
            ::close(Fd);
            Fd = -1;
        }
}

} // namespace

// Both pipes are created close-on-exec, so no child keeps the parent's ends open; the child
// receives only its write ends, through the dup2 actions, which give the new descriptors no
// close-on-exec flag.
TChildProcess::TChildProcess(const QStringList& Arguments, bool SeparateErrors) {
    const QString Program = Arguments.value(0);
    const auto Failed = [&Program](int Error) {
        return Exception(QStringLiteral("%1 を開始できません: %2")
                             .arg(Program, QString::fromLocal8Bit(std::strerror(Error))));
    };
    int Out[2] = {-1, -1};
    int Err[2] = {-1, -1};
    if (Arguments.isEmpty() || ::pipe2(Out, O_CLOEXEC) != 0 ||
        (SeparateErrors && ::pipe2(Err, O_CLOEXEC) != 0)) {
        // errno is read before ClosePipe, whose close calls may change it; with no arguments no
        // pipe was made and ENOENT is reported.
        const int Error = Arguments.isEmpty() ? ENOENT : errno;
        ClosePipe(Out);
        throw Failed(Error);
    }
    // Argv points into the byte arrays held by Encoded, so Encoded must outlive posix_spawnp; the
    // final null entry ends the list.
    std::vector<QByteArray> Encoded;
    for (const QString& Argument : Arguments)
        Encoded.push_back(QFile::encodeName(Argument));
    std::vector<char*> Argv;
    for (QByteArray& Argument : Encoded)
        Argv.push_back(Argument.data());
    Argv.push_back(nullptr);

    posix_spawn_file_actions_t Actions;
    posix_spawnattr_t Attributes;
    posix_spawn_file_actions_init(&Actions);
    posix_spawnattr_init(&Attributes);
    // Standard input comes from /dev/null, so the child never waits on input from the parent's
    // terminal.
    posix_spawn_file_actions_addopen(&Actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&Actions, Out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&Actions, SeparateErrors ? Err[1] : Out[1], STDERR_FILENO);
    // A group of its own (so that ending it reaches every process it started, and a terminal's
    // keys never do), the signals every program expects at their defaults, none blocked.
    sigset_t Defaults;
    sigemptyset(&Defaults);
    for (int Signal : {SIGPIPE, SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGCHLD})
        sigaddset(&Defaults, Signal);
    sigset_t None;
    sigemptyset(&None);
    posix_spawnattr_setsigdefault(&Attributes, &Defaults);
    posix_spawnattr_setsigmask(&Attributes, &None);
    // Group 0 makes the child's group id equal its pid, which is what kill(-FPid, ...) in
    // Terminate relies on.
    posix_spawnattr_setpgroup(&Attributes, 0);
    posix_spawnattr_setflags(&Attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF |
                                              POSIX_SPAWN_SETSIGMASK);
    // posix_spawnp returns its error number rather than setting errno, and searches PATH for a
    // name without a slash.
    const int Error = ::posix_spawnp(&FPid, Argv[0], &Actions, &Attributes, Argv.data(), environ);
    posix_spawn_file_actions_destroy(&Actions);
    posix_spawnattr_destroy(&Attributes);
    ::close(Out[1]);
    if (Err[1] >= 0)
        ::close(Err[1]);
    if (Error != 0) {
        FPid = -1;
        ::close(Out[0]);
        if (Err[0] >= 0)
            ::close(Err[0]);
        throw Failed(Error);
    }
    FOutput = Out[0];
    FErrors = Err[0];
    // The error pipe is non-blocking, so ErrorOutput can drain it without waiting.
    if (FErrors >= 0)
        ::fcntl(FErrors, F_SETFL, ::fcntl(FErrors, F_GETFL) | O_NONBLOCK);
}

TChildProcess::~TChildProcess() {
    Terminate();
    if (FOutput >= 0)
        ::close(FOutput);
    if (FErrors >= 0)
        ::close(FErrors);
}

// Once taken, the destructor no longer closes the output descriptor.
int TChildProcess::TakeOutput() {
    const int Result = FOutput;
    FOutput = -1;
    return Result;
}

// On a signal FExitCode stays -1; a status that is neither exit nor signal only marks the child
// finished.
void TChildProcess::Collect(int Status) {
    FFinished = true;
    if (WIFEXITED(Status)) {
        FExitCode = WEXITSTATUS(Status);
    } else if (WIFSIGNALED(Status)) {
        FSignalled = true;
        FSignal = WTERMSIG(Status);
    }
}

bool TChildProcess::Finished() {
    if (FFinished || FPid <= 0)
        return true;
    int Status = 0;
    pid_t Result = 0;
    do
        Result = ::waitpid(FPid, &Status, WNOHANG);
    while (Result < 0 && errno == EINTR);
    // A result of 0 means the child is still running.
    if (Result == FPid)
        Collect(Status);
    else if (Result < 0)
        FFinished = true; // collected elsewhere: it is gone all the same
    return FFinished;
}

bool TChildProcess::WaitFinished(int Milliseconds) {
    // The child's end has no descriptor to wait on; a short poll keeps the wait bounded.
    const QDeadlineTimer Deadline(Milliseconds);
    while (!Finished()) {
        if (Deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

QString TChildProcess::StatusText() const {
    if (!FFinished)
        return QString();
    if (FSignalled)
        return QStringLiteral("シグナル %1 で終了").arg(FSignal);
    return QStringLiteral("終了コード %1").arg(FExitCode);
}

QByteArray TChildProcess::ErrorOutput() {
    if (FErrors >= 0) {
        char Buffer[4096];
        for (;;) {
            // Reads until the pipe is empty (EAGAIN) or at end of file; the text accumulates, so
            // each call returns everything written so far.
            const ssize_t Got = ::read(FErrors, Buffer, sizeof Buffer);
            if (Got > 0) {
                FErrorText.append(Buffer, Got);
                continue;
            }
            if (Got < 0 && errno == EINTR)
                continue;
            break;
        }
    }
    return FErrorText;
}

void TChildProcess::Terminate(int GraceMilliseconds) {
    if (FPid <= 0)
        return;
    if (!Finished()) {
        ::kill(-FPid, SIGTERM);
        ::kill(FPid, SIGTERM);
        // The first kill reaches the whole group, the second the child itself even if it has left
        // that group.
        if (!WaitFinished(GraceMilliseconds)) {
            ::kill(-FPid, SIGKILL);
            ::kill(FPid, SIGKILL);
            int Status = 0;
            // A blocking wait after SIGKILL, retried on EINTR, so the child is collected before
            // Terminate returns.
            while (::waitpid(FPid, &Status, 0) < 0 && errno == EINTR) {
            }
            Collect(Status);
        }
    }
    // Whatever the child left running in its group goes with it.
    ::kill(-FPid, SIGKILL);
}

} // namespace platform
