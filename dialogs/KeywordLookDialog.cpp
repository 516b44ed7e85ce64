// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/KeywordLookDialog.h"

#include "gui/Colors.h"
#include "gui/DialogHooks.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

// Builds the controls, lays them out in one grid and wires them; every check box, once toggled,
// runs ShowState, so the enabled states and the sample always follow the boxes.
TKeywordLookDialog::TKeywordLookDialog(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("dlgKeywordLook"));
    setWindowTitle(QStringLiteral("キーワードの見た目"));
    chkOwnLook = new QCheckBox(QStringLiteral("このキーワード独自の見た目にする(&O)"), this);
    lbColor = new QLabel(QStringLiteral("文字色"), this);
    pnlColor = new TColorPanel(this);
    chkBackground = new QCheckBox(QStringLiteral("背景色(&G)"), this);
    pnlBackground = new TColorPanel(this);
    chkBold = new QCheckBox(QStringLiteral("太字(&B)"), this);
    chkItalic = new QCheckBox(QStringLiteral("斜体(&I)"), this);
    chkUnderline = new QCheckBox(QStringLiteral("下線(&U)"), this);
    // The spaces pad the sample text; autoFillBackground is needed so that the Window colour
    // ShowState puts in the label's palette is actually painted behind it.
    lbSample = new QLabel(QStringLiteral(" ERROR エラー "), this);
    lbSample->setAutoFillBackground(true);
    btnOk = new QPushButton(QStringLiteral("OK"), this);
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);
    // Unlike the tail options dialog, where no button is a default, Enter here presses OK.
    btnOk->setDefault(true);
    for (TColorPanel* Panel : {pnlColor, pnlBackground})
        Panel->setFixedSize(41, 17);
    pnlColor->setAccessibleName(QStringLiteral("文字色"));
    pnlBackground->setAccessibleName(QStringLiteral("背景色"));

    auto* Grid = new QGridLayout(this);
    // Row 0 holds the own-look box across all three columns; rows 1 and 2 pair a caption with its
    // colour panel; row 3 holds the style boxes, row 4 the sample, and row 5 the buttons, pushed
    // right by the stretch.
    Grid->addWidget(chkOwnLook, 0, 0, 1, 3);
    Grid->addWidget(lbColor, 1, 0);
    Grid->addWidget(pnlColor, 1, 1);
    Grid->addWidget(chkBackground, 2, 0);
    Grid->addWidget(pnlBackground, 2, 1);
    auto* Styles = new QHBoxLayout;
    Styles->addWidget(chkBold);
    Styles->addWidget(chkItalic);
    Styles->addWidget(chkUnderline);
    Grid->addLayout(Styles, 3, 0, 1, 3);
    Grid->addWidget(lbSample, 4, 0, 1, 3);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch();
    Buttons->addWidget(btnOk);
    Buttons->addWidget(btnCancel);
    Grid->addLayout(Buttons, 5, 0, 1, 3);

    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(pnlColor, &TColorPanel::Click, this, &TKeywordLookDialog::pnlColorClick);
    connect(pnlBackground, &TColorPanel::Click, this, &TKeywordLookDialog::pnlBackgroundClick);
    for (QCheckBox* Box : {chkOwnLook, chkBackground, chkBold, chkItalic, chkUnderline})
        connect(Box, &QCheckBox::toggled, this, &TKeywordLookDialog::ShowState);
}

// Fills the controls without storing anything; StoreLook later reads the look back from these same
// controls.
void TKeywordLookDialog::LoadLook(const TKeywordLook& Look, const TKeywordLook& Common) {
    // An entry without a look of its own starts from the common one.
    const TKeywordLook& Shown = Look.Own ? Look : Common;
    chkOwnLook->setChecked(Look.Own);
    pnlColor->SetColor(Shown.Color);
    // The background box is ticked only for an own look with a real background. Otherwise the
    // panel still gets white, so ticking the box later has a colour to show. A common look's
    // background is never taken over: with Look.Own false, the box is unticked and the panel is
    // white, whatever Common holds.
    chkBackground->setChecked(Look.Own && Look.Background != clNone);
    pnlBackground->SetColor(Look.Own && Look.Background != clNone ? Look.Background : clWhite);
    chkBold->setChecked(Shown.Style & fsBold);
    chkItalic->setChecked(Shown.Style & fsItalic);
    chkUnderline->setChecked(Shown.Style & fsUnderline);
    // Called directly because setChecked emits toggled only on a change, and SetColor emits
    // nothing; without this call, a dialog reused with the same box states would keep the previous
    // sample colours.
    ShowState();
}

// With the own-look box unticked, a default-constructed look is returned and every colour and
// style shown is dropped.
TKeywordLook TKeywordLookDialog::StoreLook() const {
    TKeywordLook Look;
    if (!chkOwnLook->isChecked())
        return Look;
    Look.Own = true;
    Look.Color = pnlColor->Color();
    // clNone stands for no background.
    Look.Background = chkBackground->isChecked() ? pnlBackground->Color() : clNone;
    Look.Style = StylesOf(chkBold->isChecked(), chkItalic->isChecked(), chkUnderline->isChecked());
    return Look;
}

int TKeywordLookDialog::ShowModal() {
    // With a hook, exec is never called. The result is set to Rejected first, so result() does not
    // keep an earlier answer unless the hook sets a new one; the hook's return value is passed
    // through.
    if (const auto Hook = dialoghooks::KeywordLookDialog.Answer()) {
        setResult(QDialog::Rejected);
        return Hook(*this);
    }
    return exec();
}

void TKeywordLookDialog::ShowState() {
    const bool Own = chkOwnLook->isChecked();
    // The list's type is spelled out because the braced list mixes QLabel*, TColorPanel* and
    // QCheckBox*, from which no single element type can be deduced.
    for (QWidget* Control : std::initializer_list<QWidget*>{lbColor, pnlColor, chkBackground,
                                                            chkBold, chkItalic, chkUnderline})
        Control->setEnabled(Own);
    // The background panel is usable only when both the own-look box and the background box are
    // ticked.
    pnlBackground->setEnabled(Own && chkBackground->isChecked());
    QFont Font = lbSample->font();
    Font.setBold(chkBold->isChecked());
    Font.setItalic(chkItalic->isChecked());
    Font.setUnderline(chkUnderline->isChecked());
    lbSample->setFont(Font);
    QPalette Palette = lbSample->palette();
    Palette.setColor(QPalette::WindowText, ColorToQColor(pnlColor->Color()));
    // Without a background the sample takes the dialog's Base colour, the colour behind text
    // fields, and not the panel's colour, which stays kept for a later tick.
    Palette.setColor(QPalette::Window, chkBackground->isChecked()
                                           ? ColorToQColor(pnlBackground->Color())
                                           : palette().color(QPalette::Base));
    lbSample->setPalette(Palette);
}

bool TKeywordLookDialog::ChooseColor(TColorPanel* Panel) {
    QColor Chosen = ColorToQColor(Panel->Color());
    bool Confirmed;
    // With a hook the colour dialog is not shown; the hook's answer and Chosen, checked next,
    // decide the outcome.
    if (const auto Hook = dialoghooks::ColorDialog.Answer()) {
        Confirmed = Hook(Chosen);
    } else {
        QColorDialog Dialog(Chosen, this);
        Confirmed = Dialog.exec() == QDialog::Accepted;
        Chosen = Dialog.selectedColor();
    }
    // A cancelled dialog or an invalid colour leaves the panel unchanged and returns false.
    if (!Confirmed || !Chosen.isValid())
        return false;
    Panel->SetColor(QColorToColor(Chosen));
    // SetColor does not signal, so the sample is redrawn here.
    ShowState();
    return true;
}

void TKeywordLookDialog::pnlColorClick() {
    ChooseColor(pnlColor);
}

void TKeywordLookDialog::pnlBackgroundClick() {
    // Only a confirmed background colour ticks the box; that toggle runs ShowState again and
    // enables the panel. A cancel leaves the box as it was.
    if (ChooseColor(pnlBackground))
        chkBackground->setChecked(true);
}
