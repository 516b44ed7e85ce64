#include "tests/support/TestSupport.h"

#include <QFile>
#include <stdexcept>

namespace testsupport {

static void WriteWithMode(const QString& Path, const QByteArray& Bytes, QIODevice::OpenMode Mode) {
    QFile f(Path);
    if (!f.open(Mode))
        throw std::runtime_error("cannot open test file " + Path.toStdString());
    if (f.write(Bytes) != Bytes.size())
        throw std::runtime_error("short write to test file " + Path.toStdString());
    f.flush();
}

void AppendToFile(const QString& Path, const QByteArray& Bytes) {
    WriteWithMode(Path, Bytes, QIODevice::WriteOnly | QIODevice::Append);
}

void WriteFile(const QString& Path, const QByteArray& Bytes) {
    WriteWithMode(Path, Bytes, QIODevice::WriteOnly | QIODevice::Truncate);
}

} // namespace testsupport
