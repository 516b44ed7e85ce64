// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The one function through which every message box of the program goes: the four kinds with
// their titles and icons, the program's button captions, the focused button. Tests answer a
// box without a modal loop through dialoghooks::MessageDlg (gui/DialogHooks.h).

#include <QList>
#include <QString>
#include <memory>

class QMessageBox;
class QWidget;

namespace platform {

enum class TMsgDlgType { Warning, Error, Information, Confirmation };
enum class TMsgDlgBtn { Yes, No, OK, Cancel, Abort, Retry, Ignore, All, NoToAll, YesToAll, Help };
using TMsgDlgButtons = QList<TMsgDlgBtn>;

struct TMessageBoxRequest {
    QString Title; // "警告", "エラー", "情報", "確認" or the application title for errors
    QString Text;
    TMsgDlgType Type;
    TMsgDlgButtons Buttons;
    TMsgDlgBtn Focus;
};

// Shows a modal message box and returns the button that closed it. Esc and the close box
// answer Cancel where there is one, otherwise the only button. Called from another thread, the
// box is shown on the UI thread through a hand-off. Title: empty means the kind's own title.
TMsgDlgBtn MessageDlg(const QString& Text, TMsgDlgType Type, const TMsgDlgButtons& Buttons,
                      TMsgDlgBtn Focus, const QString& Title = QString(),
                      QWidget* Parent = nullptr);

// Caption of a button as the program shows it ("はい(&Y)", "いいえ(&N)", "キャンセル", "OK", ...).
QString ButtonCaption(TMsgDlgBtn Button);
// Title of a kind: "警告", "エラー", "情報", "確認".
QString KindTitle(TMsgDlgType Type);

// The box MessageDlg shows when no test answers it: kind's icon, buttons in the given order with
// the program's captions, Focus as the default button, the escape button as above.
std::unique_ptr<QMessageBox> CreateMessageBox(const TMessageBoxRequest& Request,
                                              QWidget* Parent = nullptr);
// The answer a box built by CreateMessageBox gives after it has closed (Cancel if none).
TMsgDlgBtn MessageBoxAnswer(const QMessageBox& Box);

} // namespace platform
