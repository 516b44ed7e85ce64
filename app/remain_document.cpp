// Document commands on the upper pane: new, save, save as, print, clear, exit, and the save
// question.

#include "app/remain.h"

void TMainForm::FileNew(QObject* /*Sender*/) {}

bool TMainForm::QuerySaveChanges() {
    return true;
}

void TMainForm::FileSave(QObject* /*Sender*/) {}

void TMainForm::FileSaveAs(QObject* /*Sender*/) {}

void TMainForm::SaveDocument(const QString& /*Name*/) {}

void TMainForm::FilePrint(QObject* /*Sender*/) {}

void TMainForm::FileExit(QObject* /*Sender*/) {
    close();
}

void TMainForm::FormCloseQuery(QObject* /*Sender*/, bool& /*CanClose*/) {
    StopTail();
    SaveSettings();
}

void TMainForm::EditClearCmdExecute(QObject* /*Sender*/) {
    MainEditor->Clear();
    SubEditor->Clear();
}

platform::TMsgDlgBtn TMainForm::MessageDlgFocused(const QString& /*Text*/,
                                                  platform::TMsgDlgType /*Type*/,
                                                  const platform::TMsgDlgButtons& /*Buttons*/,
                                                  platform::TMsgDlgBtn Focus) {
    return Focus;
}
