#include "app/TailSource.h"

#include <QFile>
#include <sys/stat.h>

TTailSource TailSourceOf(const QString& Name) {
    if (Name == QLatin1String("-"))
        return TTailSource::Stream;
    // stat follows links, so a link to a FIFO is a stream and a link to a file a file.
    struct stat Info {};
    if (Name.isEmpty() || ::stat(QFile::encodeName(Name).constData(), &Info) != 0)
        return TTailSource::Missing;
    if (S_ISREG(Info.st_mode))
        return TTailSource::File;
    if (S_ISFIFO(Info.st_mode) || S_ISSOCK(Info.st_mode) || S_ISCHR(Info.st_mode))
        return TTailSource::Stream;
    return TTailSource::Other;
}

QString StreamNotFollowedText(const QString& Name) {
    if (Name == QLatin1String("-"))
        return QStringLiteral("標準入力は追尾できません。追尾できるのは通常のファイルだけです");
    return QStringLiteral("%1 はパイプまたはデバイスなので追尾できません。"
                          "追尾できるのは通常のファイルだけです")
        .arg(Name);
}
