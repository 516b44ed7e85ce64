// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A program's output followed as a stream: a command line the user gives, run by /bin/sh -c
// (standard output and standard error together), or a file on another machine through ssh
// (ssh's own messages kept apart, as the reason a connection ended). The program runs while the
// window follows it; stopping leaves it running with its output waiting in the pipe, as for a
// FIFO. A start after its end runs it again. Releasing the source ends the program's whole
// process group: SIGTERM, then SIGKILL after a short grace.

#include "tail/FollowSource.h"

#include <QStringList>
#include <memory>
#include <sys/types.h>

namespace platform {
class TChildProcess;
}

class TCommandSource : public TFollowSource {
public:
    // Follows what Command writes. Nothing runs until the first worker is made.
    static std::unique_ptr<TCommandSource> ForCommand(const QString& Command);
    // Follows the file at Address (ssh://…), its last FirstLines lines first at the first start
    // (a later start shows only new lines). Throws Exception when the address is malformed.
    static std::unique_ptr<TCommandSource> ForSsh(const QString& Address, std::int64_t FirstLines);
    ~TCommandSource() override;

    const QString& Name() const override { return FName; }
    QString DocumentName() const override { return FName; }
    QString ResumeRefusal() const override { return QString(); }
    // Starts the program when none runs or the last one has ended; the worker reads its output.
    // Throws Exception with the reason when it cannot start.
    std::unique_ptr<TTailThread> NewWorker(TTailSink& Sink) override;
    bool Ended() const override;
    QString EndText() override;
    bool NamesFile() const override { return false; }

    // The running program's process id; -1 while none was started.
    pid_t Pid() const;

private:
    TCommandSource(QString Name, QStringList Arguments, bool Ssh, std::int64_t FirstLines);

    QString FName;
    // The program line to run; for ssh, rebuilt with the line count of each start.
    QStringList FArguments;
    bool FSsh = false;
    std::int64_t FFirstLines = 0;
    std::unique_ptr<platform::TChildProcess> FProcess;
    std::shared_ptr<platform::TPipeStream> FStream;
};
