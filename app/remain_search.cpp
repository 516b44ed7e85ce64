// Search commands: open the find dialog on the active pane, repeat forward and backward.

#include "app/remain.h"

void TMainForm::SearchFindExecute(QObject* /*Sender*/) {}

void TMainForm::SearchFindNextExecute(QObject* /*Sender*/) {}

void TMainForm::SearchFindPrevExecute(QObject* /*Sender*/) {}
