// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/MessageBox.h"

#include "gui/DialogHooks.h"

#include "platform/Synchronize.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace platform {

namespace {

// Each added button carries its TMsgDlgBtn value under this property name, and MessageBoxAnswer
// reads it back from the clicked button.
const char* const ButtonProperty = "vantrelButton";

// A value outside the enumeration falls through to a box without an icon.
QMessageBox::Icon IconFor(TMsgDlgType Type) {
    switch (Type) {
    case TMsgDlgType::Warning:
        return QMessageBox::Warning;
    case TMsgDlgType::Error:
        return QMessageBox::Critical;
    case TMsgDlgType::Information:
        return QMessageBox::Information;
    case TMsgDlgType::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// The role decides where the style places each button and what it does. The paired kinds share a
// role, for example Yes and YesToAll.
QMessageBox::ButtonRole RoleFor(TMsgDlgBtn Button) {
    switch (Button) {
    case TMsgDlgBtn::Yes:
    case TMsgDlgBtn::YesToAll:
        return QMessageBox::YesRole;
    case TMsgDlgBtn::No:
    case TMsgDlgBtn::NoToAll:
        return QMessageBox::NoRole;
    case TMsgDlgBtn::OK:
    case TMsgDlgBtn::All:
        return QMessageBox::AcceptRole;
    case TMsgDlgBtn::Cancel:
    case TMsgDlgBtn::Abort:
        return QMessageBox::RejectRole;
    case TMsgDlgBtn::Help:
        return QMessageBox::HelpRole;
    case TMsgDlgBtn::Retry:
    case TMsgDlgBtn::Ignore:
        return QMessageBox::ActionRole;
    }
    return QMessageBox::ActionRole;
}

} // namespace

QString ButtonCaption(TMsgDlgBtn Button) {
    switch (Button) {
    case TMsgDlgBtn::Yes:
        return QStringLiteral("はい(&Y)");
    case TMsgDlgBtn::No:
        return QStringLiteral("いいえ(&N)");
    case TMsgDlgBtn::OK:
        return QStringLiteral("OK");
    case TMsgDlgBtn::Cancel:
        return QStringLiteral("キャンセル");
    case TMsgDlgBtn::Abort:
        return QStringLiteral("中止(&A)");
    case TMsgDlgBtn::Retry:
        return QStringLiteral("再試行(&R)");
    case TMsgDlgBtn::Ignore:
        return QStringLiteral("無視(&I)");
    case TMsgDlgBtn::All:
        return QStringLiteral("すべて(&A)");
    case TMsgDlgBtn::NoToAll:
        return QStringLiteral("すべていいえ(&O)");
    case TMsgDlgBtn::YesToAll:
        return QStringLiteral("すべてはい(&A)");
    case TMsgDlgBtn::Help:
        return QStringLiteral("ヘルプ(&H)");
    }
    return QString();
}

// This is the window title used when the caller gives none.
QString KindTitle(TMsgDlgType Type) {
    switch (Type) {
    case TMsgDlgType::Warning:
        return QStringLiteral("警告");
    case TMsgDlgType::Error:
        return QStringLiteral("エラー");
    case TMsgDlgType::Information:
        return QStringLiteral("情報");
    case TMsgDlgType::Confirmation:
        return QStringLiteral("確認");
    }
    return QString();
}

std::unique_ptr<QMessageBox> CreateMessageBox(const TMessageBoxRequest& Request, QWidget* Parent) {
    auto Box = std::make_unique<QMessageBox>(Parent);
    Box->setIcon(IconFor(Request.Type));
    Box->setWindowTitle(Request.Title);
    Box->setText(Request.Text);
    // Plain text keeps text that looks like markup, such as a file name holding "<", shown exactly
    // as given.
    Box->setTextFormat(Qt::PlainText);
    QAbstractButton* Escape = nullptr;
    for (const TMsgDlgBtn Kind : Request.Buttons) {
        QPushButton* Button = Box->addButton(ButtonCaption(Kind), RoleFor(Kind));
        Button->setProperty(ButtonProperty, static_cast<int>(Kind));
        // When Focus is not among the buttons, no default button is set.
        if (Kind == Request.Focus)
            Box->setDefaultButton(Button);
        if (Kind == TMsgDlgBtn::Cancel)
            Escape = Button;
    }
    // Escape goes to Cancel when the box has one. Otherwise it goes to the only button, such as
    // the lone OK of an error box. A box with several buttons but no Cancel gets no escape button.
    if (Escape == nullptr && Request.Buttons.size() == 1)
        Escape = Box->buttons().value(0);
    if (Escape != nullptr)
        Box->setEscapeButton(Escape);
    return Box;
}

TMsgDlgBtn MessageBoxAnswer(const QMessageBox& Box) {
    const QAbstractButton* Clicked = Box.clickedButton();
    // When no button is recorded as clicked, or the clicked button lacks the property, the answer
    // is Cancel.
    if (Clicked == nullptr || !Clicked->property(ButtonProperty).isValid())
        return TMsgDlgBtn::Cancel;
    return static_cast<TMsgDlgBtn>(Clicked->property(ButtonProperty).toInt());
}

TMsgDlgBtn MessageDlg(const QString& Text, TMsgDlgType Type, const TMsgDlgButtons& Buttons,
                      TMsgDlgBtn Focus, const QString& Title, QWidget* Parent) {
    // Defaults are filled in before anything else. For example, an Error box with no title and no
    // buttons gets the title エラー and a single OK button.
    const TMessageBoxRequest Request{Title.isEmpty() ? KindTitle(Type) : Title, Text, Type,
                                     Buttons.isEmpty() ? TMsgDlgButtons{TMsgDlgBtn::OK} : Buttons,
                                     Focus};
    // A test hook sees the request with its defaults already applied. It answers before the thread
    // check, so it answers from any thread.
    if (const auto Hook = dialoghooks::MessageDlg.Answer())
        return Hook(Request);

    // A box is a widget: from a worker thread it is shown on the UI thread instead.
    const QCoreApplication* App = QCoreApplication::instance();
    // Without an application instance, the box is built on the calling thread.
    if (App != nullptr && QThread::currentThread() != App->thread()) {
        TMsgDlgBtn Answer = TMsgDlgBtn::Cancel;
        // The nested call receives the original arguments and applies the defaults again on the UI
        // thread. Parent is dropped and the box opens without an owner.
        Synchronize([&] { Answer = MessageDlg(Text, Type, Buttons, Focus, Title, nullptr); });
        return Answer;
    }
    auto Box = CreateMessageBox(Request, Parent);
    // exec runs a modal loop until the box is closed. The box is destroyed when Box goes out of
    // scope, after its answer has been read.
    Box->exec();
    return MessageBoxAnswer(*Box);
}

} // namespace platform
