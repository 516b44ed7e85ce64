// The main window's settings: load at creation, save on close, and the options command.

#include "app/remain.h"

void TMainForm::LoadSettings() {}

void TMainForm::SaveSettings() {}

void TMainForm::miTailOptionsClick(QObject* /*Sender*/) {}
