// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/FindDialog.h"

#include "gui/CenterOnScreen.h"
#include "gui/Fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

// The dialog's face at a character height in pixels.
QFont DialogFont(int PixelHeight) {
    return platform::DesignFont(QStringLiteral("ＭＳ Ｐゴシック"), PixelHeight);
}

QPushButton* MakeButton(QWidget* Parent, const QString& Caption, int X, int Y) {
    auto* Button = new QPushButton(Caption, Parent);
    Button->setGeometry(X, Y, 100, 25);
    // Enter presses a button that has the focus; elsewhere it presses the default button.
    Button->setAutoDefault(true);
    return Button;
}

QComboBox* MakeField(QWidget* Parent, int X, int Y) {
    auto* Field = new QComboBox(Parent);
    Field->setEditable(true);
    // The history grows only through AddHistory, never by pressing Enter in the field.
    Field->setInsertPolicy(QComboBox::NoInsert);
    Field->setFont(DialogFont(13));
    Field->setGeometry(X, Y, 257, 21);
    return Field;
}

QCheckBox* MakeCheck(QWidget* Parent, const QString& Caption, int X, int Y, int Width) {
    auto* Check = new QCheckBox(Caption, Parent);
    Check->setGeometry(X, Y, Width, 17);
    return Check;
}

// Client height of the find-only layout: the window's outer height of 192 pixels less a
// dialog's caption and borders.
constexpr int FindLayoutClientHeight = 166;
constexpr int DialogWidth = 460;

} // namespace

TdlgFind::TdlgFind(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint |
                          Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("dlgFind"));
    setWindowTitle(QStringLiteral("検索"));
    setModal(false);
    setFont(DialogFont(12));
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFixedSize(DialogWidth, 174);

    lbKeyword = new QLabel(QStringLiteral("条件(&N):"), this);
    lbKeyword->setGeometry(16, 21, 42, 12);
    lbKeyword->adjustSize(); // labels size themselves to their caption
    txtKeyword = MakeField(this, 72, 16);
    lbKeyword->setBuddy(txtKeyword);
    btnFindPrev = MakeButton(this, QStringLiteral("後方検索(&P)"), 344, 16);
    btnFindNext = MakeButton(this, QStringLiteral("前方検索(&N)"), 344, 48);
    btnExit = MakeButton(this, QStringLiteral("閉じる(&X)"), 344, 138);
    // Enter in the keyword field searches forward.
    btnFindNext->setDefault(true);
    chkMatchCase = MakeCheck(this, QStringLiteral("大文字／小文字を区別する(&C)"), 16, 88, 185);
    chkMatchWord = MakeCheck(this, QStringLiteral("単語単位で検索する(&W)"), 16, 112, 153);
    chkMatchRegx = MakeCheck(this, QStringLiteral("正規表現を使用する(&R)"), 16, 136, 169);
    chkMatchRegx->setEnabled(false);
    lbReplace = new QLabel(QStringLiteral("置換(&E)"), this);
    lbReplace->setGeometry(16, 53, 39, 12);
    lbReplace->adjustSize();
    txtReplace = MakeField(this, 72, 48);
    lbReplace->setBuddy(txtReplace);
    btnAllReplace = MakeButton(this, QStringLiteral("全て置換(&A)"), 344, 81);

    lbKeyword->setObjectName(QStringLiteral("lbKeyword"));
    txtKeyword->setObjectName(QStringLiteral("txtKeyword"));
    btnFindPrev->setObjectName(QStringLiteral("btnFindPrev"));
    btnFindNext->setObjectName(QStringLiteral("btnFindNext"));
    btnExit->setObjectName(QStringLiteral("btnExit"));
    chkMatchCase->setObjectName(QStringLiteral("chkMatchCase"));
    chkMatchWord->setObjectName(QStringLiteral("chkMatchWord"));
    chkMatchRegx->setObjectName(QStringLiteral("chkMatchRegx"));
    lbReplace->setObjectName(QStringLiteral("lbReplace"));
    txtReplace->setObjectName(QStringLiteral("txtReplace"));
    btnAllReplace->setObjectName(QStringLiteral("btnAllReplace"));

    setTabOrder(txtKeyword, btnFindPrev);
    setTabOrder(btnFindPrev, btnFindNext);
    setTabOrder(btnFindNext, btnExit);
    setTabOrder(btnExit, chkMatchCase);
    setTabOrder(chkMatchCase, chkMatchWord);
    setTabOrder(chkMatchWord, chkMatchRegx);
    setTabOrder(chkMatchRegx, txtReplace);
    setTabOrder(txtReplace, btnAllReplace);

    connect(btnFindNext, &QPushButton::clicked, this, &TdlgFind::btnFindNextClick);
    connect(btnFindPrev, &QPushButton::clicked, this, &TdlgFind::btnFindPrevClick);
    connect(btnExit, &QPushButton::clicked, this, &TdlgFind::btnExitClick);
    for (QComboBox* Field : {txtKeyword, txtReplace}) {
        Field->installEventFilter(this);
        Field->lineEdit()->installEventFilter(this);
    }
    // Alt+N belongs to both the label and the forward search button (see eventFilter).
    lbKeyword->installEventFilter(this);
    btnFindNext->installEventFilter(this);
    FormCreate();
}

TdlgFind::~TdlgFind() = default;

void TdlgFind::FormCreate() {
    FCurrentField = txtKeyword;
}

void TdlgFind::ApplyFindLayout() {
    txtReplace->hide();
    lbReplace->hide();
    btnAllReplace->hide();
    setFixedSize(DialogWidth, FindLayoutClientHeight);
    chkMatchCase->move(chkMatchCase->x(), 56);
    chkMatchWord->move(chkMatchWord->x(), 80);
    chkMatchRegx->move(chkMatchRegx->x(), 104);
    btnExit->move(btnExit->x(), 120);
}

void TdlgFind::ShowFor(TRichEdit* Editor) {
    FTargetEditor = Editor;
    ApplyFindLayout();
    if (isVisible())
        raise();
    else
        show();
    activateWindow();
    FocusKeyword();
}

void TdlgFind::FocusKeyword() {
    // Every opening is ready to type into: the keyword field has the focus with its text
    // selected, wherever the focus was when the dialog was last left.
    txtKeyword->setFocus(Qt::OtherFocusReason);
    txtKeyword->lineEdit()->selectAll();
}

void TdlgFind::MoveAwayFrom(const QRect& Hit) {
    const QRect Frame = frameGeometry();
    if (!Frame.intersects(Hit))
        return;
    const QRect Screen = screen()->availableGeometry();
    constexpr int Gap = 8;
    QPoint To = Frame.topLeft();
    if (const int Below = Hit.bottom() + 1 + Gap; Below + Frame.height() <= Screen.bottom() + 1)
        To.setY(Below);
    else if (const int Above = Hit.top() - Gap - Frame.height(); Above >= Screen.top())
        To.setY(Above);
    else if (const int Right = Hit.right() + 1 + Gap; Right + Frame.width() <= Screen.right() + 1)
        To.setX(Right);
    else if (const int Left = Hit.left() - Gap - Frame.width(); Left >= Screen.left())
        To.setX(Left);
    else
        return; // no place off the match on this screen
    move(To);
}

void TdlgFind::FormShow() {
    // Centred on the screen at every opening, wherever the user had moved it.
    CenterOnScreen(*this);
}

void TdlgFind::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    if (!Event->spontaneous())
        FormShow();
}

bool TdlgFind::event(QEvent* Event) {
    // A message box or modal dialog blocks this dialog while it is open. The dialog leaves the
    // always-on-top band meanwhile, so the box is never hidden behind it with its focused
    // button out of sight; once the box is closed the dialog is on top again.
    if (Event->type() == QEvent::WindowBlocked)
        SetOnTop(false);
    else if (Event->type() == QEvent::WindowUnblocked)
        SetOnTop(true);
    return QDialog::event(Event);
}

void TdlgFind::SetOnTop(bool OnTop) {
    Qt::WindowFlags Flags = windowFlags();
    if (Flags.testFlag(Qt::WindowStaysOnTopHint) == OnTop)
        return;
    Flags.setFlag(Qt::WindowStaysOnTopHint, OnTop);
    // Telling the native window directly changes its band only; setting the widget's flags
    // would hide the dialog and show it anew.
    overrideWindowFlags(Flags);
    if (QWindow* Handle = windowHandle())
        Handle->setFlags(Flags);
}

void TdlgFind::keyPressEvent(QKeyEvent* Event) {
    // Enter presses the default button (前方検索) and Esc closes the dialog, as in any dialog.
    QDialog::keyPressEvent(Event);
}

bool TdlgFind::KeywordHasFocus() const {
    const QWidget* Focus = focusWidget();
    return Focus == txtKeyword || Focus == txtKeyword->lineEdit();
}

bool TdlgFind::eventFilter(QObject* Watched, QEvent* Event) {
    // Alt+N is the accelerator of the label 条件(&N), which leads to the keyword field, and of
    // the button 前方検索(&N). Whichever of the two the key reaches, it goes to the field, and
    // from the field it searches forward: so it searches at once after Ctrl+F.
    if (Event->type() == QEvent::Shortcut && (Watched == lbKeyword || Watched == btnFindNext)) {
        if (KeywordHasFocus())
            btnFindNext->animateClick();
        else
            FocusKeyword();
        return true;
    }
    // Enter in the keyword field presses the default button. The field would take it itself
    // to accept its inline completion when its whole text is selected, as it is after Ctrl+F,
    // and the first Enter would search nothing; the text shown is searched either way.
    if (Event->type() == QEvent::KeyPress && Watched == txtKeyword) {
        const auto* Key = static_cast<QKeyEvent*>(Event);
        if ((Key->key() == Qt::Key_Return || Key->key() == Qt::Key_Enter) &&
            (Key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
            btnFindNext->click();
            return true;
        }
    }
    if (Event->type() == QEvent::FocusIn) {
        if (Watched == txtKeyword || Watched == txtKeyword->lineEdit())
            txtKeywordEnter();
        else if (Watched == txtReplace || Watched == txtReplace->lineEdit())
            txtReplaceEnter();
    }
    return QDialog::eventFilter(Watched, Event);
}

void TdlgFind::txtKeywordEnter() {
    FCurrentField = txtKeyword;
}

void TdlgFind::txtReplaceEnter() {
    FCurrentField = txtReplace;
}

void TdlgFind::btnFindNextClick() {
    FindNext();
}

void TdlgFind::btnFindPrevClick() {
    FindPrev();
}

void TdlgFind::btnExitClick() {
    close();
}
