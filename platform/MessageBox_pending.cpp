// Stand-in definitions so that the program links while the message box is being written.
// Delete this file in the same commit that adds platform/MessageBox.cpp.

#include "platform/MessageBox.h"

#include <QMessageBox>

namespace platform {

static TMessageBoxHook PendingHook;

TMsgDlgBtn MessageDlg(const QString& Text, TMsgDlgType Type, const TMsgDlgButtons& Buttons,
                      TMsgDlgBtn Focus, const QString& Title, QWidget* Parent) {
    if (PendingHook)
        return PendingHook(TMessageBoxRequest{Title, Text, Type, Buttons, Focus});
    QMessageBox::information(Parent, Title, Text);
    return Focus;
}

void SetMessageBoxHook(TMessageBoxHook Hook) {
    PendingHook = std::move(Hook);
}

} // namespace platform
