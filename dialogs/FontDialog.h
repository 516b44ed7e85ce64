// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The font dialog of the font command, in the program's language: face, style, size, colour,
// underline and strike-out, with a sample. It offers the four styles for every face: the pane
// draws bold and italic itself for a face that has no such variant, so a style is never lost
// because the face lacks it. Holds the font and colour it was filled with and, after OK, the
// ones chosen; what it does not offer (pitch, say) stays as it was filled.

#include "platform/SysUtils.h"

#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFontDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFontDialog(QWidget* Parent = nullptr);

    // The font and colour the controls show; clWindowText is the automatic colour.
    QFont Font() const;
    void SetFont(const QFont& Font);
    TColor Color() const;
    void SetColor(TColor Color);

    // Shows the dialog modally; true when the user confirmed with OK. Tests answer it through
    // dialoghooks::FontDialog.
    bool Execute();

    // The style captions, in the order of the style list: regular, italic, bold, bold italic.
    static QStringList StyleNames();

    QLabel* lbFace;
    QLineEdit* edtFace;
    QListWidget* lstFace;
    QLabel* lbStyle;
    QLineEdit* edtStyle;
    QListWidget* lstStyle;
    QLabel* lbSize;
    QLineEdit* edtSize;
    QListWidget* lstSize;
    QGroupBox* grpEffects;
    QCheckBox* chkStrikeOut;
    QCheckBox* chkUnderline;
    QLabel* lbColor;
    QComboBox* cmbColor;
    QGroupBox* grpSample;
    QLabel* lbSample;
    QPushButton* btnOK;
    QPushButton* btnCancel;

private:
    void edtFaceChange();
    void edtSizeChange();
    void lstFaceClick();
    void lstStyleClick();
    void lstSizeClick();
    // The entry of the colour list for Color, added as "カスタム" when it is none of the list's.
    int ColorEntry(TColor Color);
    // The face named in the face field, matched against the list without case; empty when
    // the list has no such face.
    QString ChosenFace() const;
    // Enables OK while face and size are valid, and draws the sample in the chosen font.
    void UpdateSample();

    // What the dialog was filled with; the attributes it does not offer are kept from it.
    QFont FFont;
    bool FFilling = false;
};
