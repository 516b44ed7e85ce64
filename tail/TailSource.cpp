#include "tail/TailSource.h"

#include "platform/PipeStream.h"

#include <QFile>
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
    return QStringLiteral("%1 はデバイスまたはソケットなので追尾できません。"
                          "追尾できるのは通常のファイル、名前付きパイプと標準入力です")
        .arg(Name);
}

QString DocumentNameFor(const QString& Name) {
    return Name == platform::StandardInputName() ? platform::StandardInputTitle() : Name;
}
