// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The look of one keyword: its own text colour, an optional background colour, bold, italic
// and underline, or the common keyword look of the options dialog.

#include "dialogs/TailOptionDialog.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

class TKeywordLookDialog : public QDialog {
    Q_OBJECT
public:
    explicit TKeywordLookDialog(QWidget* Parent = nullptr);

    // Shows Look; Common is what an entry without a look of its own is shown in.
    void LoadLook(const TKeywordLook& Look, const TKeywordLook& Common);
    TKeywordLook StoreLook() const;
    // Shows the dialog modally and returns its result; tests answer it through
    // dialoghooks::KeywordLookDialog and its colour dialog through dialoghooks::ColorDialog.
    int ShowModal();

    void pnlColorClick();
    void pnlBackgroundClick();

    QCheckBox* chkOwnLook;
    QLabel* lbColor;
    TColorPanel* pnlColor;
    QCheckBox* chkBackground;
    TColorPanel* pnlBackground;
    QCheckBox* chkBold;
    QCheckBox* chkItalic;
    QCheckBox* chkUnderline;
    QLabel* lbSample;
    QPushButton* btnOk;
    QPushButton* btnCancel;

private:
    // The look controls follow the own-look box; the sample shows the look.
    void ShowState();
    // Asks for a colour starting at Panel's; true when one was chosen.
    bool ChooseColor(TColorPanel* Panel);
};
