// Stand-in definitions so that the program links while the worker is being written. Delete
// this file in the same commit that adds tail/retail.cpp and platform/Files.cpp.

#include "tail/retail.h"

TTailThread::TTailThread(const QString& FileName, bool /*CreateSuspended*/, TTailSink* Sink)
    : FFileName(FileName), FSink(Sink) {
    throw Exception(QStringLiteral("ファイル %1 は開けません").arg(FileName));
}

TTailThread::~TTailThread() = default;

void TTailThread::run() {}

platform::TReadStream::~TReadStream() = default;
