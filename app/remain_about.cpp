// The about command.

#include "app/remain.h"

void TMainForm::HelpAbout(QObject* /*Sender*/) {}
