// Tail sessions: opening, dropping, starting, stopping and resuming the worker that follows
// the current file, and the worker's hand-offs into the two panes.

#include "app/StatusBar.h"
#include "app/remain.h"

void TMainForm::FileOpen(QObject* /*Sender*/) {
    if (OpenDialog.Execute(this))
        OpenFile(OpenDialog.FileName);
}

void TMainForm::DropFiles(const QStringList& Names) {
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
    if (!StopTail())
        return;
    SetFileName(Name);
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
}

bool TMainForm::StopTail() {
    return true;
}

void TMainForm::ResumeTail() {}

void TMainForm::AddMainLine(const QByteArray& /*Line*/) {}

void TMainForm::AddSubLine(const QByteArray& /*Line*/, int /*KeywordStart*/, int /*KeywordLen*/,
                           TColor /*Color*/, TFontStyles /*Style*/) {}

void TMainForm::ShowWarning(const QString& /*Text*/) {}

void TMainForm::TailEnded(const QString& /*Failure*/) {}

void TMainForm::HighlightLastLine(TRichEdit* /*Pane*/, const QByteArray& /*Line*/,
                                  int /*KeywordStart*/, int /*KeywordLen*/, TColor /*Color*/,
                                  TFontStyles /*Style*/) {}
