// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/FollowSession.h"

#include "platform/PipeStream.h"
#include "platform/SysUtils.h"
#include "platform/ThreadPriority.h"
#include "settings/SettingsDefaults.h"
#include "tail/CommandSource.h"
#include "tail/SshAddress.h"

#include <QFileInfo>
#include <QThread>

TFollowSession::TFollowSession(TFollowView& View) : FView(View) {}

TFollowSession::~TFollowSession() {
    if (FTailThread)
        FTailThread->Stop();
}

TTailSettings TFollowSession::Settings() const {
    return {FTailOptions, FDefaultEncoding, FLastFolder};
}

void TFollowSession::SetSettings(const TTailSettings& Settings) {
    FTailOptions = Settings.Options;
    FDefaultEncoding = Settings.DefaultEncoding;
    FEncodingChoice = FDefaultEncoding;
    FLastFolder = Settings.LastFolder;
}

void TFollowSession::SetTailOptions(const TTailOptions& Options) {
    FTailOptions = Options;
    if (FTailThread)
        FTailThread->ApplyOptions(Options);
}

bool TFollowSession::IsFollowedFile(const QString& Name) const {
    const QString Followed = TailFileName();
    if (Followed.isEmpty())
        return false;
    const QFileInfo FollowedInfo(Followed);
    const QFileInfo Other(Name);
    if (FollowedInfo.exists() && Other.exists())
        return FollowedInfo.canonicalFilePath() == Other.canonicalFilePath();
    return FollowedInfo.absoluteFilePath() == Other.absoluteFilePath();
}

void TFollowSession::Open(const QString& Name) {
    if (IsSshAddress(Name)) {
        // AllOutput shows the far file's last lines, as many as a pane keeps.
        OpenSource(TCommandSource::ForSsh(
            Name, FTailOptions.AllOutput ? MaxLinesInRange(FTailOptions.MaxLines) : 0));
        return;
    }
    OpenSource(std::make_unique<TNamedSource>(Name));
}

void TFollowSession::OpenCommand(const QString& Command) {
    OpenSource(TCommandSource::ForCommand(Command));
}

void TFollowSession::OpenSource(std::unique_ptr<TFollowSource> Source) {
    // The new source's worker is made before anything changes: a refusal (throws) leaves the
    // name, the panes and the session followed so far as they were. The source followed so far
    // stays open until the new one is: a FIFO opened again has a reader throughout, so its
    // writer never finds it without one (and ends). A command followed so far is ended when it
    // goes.
    std::unique_ptr<TTailThread> Thread = Source->NewWorker(*this);
    const std::unique_ptr<TFollowSource> Previous = std::move(FSource);
    Stop();
    FSource = std::move(Source);
    const QString Name = FSource->Name();
    if (FSource->NamesFile())
        FLastFolder = QFileInfo(Name).absolutePath();
    // Each file starts with the default encoding; a choice made for the last one is not kept.
    FEncodingChoice = FDefaultEncoding;
    FView.SourceOpened(Name, FSource->DocumentName());
    FView.ClearPanes();
    FEndText.clear();
    Begin(std::move(Thread), FTailOptions);
}

void TFollowSession::Start(bool ClearPanes) {
    StartWith(FTailOptions, ClearPanes);
}

void TFollowSession::Resume() {
    const QString Refusal = FSource ? FSource->ResumeRefusal() : NothingToResumeText();
    if (!Refusal.isEmpty()) {
        FView.ShowWarning(Refusal);
        return;
    }
    // A resume never shows what the file already holds.
    TTailOptions Options = FTailOptions;
    Options.AllOutput = false;
    StartWith(Options, false);
}

void TFollowSession::StartWith(const TTailOptions& Options, bool ClearPanes) {
    if (!FSource) {
        FView.ShowWarning(NothingToResumeText());
        return;
    }
    // Throws when the source cannot be opened; nothing below happens.
    std::unique_ptr<TTailThread> Thread = FSource->NewWorker(*this);
    if (ClearPanes)
        FView.ClearPanes();
    FEndText.clear();
    Begin(std::move(Thread), Options);
}

void TFollowSession::Begin(std::unique_ptr<TTailThread> Thread, const TTailOptions& Options) {
    FView.SessionStarting(Options.MaxLines);
    Thread->SetOptions(Options);
    Thread->SetEncoding(FEncodingChoice);
    FTailThread = std::move(Thread);
    // A session starts in three steps: the worker is created suspended and configured (above),
    // the user-interface thread pauses 100 ms, and only then is the worker resumed. The pause
    // is a fixed step of that sequence, not a wait for anything: the options are in place.
    QThread::msleep(100);
    FTailThread->start(platform::ThreadPriorityFor(Options.Priority));
    // A file that appears meanwhile is told by a queued SourceAppeared, which comes after this.
    FView.ShowState(FTailThread->Waiting() ? TFollowState::Waiting : TFollowState::Following);
    ShowEncoding();
}

bool TFollowSession::Stop() {
    if (FTailThread) {
        const std::unique_ptr<TTailThread> Thread = std::move(FTailThread);
        Thread->Stop();
        // Releasing waits for the worker's end, running its pending hand-offs meanwhile.
    }
    FView.ShowState(TFollowState::Idle);
    return true;
}

void TFollowSession::Close() {
    Stop();
    FSource.reset();
}

void TFollowSession::SetEncodingChoice(platform::TEncoding Choice) {
    // The choice holds for this file until another is opened. It is not kept in the settings
    // file.
    FEncodingChoice = Choice;
    if (FTailThread)
        FTailThread->SetEncoding(Choice);
    ShowEncoding();
}

platform::TEncoding TFollowSession::EncodingInUse() const {
    // "自動判別" (Auto) until the file has told its encoding.
    return FTailThread ? FTailThread->Encoding() : FEncodingChoice;
}

void TFollowSession::ShowEncoding() {
    FView.ShowEncoding(EncodingInUse(), FEncodingChoice);
}

void TFollowSession::AddLines(const TTailBatch& Batch) {
    FView.AddLines(Batch);
}

void TFollowSession::ShowWarning(const QString& Text) {
    FView.ShowWarning(Text);
}

void TFollowSession::SourceAppeared() {
    if (FSource)
        FSource->Appeared();
    FView.ShowState(TFollowState::Following);
}

void TFollowSession::TailEnded(const QString& Failure) {
    // A worker whose loop ended by itself is released, so the session stands stopped and can
    // be resumed; the end of a stream is shown as such, a failure by the general error handler.
    Stop();
    if (Failure.isEmpty() && FSource && FSource->Ended()) {
        FEndText = FSource->EndText();
        FView.ShowState(TFollowState::Ended);
    }
    if (!Failure.isEmpty())
        FView.ShowFailure(Failure);
}

void TFollowSession::EncodingChanged() {
    ShowEncoding();
}
