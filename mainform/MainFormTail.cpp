// Tail sessions: opening, dropping, starting, stopping and resuming the worker that follows
// the current file, and the worker's hand-offs into the two panes.

#include "gui/Application.h"
#include "mainform/MainForm.h"
#include "platform/Files.h"
#include "platform/PipeStream.h"
#include "platform/ThreadPriority.h"
#include "tail/TailSource.h"
#include "widgets/StatusBar.h"

#include <QFileInfo>
#include <QScopedValueRollback>
#include <QTextDocument>
#include <QThread>

namespace {
const QString Idle = QStringLiteral("アイドル中...");
const QString Tailing = QStringLiteral("ファイル追尾中...");
// Panel 2 once the writer of a followed stream has closed it.
const QString StreamEnded = QStringLiteral("入力が終了しました");

// A followed line as pane text. The pane would take a paragraph separator or a frame mark
// for the end of a line, and shows a line separator as a break, so one line of the file would
// become several lines of the pane; each such character is shown as the replacement
// character instead, one for one, so offsets within the line stay the same.
QString PaneLineText(QString Text) {
    for (QChar& C : Text)
        if (C == QChar::ParagraphSeparator || C == QChar::LineSeparator || C == QChar(0xFDD0) ||
            C == QChar(0xFDD1))
            C = QChar::ReplacementCharacter;
    return Text;
}
} // namespace

void TMainForm::FileOpen(QObject* /*Sender*/) {
    if (OpenDialog.Execute(this))
        OpenFile(OpenDialog.FileName);
}

void TMainForm::DropFiles(const QStringList& Names) {
    // Only the first dropped file is opened; the others are ignored.
    if (Names.isEmpty() || Names.first().isEmpty())
        return;
    if (!QuerySaveChanges())
        return;
    OpenFile(Names.first());
}

void TMainForm::OpenFile(const QString& Name) {
    TailFile(Name);
    MainEditor->setReadOnly(OpenDialog.ReadOnly);
}

void TMainForm::TailFile(const QString& Name) {
    // A socket or device is refused before anything changes: the running session and the
    // panes stay.
    if (TailSourceOf(Name) == TTailSource::Device)
        throw Exception(DeviceNotFollowedText(Name));
    // The stream followed so far stays open until the new source is: a FIFO opened again has
    // a reader throughout, so its writer never finds it without one (and ends).
    const std::shared_ptr<platform::TPipeStream> Previous = std::move(FStream);
    if (!StopTail())
        return;
    FTailFileName = Name;
    if (Name != platform::StandardInputName()) {
        FLastFolder = QFileInfo(Name).absolutePath();
        OpenDialog.InitialDir = FLastFolder;
        SaveDialog.InitialDir = FLastFolder;
    }
    SetFileName(DocumentNameFor(Name));
    // Each file starts with the default encoding; a choice made for the last one is not kept.
    FEncodingChoice = FDefaultEncoding;
    MainEditor->setFocus();
    MainEditor->SetModified(false);
    ShowModified(false);
    StartTail(true);
}

void TMainForm::TailStartCmdExecute(QObject* /*Sender*/) {
    ResumeTail();
}

void TMainForm::TailEndCmdExecute(QObject* /*Sender*/) {
    StopTail();
}

void TMainForm::StartTail(bool ClearPanes) {
    if (ClearPanes) {
        MainEditor->Clear();
        SubEditor->Clear();
    }
    // Throws "ファイル %s は開けません" when the file cannot be opened; nothing below happens.
    // A stream is opened once for the session (without waiting for a FIFO's writer) and read
    // on by each worker.
    std::unique_ptr<TTailThread> Thread;
    if (platform::IsStreamName(FTailFileName)) {
        if (!FStream)
            FStream = std::make_shared<platform::TPipeStream>(FTailFileName);
        Thread = std::make_unique<TTailThread>(FStream, true, this);
    } else {
        FStream.reset(); // the name no longer stands for the stream (a file took its place)
        Thread = std::make_unique<TTailThread>(FTailFileName, true, this);
    }
    // The line limit is part of the options the session starts with.
    MainEditor->SetMaxLines(FTailOptions.MaxLines);
    SubEditor->SetMaxLines(FTailOptions.MaxLines);
    // Lines the worker fills in above go above this session's first lines.
    MainEditor->MarkInsertionPoint();
    SubEditor->MarkInsertionPoint();
    FDropNoted = false;
    Thread->SetOptions(FTailOptions);
    Thread->SetEncoding(FEncodingChoice);
    FTailThread = Thread.release();
    // A session starts in three steps: the worker is created suspended and configured (above),
    // the user-interface thread pauses 100 ms, and only then is the worker resumed. The pause
    // is a fixed step of that sequence, not a wait for anything: the options are in place.
    QThread::msleep(100);
    FTailThread->start(platform::ThreadPriorityFor(FTailOptions.Priority));
    StatusBar->SetPanelText(2, Tailing);
    ShowEncoding();
    miTailStart->setEnabled(false);
    miTailEnd->setEnabled(true);
}

bool TMainForm::StopTail() {
    if (FTailThread) {
        TTailThread* Thread = FTailThread;
        FTailThread = nullptr;
        Thread->Stop();
        // Releasing waits for the worker's end, running its pending hand-offs meanwhile.
        delete Thread;
    }
    StatusBar->SetPanelText(2, Idle);
    miTailStart->setEnabled(true);
    miTailEnd->setEnabled(false);
    return true;
}

void TMainForm::ResumeTail() {
    const bool Stream = TailSourceOf(FTailFileName) == TTailSource::Stream;
    if (!Stream && !platform::FileExists(FTailFileName)) {
        ShowWarning(QStringLiteral("ファイルが開かれていないか、既に存在しません."));
        return;
    }
    // A stream that was stopped is read on: what its writer sent meanwhile is shown, as a
    // stream has no existing content to skip. Standard input that has ended gives nothing
    // more. A FIFO that has ended, or whose name now stands for a FIFO made anew, is opened
    // anew and its next writer followed, the old descriptor staying open until then.
    std::shared_ptr<platform::TPipeStream> Previous;
    if (Stream && FStream) {
        if (FTailFileName == platform::StandardInputName()) {
            if (FStream->Ended()) {
                ShowWarning(
                    QStringLiteral("標準入力は終わりに達しているので、追尾を再開できません。"));
                return;
            }
        } else if (FStream->Ended() || FStream->Replaced()) {
            Previous = std::move(FStream);
        }
    }
    // A resume never shows what the file already holds; AllOutput is put back afterwards,
    // also when the start fails.
    const bool AllOutput = FTailOptions.AllOutput;
    FTailOptions.AllOutput = false;
    try {
        StartTail(false);
    } catch (...) {
        FTailOptions.AllOutput = AllOutput;
        throw;
    }
    FTailOptions.AllOutput = AllOutput;
}

void TMainForm::AddLines(const TTailBatch& Batch) {
    // The worker hands over text with the keyword's offsets in the pane's own unit; the
    // prefix is the same length in both copies of a line.
    auto PaneLine = [](const QString& Line, int KeywordStart, int KeywordLen) {
        TPaneLine Result{PaneLineText(Line)};
        if (KeywordLen > 0) {
            Result.MarkStart = KeywordStart;
            Result.MarkLength = KeywordLen;
        }
        return Result;
    };
    QList<TPaneLine> Main;
    QList<TPaneLine> Sub;
    Main.reserve(Batch.Lines.size());
    for (const TTailLine& Line : Batch.Lines) {
        const bool Keyword = !Line.SubLine.isEmpty();
        Main.append(PaneLine(Line.MainLine, Keyword ? Line.KeywordStart : 0,
                             Keyword ? Line.KeywordLen : 0));
        if (Keyword)
            Sub.append(PaneLine(Line.SubLine, Line.KeywordStart, Line.KeywordLen));
    }
    // As if the lines came one at a time, the batch ends at the first line a pane refuses (one
    // longer than the pane holds; a full pane drops old lines instead): the upper pane's line,
    // or the lower pane's copy of a keyword line (its upper line stays).
    // The other pane takes its part first, then the refusing pane its lines and the refused
    // one, which makes it throw.
    const qsizetype MainFit = MainEditor->LinesThatFit(Main);
    const qsizetype SubFit = SubEditor->LinesThatFit(Sub);
    qsizetype MainCount = Main.size();
    qsizetype SubCount = Sub.size();
    TRichEdit* Refusing = nullptr;
    for (qsizetype I = 0, J = 0; I < Main.size() && !Refusing; ++I) {
        if (I >= MainFit) {
            MainCount = I;
            SubCount = J;
            Refusing = MainEditor;
        } else if (!Batch.Lines.at(I).SubLine.isEmpty() && J++ >= SubFit) {
            MainCount = I + 1;
            SubCount = J - 1;
            Refusing = SubEditor;
            Main[I].MarkLength = 0; // marked only once its copy is in
        }
    }
    // Lines of the file above those shown so far go in above them (AllOutput shows a long
    // file's newest lines first).
    auto Put = [&Batch](TRichEdit* Pane, const QList<TPaneLine>& Lines) {
        if (Batch.Before)
            Pane->InsertLines(Lines, Batch.KeywordColor, Batch.KeywordStyle);
        else
            Pane->AppendLines(Lines, Batch.KeywordColor, Batch.KeywordStyle);
    };
    if (Refusing == MainEditor) {
        Put(SubEditor, Sub.first(SubCount));
        Put(MainEditor, Main.first(MainCount + 1));
    } else {
        Put(MainEditor, Main.first(MainCount));
        Put(SubEditor, Sub.first(SubCount + (Refusing ? 1 : 0)));
    }
}

void TMainForm::RichEditLinesDropped(QObject* /*Sender*/) {
    // Said once while a session runs: following goes on, and the status stays in view
    // instead of flashing with every block of lines dropped.
    if (FDropNoted || !FTailThread)
        return;
    FDropNoted = true;
    StatusBar->SetPanelText(2, STailingDropped);
}

void TMainForm::ShowWarning(const QString& Text) {
    platform::MessageDlg(Text, platform::TMsgDlgType::Warning, {platform::TMsgDlgBtn::OK},
                         platform::TMsgDlgBtn::OK, QString(), this);
}

void TMainForm::TailEnded(const QString& Failure) {
    // A worker whose loop ended by itself is released, so the window shows the Stopped state
    // and tailing can be resumed; the end of a stream is told in panel 2, a failure by the
    // general error handler.
    StopTail();
    if (Failure.isEmpty() && FStream && FStream->Ended())
        StatusBar->SetPanelText(2, StreamEnded);
    if (!Failure.isEmpty())
        ShowException(Failure);
}
