// SPDX-License-Identifier: GPL-3.0-or-later
// Layout of the tail options dialog: three pages of controls at fixed positions.

#include "dialogs/TailOptionDialog.h"

#include "gui/Colors.h"
#include "gui/Fonts.h"
#include "settings/SettingsDefaults.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

namespace {

using platform::DesignFont;

QFont DialogFont() {
    return DesignFont(QStringLiteral("ＭＳ Ｐゴシック"), 12);
}

QFont ListFont() {
    return DesignFont(QStringLiteral("ＭＳ ゴシック"), 13);
}

QFont CenturyFont() {
    return DesignFont(QStringLiteral("Century"), 12);
}

// Returns the same pointer with its own type, so that creating and placing happen in one
// expression and, for example, a QCheckBox* stays a QCheckBox*.
template <class T> T* Place(T* Control, int Left, int Top, int Width, int Height) {
    Control->setGeometry(Left, Top, Width, Height);
    return Control;
}

QLabel* PlaceLabel(const QString& Caption, QWidget* Parent, int Left, int Top) {
    auto* Label = new QLabel(Caption, Parent);
    // Only the top-left corner is fixed: the label's size comes from its caption in the font it
    // inherits at this point.
    Label->adjustSize();
    Label->move(Left, Top);
    return Label;
}

// Neither OK nor Cancel is a default button: Enter presses only a button that has the focus.
QPushButton* Button(const QString& Caption, QWidget* Parent) {
    auto* Btn = new QPushButton(Caption, Parent);
    Btn->setAutoDefault(false);
    return Btn;
}

// Shared by the keyword and filter pages, which therefore have their lists at the same place
// (200,16, 193×193), with at most one entry selected.
QListWidget* KeywordList(QWidget* Parent) {
    auto* List = Place(new QListWidget(Parent), 200, 16, 193, 193);
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    List->setFont(ListFont());
    return List;
}

// The add box sits at the same place on both pages, under the caption placed at 16,48.
QLineEdit* KeywordEdit(QWidget* Parent) {
    auto* Edit = Place(new QLineEdit(Parent), 16, 64, 169, 21);
    Edit->setFont(ListFont());
    return Edit;
}

} // namespace

TColorPanel::TColorPanel(QWidget* Parent) : QFrame(Parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without autoFillBackground the Window colour that SetColor writes into the palette would not
    // be painted.
    setAutoFillBackground(true);
}

void TColorPanel::SetColor(TColor Value) {
    FColor = Value;
    QPalette Palette = palette();
    Palette.setColor(QPalette::Window, ColorToQColor(Value));
    setPalette(Palette);
}

void TColorPanel::mouseReleaseEvent(QMouseEvent* Event) {
    // Click fires only when the left button is released inside the panel, so pressing and dragging
    // out does nothing; the base handler still runs in either case.
    if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
        emit Click();
    QFrame::mouseReleaseEvent(Event);
}

TfrmTailOption::TfrmTailOption(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      FLastColor(Qt::black) {
    setObjectName(QStringLiteral("frmTailOption"));
    setWindowTitle(QStringLiteral("ファイル追尾オプション"));
    // 28 pixels taller than the pages need for their groups, for the line limit's row.
    setFixedSize(432, 356);
    // Set before any child is made, so that the labels PlaceLabel sizes are measured in this font.
    setFont(DialogFont());

    // The buttons are placed below the tab widget, which ends at 8+309=317; OK sits to the left of
    // Cancel. The tab order at the end chains Cancel, OK, then the pages.
    btnCancel = Place(Button(QStringLiteral("キャンセル"), this), 328, 324, 91, 25);
    btnOk = Place(Button(QStringLiteral("OK"), this), 232, 324, 91, 25);
    pgcOptions = Place(new QTabWidget(this), 8, 8, 417, 309);
    connect(btnCancel, &QPushButton::clicked, this, &TfrmTailOption::btnCancelClick);
    connect(btnOk, &QPushButton::clicked, this, &TfrmTailOption::btnOkClick);

    // The page order here fixes the tab indices: general 0, keywords 1, filter 2.
    CreateGeneralPage();
    CreateKeywordPage();
    CreateFilterPage();

    setTabOrder(btnCancel, btnOk);
    setTabOrder(btnOk, pgcOptions);
}

TfrmTailOption::~TfrmTailOption() = default;

void TfrmTailOption::CreateGeneralPage() {
    tabOption1 = new QWidget;
    // The page is added to the tab widget before its controls are made, so it already sits under
    // the dialog and inherits its font when the labels are sized.
    pgcOptions->addTab(tabOption1, QStringLiteral("全般の設定"));
    pgcOptions->setAccessibleName(windowTitle());

    grpOutput = Place(new QGroupBox(QStringLiteral("出力の設定"), tabOption1), 8, 8, 225, 105);
    chkOpCounter =
        Place(new QCheckBox(QStringLiteral("行数を出力する"), grpOutput), 16, 24, 105, 17);
    chkOpDateTime =
        Place(new QCheckBox(QStringLiteral("日時を出力する"), grpOutput), 16, 48, 105, 17);
    chkOpAllLog =
        Place(new QCheckBox(QStringLiteral("ファイル全てを表示する"), grpOutput), 16, 72, 153, 17);

    grpWatch = Place(new QGroupBox(QStringLiteral("監視の設定"), tabOption1), 8, 128, 225, 105);
    chkWatchTimeStamp =
        Place(new QCheckBox(QStringLiteral("タイムスタンプを監視"), grpWatch), 16, 24, 145, 17);
    chkWatchFileSize =
        Place(new QCheckBox(QStringLiteral("ファイルサイズを監視"), grpWatch), 16, 48, 129, 17);
    lbSleepTime = PlaceLabel(QStringLiteral("監視間隔"), grpWatch, 16, 80);
    // The box starts at 1000 until the options are loaded into it.
    edtSleepTime = Place(new QLineEdit(QStringLiteral("1000"), grpWatch), 72, 76, 73, 20);
    // A label names the box it stands beside (for screen readers too).
    lbSleepTime->setBuddy(edtSleepTime);
    lbMs = PlaceLabel(QStringLiteral("（ミリ秒）"), grpWatch, 152, 80);

    grpThread =
        Place(new QGroupBox(QStringLiteral("スレッドの優先度"), tabOption1), 248, 8, 153, 225);
    trkThreadPriority = Place(new QSlider(Qt::Vertical, grpThread), 16, 24, 45, 169);
    // Seven positions, 0 to 6; with a page step of 1, Page Up and Page Down move one position,
    // like the arrow keys.
    trkThreadPriority->setRange(0, 6);
    trkThreadPriority->setPageStep(1);
    trkThreadPriority->setTickInterval(1);
    trkThreadPriority->setTickPosition(QSlider::TicksRight);
    trkThreadPriority->setAccessibleName(QStringLiteral("スレッドの優先度"));
    // Top to bottom beside positions 6 … 0: the slider's maximum is at its top.
    QLabel** Labels[] = {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7};
    const QString Captions[] = {QStringLiteral("最高"),     QStringLiteral("高い"),
                                QStringLiteral("やや高い"), QStringLiteral("普通"),
                                QStringLiteral("やや低い"), QStringLiteral("低い"),
                                QStringLiteral("最低")};
    // The label tops step by about 25 pixels to stand beside the slider's ticks; the loop writes
    // each new label through its member's address, so that i=0 makes Label1 "最高" at top 29, beside
    // position 6.
    const int Tops[] = {29, 52, 76, 101, 126, 151, 176};
    for (int i = 0; i < 7; ++i)
        *Labels[i] = PlaceLabel(Captions[i], grpThread, 61, Tops[i]);

    lbMaxLines = PlaceLabel(QStringLiteral("表示する最大行数"), tabOption1, 16, 248);
    edtMaxLines = Place(new QSpinBox(tabOption1), 120, 244, 97, 20);
    // The spin box keeps MaxLines inside MinMaxLines…MaxMaxLines; the arrows step by 10000, and
    // with the Japanese locale the group separators show a value such as 100000 as 100,000.
    edtMaxLines->setRange(MinMaxLines, MaxMaxLines);
    edtMaxLines->setSingleStep(10000);
    edtMaxLines->setGroupSeparatorShown(true);
    edtMaxLines->setLocale(QLocale(QLocale::Japanese));
    lbLines = PlaceLabel(QStringLiteral("行"), tabOption1, 224, 248);
    lbMaxLines->setBuddy(edtMaxLines);
    chkHideEmptyLines =
        Place(new QCheckBox(QStringLiteral("空行を表示しない"), tabOption1), 256, 246, 145, 17);

    // The chain gives the page a tab order that runs top to bottom down the left groups, then to
    // the slider, then along the bottom row.
    setTabOrder(chkOpCounter, chkOpDateTime);
    setTabOrder(chkOpDateTime, chkOpAllLog);
    setTabOrder(chkOpAllLog, chkWatchTimeStamp);
    setTabOrder(chkWatchTimeStamp, chkWatchFileSize);
    setTabOrder(chkWatchFileSize, edtSleepTime);
    setTabOrder(edtSleepTime, trkThreadPriority);
    setTabOrder(trkThreadPriority, edtMaxLines);
    setTabOrder(edtMaxLines, chkHideEmptyLines);
}

void TfrmTailOption::CreateKeywordPage() {
    tabOption2 = new QWidget;
    pgcOptions->addTab(tabOption2, QStringLiteral("キーワード設定"));

    lstKeywords = KeywordList(tabOption2);
    lstKeywords->setAccessibleName(QStringLiteral("キーワードの一覧"));
    edtKeyword = KeywordEdit(tabOption2);
    btnAddKeyword = Place(Button(QStringLiteral("追加"), tabOption2), 104, 96, 83, 25);
    btnRemoveKeyword = Place(Button(QStringLiteral("削除"), tabOption2), 104, 128, 83, 25);
    btnClearKeywords = Place(Button(QStringLiteral("クリア"), tabOption2), 104, 160, 83, 25);
    chkKeyword = Place(new QCheckBox(QStringLiteral("キーワード機能を使用する"), tabOption2), 16,
                       16, 161, 17);
    btnAllCheck = Place(Button(QStringLiteral("全てチェック"), tabOption2), 232, 216, 75, 25);
    btnAllCancel = Place(Button(QStringLiteral("全て解除"), tabOption2), 312, 216, 75, 25);

    grpFont = Place(new QGroupBox(QStringLiteral("強調文字の設定"), tabOption2), 16, 192, 171, 49);
    chkKwBold = Place(new QCheckBox(QStringLiteral("B"), grpFont), 62, 21, 33, 17);
    chkKwUnderline = Place(new QCheckBox(QStringLiteral("U"), grpFont), 96, 21, 33, 17);
    chkKwItalic = Place(new QCheckBox(QStringLiteral("I"), grpFont), 131, 21, 33, 17);
    pnlKwColor = Place(new TColorPanel(grpFont), 11, 21, 41, 17);
    pnlKwColor->SetColor(static_cast<TColor>(0x80000009)); // caption text until loaded
    QFont Bold = CenturyFont(), Underline = CenturyFont(), Italic = CenturyFont();
    Bold.setBold(true);
    Underline.setUnderline(true);
    Italic.setItalic(true);
    chkKwBold->setFont(Bold);
    chkKwUnderline->setFont(Underline);
    chkKwItalic->setFont(Italic);
    // Hints go to the main window's status bar, not to tooltips.
    pnlKwColor->setStatusTip(QStringLiteral("強調文字の色を設定します。"));
    chkKwBold->setStatusTip(QStringLiteral("強調文字を太字にします。"));
    chkKwUnderline->setStatusTip(QStringLiteral("強調文字にアンダーラインを付けます。"));
    chkKwItalic->setStatusTip(QStringLiteral("強調文字を斜体にします。"));
    // A screen reader hears what the colour panel and the one-letter boxes stand for.
    pnlKwColor->setAccessibleName(QStringLiteral("強調文字の色"));
    chkKwBold->setAccessibleName(QStringLiteral("太字"));
    chkKwUnderline->setAccessibleName(QStringLiteral("下線"));
    chkKwItalic->setAccessibleName(QStringLiteral("斜体"));
    // The casts give the braced list a single element type. The descriptions copy the status tips,
    // so this has to run after the tips are set.
    for (QWidget* W : {static_cast<QWidget*>(pnlKwColor), static_cast<QWidget*>(chkKwBold),
                       static_cast<QWidget*>(chkKwUnderline), static_cast<QWidget*>(chkKwItalic)})
        W->setAccessibleDescription(W->statusTip());
    lbKeyword = PlaceLabel(QStringLiteral("追加するキーワード"), tabOption2, 16, 48);
    lbKeyword->setBuddy(edtKeyword);

    connect(btnAddKeyword, &QPushButton::clicked, this, &TfrmTailOption::btnAddKeywordClick);
    connect(btnRemoveKeyword, &QPushButton::clicked, this, &TfrmTailOption::btnRemoveKeywordClick);
    connect(btnClearKeywords, &QPushButton::clicked, this, &TfrmTailOption::btnClearKeywordsClick);
    connect(btnAllCheck, &QPushButton::clicked, this, &TfrmTailOption::btnAllCheckClick);
    connect(btnAllCancel, &QPushButton::clicked, this, &TfrmTailOption::btnAllCancelClick);
    // The panel's Click signal leads to pnlKwColorClick.
    connect(pnlKwColor, &TColorPanel::Click, this, &TfrmTailOption::pnlKwColorClick);

    setTabOrder(lstKeywords, edtKeyword);
    setTabOrder(edtKeyword, btnAddKeyword);
    setTabOrder(btnAddKeyword, btnRemoveKeyword);
    setTabOrder(btnRemoveKeyword, btnClearKeywords);
    setTabOrder(btnClearKeywords, chkKeyword);
    setTabOrder(chkKeyword, btnAllCheck);
    setTabOrder(btnAllCheck, btnAllCancel);
    setTabOrder(btnAllCancel, chkKwBold);
    setTabOrder(chkKwBold, chkKwUnderline);
    setTabOrder(chkKwUnderline, chkKwItalic);
}

// Mirrors the keyword page with the same list, add box and button places, but without a look
// group.
void TfrmTailOption::CreateFilterPage() {
    tabOption3 = new QWidget;
    pgcOptions->addTab(tabOption3, QStringLiteral("フィルタ設定"));

    lstFilter = KeywordList(tabOption3);
    lstFilter->setAccessibleName(QStringLiteral("フィルタの一覧"));
    edtFilterKeyword = KeywordEdit(tabOption3);
    btnAddFilterKeyword = Place(Button(QStringLiteral("追加"), tabOption3), 104, 96, 83, 25);
    btnRemoveFilterKeyword = Place(Button(QStringLiteral("削除"), tabOption3), 104, 128, 83, 25);
    btnClearFilterKeywords = Place(Button(QStringLiteral("クリア"), tabOption3), 104, 160, 83, 25);
    chkFilter =
        Place(new QCheckBox(QStringLiteral("フィルタ機能を使用する"), tabOption3), 16, 16, 145, 17);
    // These buttons have the same roles and places as the keyword page's check-all and clear-all
    // buttons; only their names carry a 2.
    btnAllCheck2 = Place(Button(QStringLiteral("全てチェック"), tabOption3), 232, 216, 75, 25);
    btnAllCancel2 = Place(Button(QStringLiteral("全て解除"), tabOption3), 312, 216, 75, 25);
    lbFilter = PlaceLabel(QStringLiteral("追加するキーワード"), tabOption3, 16, 48);
    lbFilter->setBuddy(edtFilterKeyword);

    connect(btnAddFilterKeyword, &QPushButton::clicked, this,
            &TfrmTailOption::btnAddFilterKeywordClick);
    connect(btnRemoveFilterKeyword, &QPushButton::clicked, this,
            &TfrmTailOption::btnRemoveFilterKeywordClick);
    connect(btnClearFilterKeywords, &QPushButton::clicked, this,
            &TfrmTailOption::btnClearFilterKeywordsClick);
    connect(btnAllCheck2, &QPushButton::clicked, this, &TfrmTailOption::btnAllCheck2Click);
    connect(btnAllCancel2, &QPushButton::clicked, this, &TfrmTailOption::btnAllCancel2Click);

    // Same order as on the keyword page: list, add box, the three buttons, the enable box, then
    // check-all and clear-all.
    setTabOrder(lstFilter, edtFilterKeyword);
    setTabOrder(edtFilterKeyword, btnAddFilterKeyword);
    setTabOrder(btnAddFilterKeyword, btnRemoveFilterKeyword);
    setTabOrder(btnRemoveFilterKeyword, btnClearFilterKeywords);
    setTabOrder(btnClearFilterKeywords, chkFilter);
    setTabOrder(chkFilter, btnAllCheck2);
    setTabOrder(btnAllCheck2, btnAllCancel2);
}
