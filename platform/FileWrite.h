#pragma once

// Writing a whole file so that an existing one is never left half-written: the bytes go to a
// new file beside it, which then replaces the old one in one step.

#include <QByteArray>
#include <QString>

namespace platform {

// Replaces the content of Name with Bytes. Throws Exception("ファイル %s を作成できません")
// when the file cannot be created and Exception("ファイル %s に書き込めません") when writing or
// replacing fails; the old file, if any, is then left as it was.
void WriteWholeFile(const QString& Name, const QByteArray& Bytes);

} // namespace platform
