// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/CommandDialog.h"

#include "gui/DialogHooks.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TdlgCommand::TdlgCommand(QWidget* Parent) : QDialog(Parent) {
    setObjectName(QStringLiteral("dlgCommand"));
    setWindowTitle(QStringLiteral("コマンドの出力を追尾"));
    auto* Layout = new QVBoxLayout(this);
    auto* Label = new QLabel(
        QStringLiteral("コマンド(&C): 標準出力と標準エラー出力を追尾します (/bin/sh -c で実行)"),
        this);
    cmbCommand = new QComboBox(this);
    cmbCommand->setObjectName(QStringLiteral("cmbCommand"));
    cmbCommand->setEditable(true);
    // NoInsert keeps Enter from adding the typed command to the list, so the list holds only what
    // SetRecent gives it.
    cmbCommand->setInsertPolicy(QComboBox::NoInsert);
    cmbCommand->setMinimumWidth(420);
    cmbCommand->setAccessibleName(QStringLiteral("コマンド"));
    Label->setBuddy(cmbCommand);
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    Buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    Layout->addWidget(Label);
    Layout->addWidget(cmbCommand);
    Layout->addWidget(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // An empty command line cannot be followed.
    const auto Enable = [this] {
        Buttons->button(QDialogButtonBox::Ok)->setEnabled(!Command().isEmpty());
    };
    connect(cmbCommand, &QComboBox::editTextChanged, this, Enable);
    // Run once here because the box starts empty, so OK is disabled until a command is typed or
    // put in.
    Enable();
}

void TdlgCommand::SetRecent(const QStringList& Recent) {
    cmbCommand->clear();
    cmbCommand->addItems(Recent);
    // Recent.value(0) gives an empty string when Recent is empty, so the box is left empty rather
    // than keeping an older command.
    SetCommand(Recent.value(0));
}

QString TdlgCommand::Command() const {
    return cmbCommand->currentText().trimmed();
}

void TdlgCommand::SetCommand(const QString& Command) {
    cmbCommand->setEditText(Command);
    // With the whole text selected, the first key typed replaces the command instead of adding to
    // it.
    cmbCommand->lineEdit()->selectAll();
}

int TdlgCommand::ShowModal() {
    // When a hook is set it answers in place of the user, and the dialog is never shown.
    if (const auto Hook = dialoghooks::CommandDialog.Answer())
        return Hook(*this);
    cmbCommand->setFocus();
    return exec();
}
