#include "platform/FileWrite.h"

#include "platform/SysUtils.h"

#include <QDir>
#include <QSaveFile>

namespace platform {

void WriteWholeFile(const QString& Name, const QByteArray& Bytes) {
    const QString Shown = QDir::toNativeSeparators(Name);
    QSaveFile File(Name);
    if (!File.open(QIODevice::WriteOnly))
        throw Exception(QStringLiteral("ファイル %1 を作成できません").arg(Shown));
    if (File.write(Bytes) != Bytes.size() || !File.commit())
        throw Exception(QStringLiteral("ファイル %1 に書き込めません").arg(Shown));
}

} // namespace platform
