// SPDX-License-Identifier: GPL-3.0-or-later
// The formatting tool bar and caret panel: refreshing them from MainEditor's selection, and
// the style, size, face, alignment and bullets commands on MainEditor.

#include "mainform/MainForm.h"

#include "widgets/Ruler.h"
#include "widgets/StatusBar.h"

#include <QActionGroup>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>
#include <algorithm>

namespace {

// Sets a flag for the lifetime of the object, and clears it also when a step throws.
class TFlagGuard {
public:
    explicit TFlagGuard(bool& Flag) : FFlag(Flag) { FFlag = true; }
    ~TFlagGuard() { FFlag = false; }
    TFlagGuard(const TFlagGuard&) = delete;
    TFlagGuard& operator=(const TFlagGuard&) = delete;

private:
    bool& FFlag;
};

// Ruler position of an indent: 4/3 pixel per point, truncated toward zero.
int PointsToRuler(int Points) {
    return Points * 4 / 3;
}

} // namespace

void TMainForm::SelectionChange(QObject*) {
    TFlagGuard Refreshing(FRefreshing);
    TParaAttributes Paragraph = MainEditor->Paragraph();
    const int First = Paragraph.FirstIndent();
    FirstInd->move(PointsToRuler(First) + 2, FirstInd->y());
    LeftInd->move(PointsToRuler(Paragraph.LeftIndent() + First) + 2, LeftInd->y());
    RightInd->move((Ruler->width() - 6) - PointsToRuler(Paragraph.RightIndent() + 6),
                   RightInd->y());

    // The buttons show the selection's own attributes (at the caret when nothing is
    // selected), whichever attributes the commands would change.
    const TTextAttributes Selection = MainEditor->SelAttributes();
    const TFontStyles Style = Selection.Style();
    // The commands carry the check marks; their tool buttons and menu items show them.
    FormatBoldCmd->setChecked((Style & fsBold) != 0);
    FormatItalicCmd->setChecked((Style & fsItalic) != 0);
    FormatUnderlineCmd->setChecked((Style & fsUnderline) != 0);
    FormatBulletsCmd->setChecked(Paragraph.Numbering() == TNumberingStyle::Bullet);
    FontSize->setText(QString::number(Selection.Size()));
    const QString Face = Selection.Name();
    const int Entry = FontName->findText(Face, Qt::MatchFixedString);
    FontName->setCurrentIndex(Entry);
    FontName->setEditText(Face);

    // Justified text has no button; the group then stays as it is.
    for (QAction* Action : AlignGroup->actions())
        if (Action->data().toInt() == int(Paragraph.Alignment()))
            Action->setChecked(true);
    ShowCaretPosition();
}

TTextAttributes TMainForm::FormattingTarget() {
    if (MainEditor->SelLength() > 0)
        return MainEditor->SelAttributes();
    return MainEditor->DefAttributes();
}

namespace {

// Writes the four style flags of Target at once, with Flag set or cleared.
void ToggleStyle(TTextAttributes Target, TFontStyles Flag, bool On) {
    TFontStyles Style = Target.Style();
    Style = On ? (Style | Flag) : (Style & ~Flag);
    Target.SetStyle(Style);
}

} // namespace

void TMainForm::BoldButtonClick(QObject*) {
    if (FRefreshing)
        return;
    ToggleStyle(FormattingTarget(), fsBold, FormatBoldCmd->isChecked());
}

void TMainForm::ItalicButtonClick(QObject*) {
    if (FRefreshing)
        return;
    ToggleStyle(FormattingTarget(), fsItalic, FormatItalicCmd->isChecked());
}

void TMainForm::UnderlineButtonClick(QObject*) {
    if (FRefreshing)
        return;
    ToggleStyle(FormattingTarget(), fsUnderline, FormatUnderlineCmd->isChecked());
}

void TMainForm::FontSizeChange(QObject*) {
    if (FRefreshing)
        return;
    const QString Text = FontSize->text();
    bool Ok = false;
    const int Points = Text.toInt(&Ok);
    if (!Ok)
        throw Exception(QStringLiteral("'%1' は整数ではありません").arg(Text));
    TTextAttributes Target = FormattingTarget();
    Target.SetSize(Points);
    if (Target.Target() == TTextAttributes::TTarget::Default)
        ShareDefaultLook();
}

void TMainForm::FontNameChange(QObject*) {
    if (FRefreshing)
        return;
    // The selected list entry, not text typed into the box.
    const int Index = FontName->currentIndex();
    TTextAttributes Target = FormattingTarget();
    Target.SetName(Index >= 0 ? FontName->itemText(Index) : QString());
    if (Target.Target() == TTextAttributes::TTarget::Default)
        ShareDefaultLook();
}

void TMainForm::AlignButtonClick(QObject* Sender) {
    // Sender is the alignment command of the pressed button or menu item, its data the
    // alignment.
    const auto* Action = qobject_cast<const QAction*>(Sender);
    if (FRefreshing || !Action)
        return;
    MainEditor->Paragraph().SetAlignment(static_cast<TAlignment>(Action->data().toInt()));
}

void TMainForm::BulletsButtonClick(QObject*) {
    if (FRefreshing)
        return;
    TParaAttributes Paragraph = MainEditor->Paragraph();
    if (FormatBulletsCmd->isChecked()) {
        // Room for the bullet before the text.
        if (Paragraph.LeftIndent() < 10)
            Paragraph.SetLeftIndent(10);
        Paragraph.SetNumbering(TNumberingStyle::Bullet);
    } else {
        Paragraph.SetLeftIndent(0);
        Paragraph.SetNumbering(TNumberingStyle::None);
    }
}

void TMainForm::ShowCaretPosition() {
    const int Pos = MainEditor->SelStart();
    const int Line = MainEditor->LineFromChar(Pos);
    const int Column = Pos - MainEditor->LineIndex(Line);
    StatusBar->SetPanelText(0, QString::asprintf("行: %3d   桁: %3d", Line + 1, Column + 1));
}

void TMainForm::LoadFontNames() {
    // Filling the list is no choice of a face: the box stays silent meanwhile.
    const QSignalBlocker Silent(FontName);
    QStringList Names = QFontDatabase::families();
    std::stable_sort(Names.begin(), Names.end(), [](const QString& A, const QString& B) {
        return A.compare(B, Qt::CaseInsensitive) < 0;
    });
    FontName->addItems(Names);
}

void TMainForm::ApplyTextMargins() {
    const QRect Client = MainEditor->ClientRect();
    MainEditor->SetRect(QRect(6, 0, Client.width() - 12, Client.height()));
}

void TMainForm::FormResize(QObject* Sender) {
    ApplyTextMargins();
    SelectionChange(Sender);
}

void TMainForm::FormPaint(QObject*) {
    ApplyTextMargins();
}
