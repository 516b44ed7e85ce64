// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/CommandSource.h"

#include "platform/ChildProcess.h"
#include "platform/PipeStream.h"
#include "tail/SshAddress.h"
#include "tail/TailThread.h"

namespace {

// How long a program's end may take after its output closed before its status is given up on.
constexpr int StatusWaitMilliseconds = 1000;

// The last non-empty line of Text.
QString LastLine(const QByteArray& Text) {
    const QList<QByteArray> Lines = Text.split('\n');
    for (auto Line = Lines.crbegin(); Line != Lines.crend(); ++Line) {
        const QByteArray Trimmed = Line->trimmed();
        if (!Trimmed.isEmpty())
            return QString::fromLocal8Bit(Trimmed);
    }
    return QString();
}

} // namespace

TCommandSource::TCommandSource(QString Name, QStringList Arguments, bool Ssh,
                               std::int64_t FirstLines)
    : FName(std::move(Name)), FArguments(std::move(Arguments)), FSsh(Ssh), FFirstLines(FirstLines) {
}

TCommandSource::~TCommandSource() {
    // The stream goes first; the program's whole group is ended, none is left behind.
    FStream.reset();
    FProcess.reset();
}

std::unique_ptr<TCommandSource> TCommandSource::ForCommand(const QString& Command) {
    return std::unique_ptr<TCommandSource>(new TCommandSource(
        Command, {QStringLiteral("/bin/sh"), QStringLiteral("-c"), Command}, false, 0));
}

std::unique_ptr<TCommandSource> TCommandSource::ForSsh(const QString& Address,
                                                       std::int64_t FirstLines) {
    ParseSshAddress(Address); // a malformed address is refused before anything changes
    return std::unique_ptr<TCommandSource>(new TCommandSource(Address, {}, true, FirstLines));
}

std::unique_ptr<TTailThread> TCommandSource::NewWorker(TTailSink& Sink) {
    if (!FStream || FStream->Ended()) {
        FStream.reset();
        FProcess.reset();
        const QStringList Arguments =
            FSsh ? SshArguments(ParseSshAddress(FName), FFirstLines) : FArguments;
        FProcess = std::make_unique<platform::TChildProcess>(Arguments, FSsh);
        FStream = std::make_shared<platform::TPipeStream>(FProcess->TakeOutput(), FName);
        // Connecting again shows only what is written from then on.
        FFirstLines = 0;
    }
    return std::make_unique<TTailThread>(FStream, &Sink);
}

bool TCommandSource::Ended() const {
    return FStream && FStream->Ended();
}

QString TCommandSource::EndText() {
    if (!FProcess)
        return QString();
    FProcess->WaitFinished(StatusWaitMilliseconds);
    const QString Status = FProcess->StatusText();
    if (FSsh && FProcess->ExitCode() != 0) {
        // ssh's last word is the reason the connection ended (refused, lost, denied).
        const QString Reason = LastLine(FProcess->ErrorOutput());
        if (!Reason.isEmpty())
            return Reason;
    }
    return Status;
}

pid_t TCommandSource::Pid() const {
    return FProcess ? FProcess->Pid() : -1;
}
