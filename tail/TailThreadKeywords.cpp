// Keyword highlighting and the line filter of the tail worker.

#include "tail/TailThread.h"

#include "platform/CodePage.h"

// Keywords and filters are kept as they are given (bytes in the system code page) and as text,
// which is what the decoded lines are matched against. Matching text gives the answers of a
// byte search in the file's encoding that only accepts matches on character boundaries: each
// character of the file decodes to its own code points, so a run of whole characters is exactly
// a run of code points, and a match that starts or ends inside a character cannot occur. It
// also works for UTF-16 and wherever the keyword's bytes differ from the file's.

void TTailThread::AddKeyword(const QByteArray& S) {
    if (S.isEmpty())
        return;
    const QString Text = platform::AnsiToDisplay(S);
    std::lock_guard Lock(FKeywordLock);
    FKeywords.append(S);
    FKeywordTexts.append(Text);
}

void TTailThread::AddFilter(const QByteArray& S) {
    if (S.isEmpty())
        return;
    const QString Text = platform::AnsiToDisplay(S);
    std::lock_guard Lock(FFilterLock);
    FFilters.append(S);
    FFilterTexts.append(Text);
}

QList<QByteArray> TTailThread::Keywords() const {
    std::lock_guard Lock(FKeywordLock);
    return FKeywords;
}

QList<QByteArray> TTailThread::Filters() const {
    std::lock_guard Lock(FFilterLock);
    return FFilters;
}

bool TTailThread::PassFilter(const QString& Line) {
    std::lock_guard Lock(FFilterLock);
    for (const QString& Filter : FFilterTexts)
        if (Line.contains(Filter))
            return false;
    return true;
}

void TTailThread::CheckKeyword(const QString& Line, std::int64_t Number) {
    bool Found = false;
    {
        // The first keyword in list order wins, wherever it stands in the line. The lock is
        // held only while the list is read, never during a hand-off: the UI thread may be
        // waiting to add a keyword.
        std::lock_guard Lock(FKeywordLock);
        for (const QString& Keyword : FKeywordTexts) {
            FKeywordPos = static_cast<int>(Line.indexOf(Keyword)) + 1;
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

void TTailThread::OutputKeywordLine(const QString& Line, std::int64_t Number) {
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
