// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// ファイル → コマンドの出力を追尾…: asks for the command line whose output a window follows,
// offering the recent ones (newest first) in an editable list.

#include <QDialog>

class QComboBox;
class QDialogButtonBox;

class TdlgCommand : public QDialog {
    Q_OBJECT
public:
    explicit TdlgCommand(QWidget* Parent = nullptr);

    // Fills the list with Recent and puts the newest in the box, selected, ready to be run again
    // or typed over.
    void SetRecent(const QStringList& Recent);
    // The command line in the box, without leading and trailing blanks.
    QString Command() const;
    void SetCommand(const QString& Command);
    // Shows the dialog modally (tests answer it through dialoghooks::CommandDialog).
    int ShowModal();

private:
    QComboBox* cmbCommand = nullptr;
    QDialogButtonBox* Buttons = nullptr;
};
