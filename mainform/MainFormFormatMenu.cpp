// SPDX-License-Identifier: GPL-3.0-or-later
// The formatting commands (bold, italic, underline, the three alignments, bullets) as actions
// shared by the tool bar and the 書式 menu, with keys of their own, and the keys that move the
// focus between the tool bar and the panes.

#include "mainform/MainForm.h"

#include <QActionGroup>
#include <QMenu>

void TMainForm::CreateFormatActions() {
    const QString Format = QStringLiteral("Format");
    const auto Key = [](Qt::KeyboardModifiers Modifiers, Qt::Key K) {
        return QKeySequence(QKeyCombination(Modifiers, K));
    };
    const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;
    const Qt::KeyboardModifiers CtrlShift = Qt::ControlModifier | Qt::ShiftModifier;

    // A toggle's handler flips its own check mark (TAction leaves it to the handler), then
    // applies it as the tool button's click does.
    const auto Toggle = [this, &Format](TAction*& Cmd, const QString& Name, const QString& Caption,
                                        const QKeySequence& K, int Image, const QString& Hint,
                                        void (TMainForm::*Click)(QObject*)) {
        Cmd = NewAction(ActionList4, Name, Format, Caption, K, Image, Hint,
                        [this, &Cmd, Click](QObject* Sender) {
                            Cmd->setChecked(!Cmd->isChecked());
                            (this->*Click)(Sender);
                        });
        Cmd->setCheckable(true);
    };
    Toggle(FormatBoldCmd, QStringLiteral("FormatBoldCmd"), QStringLiteral("太字(&B)"),
           Key(Ctrl, Qt::Key_B), 8, QStringLiteral("太字"), &TMainForm::BoldButtonClick);
    Toggle(FormatItalicCmd, QStringLiteral("FormatItalicCmd"), QStringLiteral("斜体(&I)"),
           Key(Ctrl, Qt::Key_I), 9, QStringLiteral("斜体"), &TMainForm::ItalicButtonClick);
    Toggle(FormatUnderlineCmd, QStringLiteral("FormatUnderlineCmd"), QStringLiteral("下線(&U)"),
           Key(Ctrl, Qt::Key_U), 10, QStringLiteral("下線"), &TMainForm::UnderlineButtonClick);

    // The alignments form one exclusive group: one of the three is down once any has been
    // pressed, and pressing the one that is down leaves it down. Ctrl+R belongs to 置換, so
    // all three take Ctrl+Shift with their letter. An action's data is its alignment.
    AlignGroup = new QActionGroup(this);
    AlignGroup->setObjectName(QStringLiteral("AlignGroup"));
    const auto Align = [this, &Format](TAction*& Cmd, const QString& Name, const QString& Caption,
                                       const QKeySequence& K, int Image, const QString& Hint,
                                       TAlignment Alignment) {
        Cmd = NewAction(ActionList4, Name, Format, Caption, K, Image, Hint, [this, &Cmd](QObject*) {
            Cmd->setChecked(true);
            AlignButtonClick(Cmd);
        });
        Cmd->setCheckable(true);
        Cmd->setData(int(Alignment));
        AlignGroup->addAction(Cmd);
    };
    Align(FormatLeftCmd, QStringLiteral("FormatLeftCmd"), QStringLiteral("左寄せ(&L)"),
          Key(CtrlShift, Qt::Key_L), 11, QStringLiteral("左寄せ"), TAlignment::LeftJustify);
    Align(FormatCenterCmd, QStringLiteral("FormatCenterCmd"), QStringLiteral("センタリング(&E)"),
          Key(CtrlShift, Qt::Key_E), 12, QStringLiteral("センタリング"), TAlignment::Center);
    Align(FormatRightCmd, QStringLiteral("FormatRightCmd"), QStringLiteral("右寄せ(&R)"),
          Key(CtrlShift, Qt::Key_R), 13, QStringLiteral("右寄せ"), TAlignment::RightJustify);

    Toggle(FormatBulletsCmd, QStringLiteral("FormatBulletsCmd"), QStringLiteral("箇条書き(&N)"),
           Key(CtrlShift, Qt::Key_B), 14, QStringLiteral("箇条書き|箇条書きモードに入ります。"),
           &TMainForm::BulletsButtonClick);

    // F6 and Shift+F6 move the focus round the tool bar, the upper pane and the lower pane,
    // so the tool bar is reached without the mouse (Tab is text in a pane).
    const QString Window = QStringLiteral("Window");
    FocusNextCmd = NewAction(ActionList4, QStringLiteral("FocusNextCmd"), Window,
                             QStringLiteral("次の領域へ"), QKeySequence(Qt::Key_F6), -1,
                             QStringLiteral("次の領域へ|ツールバーと上下の欄の間を移ります。"),
                             [this](QObject*) { FocusNextRegion(true); });
    FocusPrevCmd = NewAction(ActionList4, QStringLiteral("FocusPrevCmd"), Window,
                             QStringLiteral("前の領域へ"), Key(Qt::ShiftModifier, Qt::Key_F6), -1,
                             QStringLiteral("前の領域へ|ツールバーと上下の欄の間を移ります。"),
                             [this](QObject*) { FocusNextRegion(false); });
}

void TMainForm::CreateFormatMenu() {
    FormatMenu = AddMenu(QStringLiteral("FormatMenu"), QStringLiteral("書式(&O)"));
    FormatBoldItem = NewItem(FormatMenu, QStringLiteral("FormatBoldItem"), FormatBoldCmd);
    FormatItalicItem = NewItem(FormatMenu, QStringLiteral("FormatItalicItem"), FormatItalicCmd);
    FormatUnderlineItem =
        NewItem(FormatMenu, QStringLiteral("FormatUnderlineItem"), FormatUnderlineCmd);
    NewSeparator(FormatMenu, QStringLiteral("N30"));
    FormatLeftItem = NewItem(FormatMenu, QStringLiteral("FormatLeftItem"), FormatLeftCmd);
    FormatCenterItem = NewItem(FormatMenu, QStringLiteral("FormatCenterItem"), FormatCenterCmd);
    FormatRightItem = NewItem(FormatMenu, QStringLiteral("FormatRightItem"), FormatRightCmd);
    NewSeparator(FormatMenu, QStringLiteral("N31"));
    FormatBulletsItem = NewItem(FormatMenu, QStringLiteral("FormatBulletsItem"), FormatBulletsCmd);
}
