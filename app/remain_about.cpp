// The Help menu's about box: a new box for every opening, so its figures are fresh.

#include "app/remain.h"

#include "about/reabout.h"

void TMainForm::HelpAbout(QObject*) {
    TAboutBox Box(this);
    Box.ShowModal();
}
