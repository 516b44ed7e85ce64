// SPDX-License-Identifier: GPL-3.0-or-later
#include "tail/FollowSource.h"

#include "platform/Files.h"
#include "platform/PipeStream.h"
#include "platform/SysUtils.h"
#include "tail/TailThread.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <sys/stat.h>

TTailSource TailSourceOf(const QString& Name) {
    if (platform::IsStreamName(Name))
        return TTailSource::Stream;
    // stat follows links, so a link to a FIFO is a stream and a link to a file a file.
    struct stat Info {};
    if (Name.isEmpty() || ::stat(QFile::encodeName(Name).constData(), &Info) != 0)
        return TTailSource::Missing;
    if (S_ISREG(Info.st_mode))
        return TTailSource::File;
    if (S_ISSOCK(Info.st_mode) || S_ISCHR(Info.st_mode) || S_ISBLK(Info.st_mode))
        return TTailSource::Device;
    return TTailSource::Other;
}

QString DeviceNotFollowedText(const QString& Name) {
    return platform::CannotOpenText(
        Name, QStringLiteral("デバイスまたはソケットは追尾できません。"
                             "追尾できるのは通常のファイル、名前付きパイプと標準入力です"));
}

QString WaitRefusal(const QString& Name) {
    const int Error = platform::NameLookupError(Name);
    if (Error != ENOENT)
        return platform::CannotOpenText(Name, platform::SystemErrorText(Error));
    // The name itself is missing; a file can appear under it only in a folder that exists.
    const QString Folder = QFileInfo(Name).absolutePath();
    if (QFileInfo(Folder).isDir())
        return QString();
    return platform::CannotOpenText(Name, QStringLiteral("フォルダ %1 が存在しません").arg(Folder));
}

QString DocumentNameFor(const QString& Name) {
    return Name == platform::StandardInputName() ? platform::StandardInputTitle() : Name;
}

QString NothingToResumeText() {
    return QStringLiteral("ファイルが開かれていないか、既に存在しません.");
}

TNamedSource::TNamedSource(QString Name) : FName(std::move(Name)) {}

TNamedSource::~TNamedSource() = default;

QString TNamedSource::DocumentName() const {
    return DocumentNameFor(FName);
}

QString TNamedSource::ResumeRefusal() const {
    if (!platform::IsStreamName(FName)) {
        // A file still awaited is waited for again; one that was there and is gone is not.
        const bool Awaitable =
            FAwaited && TailSourceOf(FName) == TTailSource::Missing && WaitRefusal(FName).isEmpty();
        return platform::FileExists(FName) || Awaitable ? QString() : NothingToResumeText();
    }
    // Standard input that has ended gives nothing more; a FIFO is opened anew.
    if (FName == platform::StandardInputName() && FStream && FStream->Ended())
        return QStringLiteral("標準入力は終わりに達しているので、追尾を再開できません。");
    return QString();
}

std::unique_ptr<TTailThread> TNamedSource::NewWorker(TTailSink& Sink) {
    if (!platform::IsStreamName(FName)) {
        const TTailSource Kind = TailSourceOf(FName);
        if (Kind == TTailSource::Device)
            throw Exception(DeviceNotFollowedText(FName));
        if (Kind == TTailSource::Missing) {
            if (const QString Refusal = WaitRefusal(FName); !Refusal.isEmpty())
                throw Exception(Refusal);
        }
        FStream.reset(); // the name no longer stands for the stream (a file took its place)
        FAwaited = Kind == TTailSource::Missing;
        return std::make_unique<TTailThread>(
            FName, &Sink, FAwaited ? TTailThread::TOpen::WhenItAppears : TTailThread::TOpen::Now);
    }
    // A stopped stream is read on: what its writer sent meanwhile is shown, as a stream has no
    // existing content to skip.
    std::shared_ptr<platform::TPipeStream> Previous;
    if (FStream && FName != platform::StandardInputName() &&
        (FStream->Ended() || FStream->Replaced()))
        Previous = std::move(FStream);
    if (!FStream)
        FStream = std::make_shared<platform::TPipeStream>(FName);
    return std::make_unique<TTailThread>(FStream, &Sink);
}

bool TNamedSource::Ended() const {
    return FStream && FStream->Ended();
}

bool TNamedSource::NamesFile() const {
    return FName != platform::StandardInputName();
}
