#include "tests/support/TestSupport.h"

#include <QFile>
#include <ctime>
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

QByteArray ReadFile(const QString& Path) {
    QFile File(Path);
    return File.open(QIODevice::ReadOnly) ? File.readAll() : QByteArray("<missing>");
}

void WriteFile(const QString& Path, const QByteArray& Bytes) {
    WriteWithMode(Path, Bytes, QIODevice::WriteOnly | QIODevice::Truncate);
}

void UseZoneWithOffset() {
    qputenv("TZ", "JST-9");
    ::tzset();
}

void TRecordingSink::AddMainLine(const QByteArray& Line) {
    if (Capacity >= 0 && MainLines.size() >= Capacity)
        throw Exception(FullText);
    MainLines.append(Line);
    if (OnMainLine)
        OnMainLine(Line);
}

void TRecordingSink::AddSubLine(const QByteArray& Line, int KeywordStart, int KeywordLen,
                                TColor Color, TFontStyles Style) {
    SubLines.append({Line, KeywordStart, KeywordLen, Color, Style});
    if (OnSubLine)
        OnSubLine();
}

void TRecordingSink::ShowWarning(const QString& Text) {
    Warnings.append(Text);
}

void TRecordingSink::TailEnded(const QString& Failure) {
    Ended.append(Failure);
    if (OnEnded)
        OnEnded();
}

QList<QByteArray> TRecordingSink::SubLineTexts() const {
    QList<QByteArray> Texts;
    for (const TSubLine& Sub : SubLines)
        Texts.append(Sub.Line + '|' + QByteArray::number(Sub.Start) + '|' +
                     QByteArray::number(Sub.Length));
    return Texts;
}

} // namespace testsupport
