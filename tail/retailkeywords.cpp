// Keyword highlighting and the line filter of the tail worker.

#include "tail/retail.h"

#include "platform/CodePage.h"

void TTailThread::AddKeyword(const QByteArray& S) {
    if (S.isEmpty())
        return;
    std::lock_guard Lock(FKeywordLock);
    FKeywords.append(S);
}

void TTailThread::AddFilter(const QByteArray& S) {
    if (S.isEmpty())
        return;
    std::lock_guard Lock(FFilterLock);
    FFilters.append(S);
}

QList<QByteArray> TTailThread::Keywords() const {
    std::lock_guard Lock(FKeywordLock);
    return FKeywords;
}

QList<QByteArray> TTailThread::Filters() const {
    std::lock_guard Lock(FFilterLock);
    return FFilters;
}

bool TTailThread::PassFilter(const QByteArray& Line) {
    std::lock_guard Lock(FFilterLock);
    for (const QByteArray& Filter : FFilters)
        if (platform::AnsiPos(Filter, Line) > 0)
            return false;
    return true;
}

void TTailThread::CheckKeyword(const QByteArray& Line, std::int64_t Number) {
    bool Found = false;
    {
        // The first keyword in list order wins, wherever it stands in the line. The lock is
        // held only while the list is read, never during a hand-off: the UI thread may be
        // waiting to add a keyword.
        std::lock_guard Lock(FKeywordLock);
        for (const QByteArray& Keyword : FKeywords) {
            FKeywordPos = platform::AnsiPos(Keyword, Line);
            FKeywordLen = 0;
            if (FKeywordPos > 0) {
                FKeywordLen = static_cast<int>(Keyword.size());
                Found = true;
                break;
            }
        }
    }
    if (Found)
        OutputKeywordLine(Line, Number);
}

void TTailThread::OutputKeywordLine(const QByteArray& Line, std::int64_t Number) {
    if (Line.isEmpty() || FBatch.Lines.isEmpty())
        return;
    // The copy goes with the line's entry in the batch, which OutputLine has just added.
    TTailLine& Entry = FBatch.Lines.last();
    Entry.SubLine = FormatLine(Line, Number);
    // The keyword's offset in the displayed line: past the prefix, then FKeywordPos - 1.
    Entry.KeywordStart = static_cast<int>(Entry.SubLine.size() - Line.size()) + FKeywordPos - 1;
    Entry.KeywordLen = FKeywordLen;
    FBatchBytes += Entry.SubLine.size();
}
