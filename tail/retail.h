#pragma once

// The worker that follows one file for one tail session.

#include "platform/Files.h"
#include "tail/redefines.h"

#include <QByteArray>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <atomic>
#include <memory>

// What the worker reaches on the user-interface side. Every call is made through a hand-off,
// so it runs on the user-interface thread while the worker waits. The main window implements
// it with its two panes; tests implement it with a recorder.
class TTailSink {
public:
    virtual ~TTailSink() = default;
    // Appends a formatted line as the new last line of the upper pane. Throws when the pane
    // refuses the line (it is full); the worker's loop then ends.
    virtual void AddMainLine(const QByteArray& Line) = 0;
    // Appends a formatted keyword line to the lower pane, then marks the keyword in the last
    // line of the lower pane and then of the upper pane. KeywordStart is the 0-based byte
    // offset of the keyword within Line (prefix included), KeywordLen its length in bytes.
    virtual void AddSubLine(const QByteArray& Line, int KeywordStart, int KeywordLen,
                            TColor Color, TFontStyles Style) = 0;
    // The file was missing when the loop started: show the warning text.
    virtual void ShowWarning(const QString& Text) = 0;
    // The worker's loop ended by itself (not by Stop): Failure is the failure's text, empty
    // after the missing-file warning. The owner releases the worker in response.
    virtual void TailEnded(const QString& Failure) = 0;
};

class TTailThread : public QThread {
    Q_OBJECT
public:
    // Opens FileName for shared reading; throws Exception("ファイル %s は開けません") on failure.
    // The thread is always created suspended: start() resumes it.
    TTailThread(const QString& FileName, bool CreateSuspended, TTailSink* Sink);
    ~TTailThread() override;

    void SetOptions(const TTailOptions& Options);
    void AddKeyword(const QByteArray& S);
    void AddFilter(const QByteArray& S);
    void Stop();

    // Options the worker ended up with (after Execute's and CheckChanged's adjustments).
    std::int32_t SleepTime() const { return FSleepTime; }
    bool CheckFileSize() const { return FCheckFileSize; }
    bool CheckTimeStamp() const { return FCheckTimeStamp; }
    QList<QByteArray> Keywords() const;
    QList<QByteArray> Filters() const;

protected:
    void run() override; // Execute

private:
    void Execute();
    void TailLoop();
    bool CheckChanged();
    QByteArray FormatLine(const QByteArray& Line, int Number) const;
    void OutputLine(const QByteArray& Line, int Number);
    bool PassFilter(const QByteArray& Line);
    void CheckKeyword(const QByteArray& Line, int Number);
    void OutputKeywordLine(const QByteArray& Line, int Number);

    QString FFileName;
    std::unique_ptr<platform::TReadStream> FStream;
    TTailSink* FSink;
    std::atomic<bool> FRunning{true};

    bool FOutCounter = false;
    bool FOutDateTime = false;
    bool FCheckTimeStamp = false;
    bool FCheckFileSize = false;
    bool FUseKeyword = false;
    bool FUseFilter = false;
    bool FAllOutput = false;
    std::int32_t FSleepTime = 0;
    TColor FKeywordColor = 0;
    TFontStyles FKeywordStyle = 0;

    mutable QMutex FKeywordLock;
    mutable QMutex FFilterLock;
    QList<QByteArray> FKeywords;
    QList<QByteArray> FFilters;

    std::int64_t FLastSize = 0;
    std::int32_t FLastAge = 0;
    QByteArray FMainLine;
    QByteArray FSubLine;
    int FKeywordPos = 0;
    int FKeywordLen = 0;
};
