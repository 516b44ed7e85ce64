// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FontDialog.h"

#include "gui/Colors.h"
#include "gui/DialogHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Sizes the pane can lay out, in points.
constexpr int MinPoints = 1;
// Also the bounds of the size field's validator and of the sizes Font() accepts from that field.
constexpr int MaxPoints = 1638;

// Offered in the size list; a size typed or set that is not among them leaves the list with no
// current row.
const int Sizes[] = {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72};

// The sixteen colours of the list, as 0x00BBGGRR, with their names.
struct TNamedColor {
    TColor Value;
    const char16_t* Name;
};
// These fill the colour list from index 1 on, after "自動" at index 0, so a custom entry added later
// comes at index 17.
const TNamedColor Colors[] = {
    {0x000000, u"黒"},   {0x000080, u"栗色"}, {0x008000, u"緑"},   {0x008080, u"オリーブ"},
    {0x800000, u"紺"},   {0x800080, u"紫"},   {0x808000, u"青緑"}, {0x808080, u"灰色"},
    {0xC0C0C0, u"銀色"}, {0x0000FF, u"赤"},   {0x00FF00, u"黄緑"}, {0x00FFFF, u"黄"},
    {0xFF0000, u"青"},   {0xFF00FF, u"赤紫"}, {0xFFFF00, u"水色"}, {0xFFFFFF, u"白"},
};

QIcon Swatch(const QColor& Color) {
    QPixmap Pixmap(24, 12);
    Pixmap.fill(Color);
    QPainter Painter(&Pixmap);
    Painter.setPen(Qt::black);
    // The outline spans one pixel more than the given size, so width-1 and height-1 keep the
    // border inside the 24 by 12 pixmap.
    Painter.drawRect(0, 0, Pixmap.width() - 1, Pixmap.height() - 1);
    return QIcon(Pixmap);
}

// A caption with its field and list below it, as one column of the dialog.
QVBoxLayout* Column(QLabel* Label, QLineEdit* Edit, QListWidget* List) {
    auto* Layout = new QVBoxLayout;
    Layout->setSpacing(2);
    // The buddy lets the label's accelerator give the focus to the field.
    Label->setBuddy(Edit);
    Layout->addWidget(Label);
    Layout->addWidget(Edit);
    Layout->addWidget(List);
    return Layout;
}

} // namespace

// The order is relied on by SetFont and Font(): the row is (bold ? 2 : 0) + (italic ? 1 : 0), so
// bold italic is row 3, "太字 斜体".
QStringList TFontDialog::StyleNames() {
    return {QStringLiteral("標準"), QStringLiteral("斜体"), QStringLiteral("太字"),
            QStringLiteral("太字 斜体")};
}

TFontDialog::TFontDialog(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("フォント"));

    lbFace = new QLabel(QStringLiteral("フォント名(&F):"), this);
    edtFace = new QLineEdit(this);
    lstFace = new QListWidget(this);
    lstFace->addItems(QFontDatabase::families());
    lstFace->setMinimumWidth(180);
    lbStyle = new QLabel(QStringLiteral("スタイル(&Y):"), this);
    edtStyle = new QLineEdit(this);
    // The style field only mirrors the row chosen in lstStyle.
    edtStyle->setReadOnly(true);
    lstStyle = new QListWidget(this);
    lstStyle->addItems(StyleNames());
    lbSize = new QLabel(QStringLiteral("サイズ(&S):"), this);
    edtSize = new QLineEdit(this);
    edtSize->setValidator(new QIntValidator(MinPoints, MaxPoints, edtSize));
    lstSize = new QListWidget(this);
    for (const int Size : Sizes)
        lstSize->addItem(QString::number(Size));
    lstSize->setMaximumWidth(64);
    // Each list is named after the box above it, whose label already names the box.
    lstFace->setAccessibleName(QStringLiteral("フォント名の一覧"));
    lstStyle->setAccessibleName(QStringLiteral("スタイルの一覧"));
    lstSize->setAccessibleName(QStringLiteral("サイズの一覧"));

    grpEffects = new QGroupBox(QStringLiteral("文字飾り"), this);
    chkStrikeOut = new QCheckBox(QStringLiteral("取り消し線(&K)"), grpEffects);
    chkUnderline = new QCheckBox(QStringLiteral("下線(&U)"), grpEffects);
    lbColor = new QLabel(QStringLiteral("色(&C):"), grpEffects);
    cmbColor = new QComboBox(grpEffects);
    // "自動" carries clWindowText as its data, so Color() returns clWindowText for it and ColorEntry
    // finds it before any other entry.
    cmbColor->addItem(QStringLiteral("自動"), QVariant::fromValue<int>(clWindowText));
    for (const TNamedColor& Entry : Colors)
        cmbColor->addItem(Swatch(ColorToQColor(Entry.Value)), QString::fromUtf16(Entry.Name),
                          QVariant::fromValue<int>(Entry.Value));
    lbColor->setBuddy(cmbColor);
    auto* Effects = new QVBoxLayout(grpEffects);
    Effects->addWidget(chkStrikeOut);
    Effects->addWidget(chkUnderline);
    Effects->addWidget(lbColor);
    Effects->addWidget(cmbColor);

    grpSample = new QGroupBox(QStringLiteral("サンプル"), this);
    lbSample = new QLabel(QStringLiteral("Aaあぁアァ亜宇"), grpSample);
    lbSample->setAlignment(Qt::AlignCenter);
    lbSample->setFixedSize(220, 64);
    auto* Sample = new QVBoxLayout(grpSample);
    Sample->addWidget(lbSample);

    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("キャンセル"), this);

    auto* Lists = new QHBoxLayout;
    Lists->addLayout(Column(lbFace, edtFace, lstFace), 3);
    Lists->addLayout(Column(lbStyle, edtStyle, lstStyle), 2);
    Lists->addLayout(Column(lbSize, edtSize, lstSize), 1);
    auto* Lower = new QHBoxLayout;
    Lower->addWidget(grpEffects);
    Lower->addWidget(grpSample);
    auto* Buttons = new QHBoxLayout;
    Buttons->addStretch(1);
    Buttons->addWidget(btnOK);
    Buttons->addWidget(btnCancel);
    auto* All = new QVBoxLayout(this);
    All->addLayout(Lists);
    All->addLayout(Lower);
    All->addLayout(Buttons);
    // The dialog takes its layout's size and cannot be resized.
    All->setSizeConstraint(QLayout::SetFixedSize);

    lbFace->setObjectName(QStringLiteral("lbFace"));
    edtFace->setObjectName(QStringLiteral("edtFace"));
    lstFace->setObjectName(QStringLiteral("lstFace"));
    lbStyle->setObjectName(QStringLiteral("lbStyle"));
    edtStyle->setObjectName(QStringLiteral("edtStyle"));
    lstStyle->setObjectName(QStringLiteral("lstStyle"));
    lbSize->setObjectName(QStringLiteral("lbSize"));
    edtSize->setObjectName(QStringLiteral("edtSize"));
    lstSize->setObjectName(QStringLiteral("lstSize"));
    chkStrikeOut->setObjectName(QStringLiteral("chkStrikeOut"));
    chkUnderline->setObjectName(QStringLiteral("chkUnderline"));
    cmbColor->setObjectName(QStringLiteral("cmbColor"));
    lbSample->setObjectName(QStringLiteral("lbSample"));
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    // textEdited fires only when the user types, not on setText from SetFont or a list click, so
    // the field and the list do not keep answering each other.
    connect(edtFace, &QLineEdit::textEdited, this, &TFontDialog::edtFaceChange);
    connect(edtSize, &QLineEdit::textEdited, this, &TFontDialog::edtSizeChange);
    // currentRowChanged fires on programmatic changes too; the handlers check FFilling so filling
    // the lists does not overwrite the fields.
    connect(lstFace, &QListWidget::currentRowChanged, this, &TFontDialog::lstFaceClick);
    connect(lstStyle, &QListWidget::currentRowChanged, this, &TFontDialog::lstStyleClick);
    connect(lstSize, &QListWidget::currentRowChanged, this, &TFontDialog::lstSizeClick);
    for (QCheckBox* Check : {chkStrikeOut, chkUnderline})
        connect(Check, &QCheckBox::toggled, this, &TFontDialog::UpdateSample);
    connect(cmbColor, &QComboBox::currentIndexChanged, this, &TFontDialog::UpdateSample);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

bool TFontDialog::Execute() {
    if (const auto Hook = dialoghooks::FontDialog.Answer())
        return Hook(*this);
    edtFace->setFocus();
    return exec() == QDialog::Accepted;
}

// FFont is kept as the base for Font(), so properties this dialog does not show survive. FFilling
// stays true while the controls are filled, so their signals neither change the fields nor redraw
// the sample; one UpdateSample follows at the end.
void TFontDialog::SetFont(const QFont& Font) {
    FFont = Font;
    FFilling = true;
    const QString Face = Font.families().value(0, Font.family());
    edtFace->setText(Face);
    // MatchFixedString ignores case; a face that is not listed leaves no current row while the
    // field still shows its name.
    const QList<QListWidgetItem*> Found = lstFace->findItems(Face, Qt::MatchFixedString);
    lstFace->setCurrentItem(Found.value(0));
    if (!Found.isEmpty())
        lstFace->scrollToItem(Found.first(), QAbstractItemView::PositionAtTop);
    // The style as the text carries it, whether or not the face has such a variant.
    lstStyle->setCurrentRow((Font.bold() ? 2 : 0) + (Font.italic() ? 1 : 0));
    edtStyle->setText(lstStyle->currentItem()->text());
    // pointSize() is -1 for a font sized in pixels, and such a font shows as size 1.
    const QString Size = QString::number(std::max(MinPoints, Font.pointSize()));
    edtSize->setText(Size);
    lstSize->setCurrentItem(lstSize->findItems(Size, Qt::MatchExactly).value(0));
    chkStrikeOut->setChecked(Font.strikeOut());
    chkUnderline->setChecked(Font.underline());
    FFilling = false;
    UpdateSample();
}

QFont TFontDialog::Font() const {
    QFont Result = FFont;
    // An unlisted face name keeps FFont's family, and a size that is invalid or out of range keeps
    // FFont's size.
    if (const QString Face = ChosenFace(); !Face.isEmpty())
        Result.setFamilies({Face});
    bool Valid = false;
    const int Size = edtSize->text().toInt(&Valid);
    if (Valid && Size >= MinPoints && Size <= MaxPoints)
        Result.setPointSize(Size);
    // Rows 2 and 3 are bold and rows 1 and 3 are italic; with no row chosen (-1) the font is
    // normal and upright.
    const int Style = lstStyle->currentRow();
    Result.setWeight(Style >= 2 ? QFont::Bold : QFont::Normal);
    Result.setItalic(Style == 1 || Style == 3);
    Result.setUnderline(chkUnderline->isChecked());
    Result.setStrikeOut(chkStrikeOut->isChecked());
    return Result;
}

TColor TFontDialog::Color() const {
    return cmbColor->currentData().toInt();
}

void TFontDialog::SetColor(TColor Color) {
    cmbColor->setCurrentIndex(ColorEntry(Color));
}

// Returns the entry holding Color. A colour that is not listed goes into a single "カスタム" entry,
// added once at the end and overwritten with the newest colour and swatch, so 0x123456 and then
// 0x654321 both use index 17.
int TFontDialog::ColorEntry(TColor Color) {
    // A system colour other than the window text is shown as the colour it stands for.
    if (Color != clWindowText && (Color & 0x80000000) != 0)
        Color = QColorToColor(ColorToQColor(Color));
    const int Found = cmbColor->findData(QVariant::fromValue<int>(Color));
    if (Found >= 0)
        return Found;
    const QString Custom = QStringLiteral("カスタム");
    int Entry = cmbColor->findText(Custom);
    if (Entry < 0) {
        cmbColor->addItem(Custom);
        Entry = cmbColor->count() - 1;
    }
    cmbColor->setItemData(Entry, QVariant::fromValue<int>(Color));
    cmbColor->setItemIcon(Entry, Swatch(ColorToQColor(Color)));
    return Entry;
}

// Only a face in the list counts, matched without regard to case and returned as the list spells
// it; otherwise the result is empty, which disables OK.
QString TFontDialog::ChosenFace() const {
    const QList<QListWidgetItem*> Found =
        lstFace->findItems(edtFace->text().trimmed(), Qt::MatchFixedString);
    return Found.isEmpty() ? QString() : Found.first()->text();
}

void TFontDialog::edtFaceChange() {
    // Typing a name selects the first face that begins with it; the typed text stays.
    const QString Typed = edtFace->text().trimmed();
    // MatchStartsWith ignores case, so typing "ari" selects the first listed face that begins with
    // "Ari".
    const QList<QListWidgetItem*> Found = lstFace->findItems(Typed, Qt::MatchStartsWith);
    if (!Typed.isEmpty() && !Found.isEmpty()) {
        // FFilling keeps lstFaceClick from replacing the partial text with the full face name.
        FFilling = true;
        lstFace->setCurrentItem(Found.first());
        lstFace->scrollToItem(Found.first(), QAbstractItemView::PositionAtTop);
        FFilling = false;
    }
    UpdateSample();
}

void TFontDialog::edtSizeChange() {
    FFilling = true;
    // A typed size not in the list clears the list's current row instead of keeping a stale one.
    lstSize->setCurrentItem(lstSize->findItems(edtSize->text(), Qt::MatchExactly).value(0));
    FFilling = false;
    UpdateSample();
}

void TFontDialog::lstFaceClick() {
    if (!FFilling && lstFace->currentItem())
        edtFace->setText(lstFace->currentItem()->text());
    UpdateSample();
}

void TFontDialog::lstStyleClick() {
    // No FFilling check is needed here, since the read-only style field has no text of its own to
    // keep.
    if (lstStyle->currentItem())
        edtStyle->setText(lstStyle->currentItem()->text());
    UpdateSample();
}

void TFontDialog::lstSizeClick() {
    if (!FFilling && lstSize->currentItem())
        edtSize->setText(lstSize->currentItem()->text());
    UpdateSample();
}

void TFontDialog::UpdateSample() {
    if (FFilling)
        return;
    // OK needs a listed face and a size the validator fully accepts, so an empty size field or an
    // unknown face disables it.
    btnOK->setEnabled(!ChosenFace().isEmpty() && edtSize->hasAcceptableInput());
    lbSample->setFont(Font());
    QPalette Palette = lbSample->palette();
    // The colour is shown through the palette's text colour, since a QFont carries none.
    Palette.setColor(QPalette::WindowText, ColorToQColor(Color()));
    lbSample->setPalette(Palette);
}
