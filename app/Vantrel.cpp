// Program entry of Vantrel: the application, the main window, then the hidden dialogs, and
// the event loop until the main window closes.

#include "app/Application.h"
#include "app/remain.h"
#include "search/FindDlg.h"
#include "settings/reoption.h"

int main(int argc, char* argv[]) {
    TApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/images/vantrel.png")));
    int Result = 0;
    RunGuarded([&] {
        TMainForm Form;
        // Hidden dialogs that live as long as the main window: the options dialog, then the
        // find dialog. No about box is kept: the about command makes a new one for each
        // opening, so its memory figures are fresh.
        CreateTailOptionForm(&Form);
        TdlgFind FindDialog(&Form);
        dlgFind = &FindDialog;
        Form.show();
        Result = QApplication::exec();
        dlgFind = nullptr;
    });
    return Result;
}
