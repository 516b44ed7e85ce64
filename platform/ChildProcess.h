// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program run as a child whose output is followed: started in a process group of its own with
// no terminal, standard input from /dev/null, standard output (and standard error, unless it is
// kept apart) into a pipe the follower reads. Ending it ends the whole group, so a pipeline or a
// program that starts others leaves nothing behind.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace platform {

class TChildProcess {
public:
    // Runs Arguments (the program first, looked up on PATH when it has no slash). With
    // SeparateErrors, standard error goes to a pipe of its own, read by ErrorOutput; otherwise
    // into the output pipe. Throws Exception("%1 を開始できません: reason") when it cannot start.
    TChildProcess(const QStringList& Arguments, bool SeparateErrors);
    // Ends the process group as Terminate does.
    ~TChildProcess();
    TChildProcess(const TChildProcess&) = delete;
    TChildProcess& operator=(const TChildProcess&) = delete;

    pid_t Pid() const { return FPid; }
    // The read end of the output pipe; the caller takes it over (-1 once taken).
    int TakeOutput();
    // True once the child has ended; collects its status without waiting.
    bool Finished();
    // Waits up to Milliseconds for the child's end; true when it has ended.
    bool WaitFinished(int Milliseconds);
    // How the child ended ("終了コード 3", "シグナル 15 で終了"); empty while it runs.
    QString StatusText() const;
    int ExitCode() const { return FExitCode; }
    // What the child wrote to its own standard error so far (SeparateErrors only), without
    // waiting.
    QByteArray ErrorOutput();
    // SIGTERM to the group, SIGKILL after GraceMilliseconds if the child is still there, then
    // SIGKILL to whatever is left of the group; the child is always collected.
    void Terminate(int GraceMilliseconds = 1000);

private:
    void Collect(int Status);

    pid_t FPid = -1;
    int FOutput = -1;
    int FErrors = -1;
    QByteArray FErrorText;
    bool FFinished = false;
    bool FSignalled = false;
    int FExitCode = -1;
    int FSignal = 0;
};

} // namespace platform
