// SPDX-License-Identifier: GPL-3.0-or-later
// The options dialog's highlight rules: how each keyword and filter entry matches (letter case,
// whole word, regular expression), each keyword's look, and the refusal of a pattern that does
// not compile. An entry's kind and look live in its list item, so they stay with it through
// adding, deleting and reordering.

#include "dialogs/KeywordLookDialog.h"
#include "dialogs/TailOptionDialog.h"
#include "gui/Colors.h"
#include "gui/MessageBox.h"
#include "platform/CodePage.h"
#include "tail/MatchRule.h"
#include "tail/TailSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>

// Adds the add box's lines as checked entries and empties it (TailOptionDialogOptions.cpp).
void AddEntriesFromEdit(QLineEdit* Edit, QListWidget* List);

namespace {

// An item's match kind and look as the settings file writes them (MatchKindText,
// KeywordLookText); empty for the defaults.
constexpr int KindRole = Qt::UserRole + 1;
// Both roles sit above Qt::UserRole, which holds an entry's bytes in TailOptionDialogOptions.cpp,
// so an item carries its bytes, kind and look side by side without overwriting any of them.
constexpr int LookRole = Qt::UserRole + 2;

// The item is the only store of its kind, so the kind follows the entry when it moves. An item
// that was never given a kind yields empty bytes here.
TMatchKind KindOf(const QListWidgetItem* Item) {
    return MatchKindFromText(Item->data(KindRole).toByteArray());
}

TKeywordLook LookOf(const QListWidgetItem* Item) {
    return KeywordLookFromText(Item->data(LookRole).toByteArray());
}

// Every rule box goes on the same row, at y 250 and 17 high, and only the left edge and width
// vary. For example, the case box spans 16 to 166 and the whole-word box starts at 172.
QCheckBox* PlaceBox(const QString& Caption, QWidget* Page, int Left, int Width) {
    auto* Box = new QCheckBox(Caption, Page);
    Box->setGeometry(Left, 250, Width, 17);
    return Box;
}

// The first line of the message names the refused pattern and the second gives the reason.
QString PatternRefusal(const QString& Pattern, const QString& Reason) {
    return QStringLiteral("パターン「%1」は使えません。\n%2").arg(Pattern, Reason);
}

} // namespace

// Needs the lists, the style boxes, the tab pages and the buttons named below to exist already,
// since it places controls on them and connects to them.
void TfrmTailOption::CreateRuleControls() {
    // A row under each page's list and buttons; the case box starts checked, as an entry
    // matches letter case unless told otherwise.
    chkKwMatchCase = PlaceBox(QStringLiteral("大文字と小文字を区別(&C)"), tabOption2, 16, 150);
    chkKwWholeWord = PlaceBox(QStringLiteral("単語単位(&W)"), tabOption2, 172, 100);
    chkKwRegex = PlaceBox(QStringLiteral("正規表現(&R)"), tabOption2, 278, 120);
    chkFlMatchCase = PlaceBox(QStringLiteral("大文字と小文字を区別(&C)"), tabOption3, 16, 150);
    chkFlWholeWord = PlaceBox(QStringLiteral("単語単位(&W)"), tabOption3, 172, 100);
    chkFlRegex = PlaceBox(QStringLiteral("正規表現(&R)"), tabOption3, 278, 120);
    chkKwMatchCase->setChecked(true);
    chkFlMatchCase->setChecked(true);
    btnKeywordLook = new QPushButton(QStringLiteral("見た目(&L)..."), tabOption2);
    btnKeywordLook->setAutoDefault(false);
    btnKeywordLook->setGeometry(16, 96, 83, 25);
    btnKeywordLook->setStatusTip(QStringLiteral("選んだキーワードの見た目を設定します。"));
    connect(btnKeywordLook, &QPushButton::clicked, this, &TfrmTailOption::btnKeywordLookClick);

    // Pairs each list with its boxes in the order case, whole word, regular expression, so one
    // loop wires both pages the same way.
    const struct {
        QListWidget* List;
        QCheckBox* Boxes[3];
    } Pages[] = {{lstKeywords, {chkKwMatchCase, chkKwWholeWord, chkKwRegex}},
                 {lstFilter, {chkFlMatchCase, chkFlWholeWord, chkFlRegex}}};
    for (const auto& Page : Pages) {
        QListWidget* List = Page.List;
        // Moving to another entry shows that entry's kind in the boxes. ShowSelectedKind blocks
        // the boxes' signals, so this does not call back into MatchBoxToggled.
        connect(List, &QListWidget::currentItemChanged, this,
                [this, List] { ShowSelectedKind(List); });
        for (QCheckBox* Box : Page.Boxes)
            connect(Box, &QCheckBox::toggled, this,
                    [this, List, Box] { MatchBoxToggled(List, Box); });
    }
    // The look button acts on the current keyword, so it is enabled only while there is one.
    connect(lstKeywords, &QListWidget::currentItemChanged, this,
            [this] { btnKeywordLook->setEnabled(lstKeywords->currentItem() != nullptr); });
    btnKeywordLook->setEnabled(false);
    // Entries without a look of their own take the common style, so changing it restyles them at
    // once.
    for (QCheckBox* Box : {chkKwBold, chkKwItalic, chkKwUnderline})
        connect(Box, &QCheckBox::toggled, this, &TfrmTailOption::ShowEntries);

    // Places the added controls in the tab chain: the look button after the clear button, and each
    // page's match boxes after the last existing control.
    setTabOrder(btnClearKeywords, btnKeywordLook);
    setTabOrder(chkKwItalic, chkKwMatchCase);
    setTabOrder(chkKwMatchCase, chkKwWholeWord);
    setTabOrder(chkKwWholeWord, chkKwRegex);
    setTabOrder(btnAllCancel2, chkFlMatchCase);
    setTabOrder(chkFlMatchCase, chkFlWholeWord);
    setTabOrder(chkFlWholeWord, chkFlRegex);
}

// Must run after LoadList, since it tags by index the items that LoadList has just created.
void TfrmTailOption::LoadRules(const TTailOptions& Options) {
    for (int I = 0; I < lstKeywords->count(); ++I) {
        lstKeywords->item(I)->setData(KindRole, MatchKindText(Options.KeywordMatchAt(I)));
        lstKeywords->item(I)->setData(LookRole, KeywordLookText(Options.KeywordLookAt(I)));
    }
    for (int I = 0; I < lstFilter->count(); ++I)
        lstFilter->item(I)->setData(KindRole, MatchKindText(Options.FilterMatchAt(I)));
    ShowEntries();
}

// Writes one value per item in list order, so the i-th kind and look belong to the i-th entry that
// StoreList wrote.
void TfrmTailOption::StoreRules(TTailOptions& Options) const {
    Options.KeywordMatch.clear();
    Options.KeywordLooks.clear();
    Options.FilterMatch.clear();
    for (int I = 0; I < lstKeywords->count(); ++I) {
        Options.KeywordMatch << KindOf(lstKeywords->item(I));
        Options.KeywordLooks << LookOf(lstKeywords->item(I));
    }
    for (int I = 0; I < lstFilter->count(); ++I)
        Options.FilterMatch << KindOf(lstFilter->item(I));
    TrimDefaults(Options.KeywordMatch);
    TrimDefaults(Options.KeywordLooks);
    TrimDefaults(Options.FilterMatch);
}

// Own is set so that the result is a complete look. The background is left as TKeywordLook sets
// it.
TKeywordLook TfrmTailOption::CommonLook() const {
    TKeywordLook Look;
    Look.Own = true;
    Look.Color = pnlKwColor->Color();
    Look.Style =
        StylesOf(chkKwBold->isChecked(), chkKwItalic->isChecked(), chkKwUnderline->isChecked());
    return Look;
}

void TfrmTailOption::ShowEntry(QListWidgetItem* Item) const {
    // A stored pattern that does not compile is shown as such; it is never used.
    const QString Error = MatchPatternError(Item->text(), KindOf(Item));
    Item->setToolTip(Error);
    Item->setIcon(Error.isEmpty() ? QIcon() : style()->standardIcon(QStyle::SP_MessageBoxWarning));
    // Filter entries get only the warning mark; colours and font styles apply to keywords alone.
    if (Item->listWidget() != lstKeywords)
        return;
    const TKeywordLook Own = LookOf(Item);
    // An entry without its own look follows the panel colour and the bold, italic and underline
    // boxes.
    const TKeywordLook Look = Own.Own ? Own : CommonLook();
    QFont Font = lstKeywords->font();
    Font.setBold(Look.Style & fsBold);
    Font.setItalic(Look.Style & fsItalic);
    Font.setUnderline(Look.Style & fsUnderline);
    Item->setFont(Font);
    Item->setForeground(ColorToQColor(Look.Color));
    // clNone leaves the list's own background showing.
    Item->setBackground(Look.Background == clNone ? QBrush()
                                                  : QBrush(ColorToQColor(Look.Background)));
}

void TfrmTailOption::ShowEntries() {
    for (QListWidget* List : {lstKeywords, lstFilter})
        for (int I = 0; I < List->count(); ++I)
            ShowEntry(List->item(I));
}

// Checks every line before adding any, so one refused line adds nothing. It splits lines exactly
// as AddEntriesFromEdit does, so each checked line is one that would be added.
void TfrmTailOption::AddChecked(QLineEdit* Edit, QListWidget* List, TMatchKind Kind) {
    static const QRegularExpression LineBreaks(QStringLiteral("[\r\n]+"));
    for (const QString& Line : Edit->text().split(LineBreaks, Qt::SkipEmptyParts)) {
        const TMatchRule Rule(Line, Kind);
        if (Rule.IsValid())
            continue;
        platform::MessageDlg(PatternRefusal(Line, Rule.ErrorText()), platform::TMsgDlgType::Warning,
                             {platform::TMsgDlgBtn::OK}, platform::TMsgDlgBtn::OK, QString(), this);
        // The box keeps the text, the caret at the fault.
        Edit->setFocus();
        // indexOf finds the first occurrence, so the caret goes to where the refused text first
        // appears in the box.
        Edit->setCursorPosition(static_cast<int>(Edit->text().indexOf(Line)));
        return;
    }
    // AddEntriesFromEdit only appends, so items from Before onward are exactly the new ones, and
    // each is given the kind taken from the boxes.
    const int Before = List->count();
    AddEntriesFromEdit(Edit, List);
    for (int I = Before; I < List->count(); ++I) {
        List->item(I)->setData(KindRole, MatchKindText(Kind));
        ShowEntry(List->item(I));
    }
}

void TfrmTailOption::ShowSelectedKind(QListWidget* List) {
    const QListWidgetItem* Item = List->currentItem();
    if (!Item)
        return;
    const TMatchKind Kind = KindOf(Item);
    const bool Keywords = List == lstKeywords;
    QCheckBox* Boxes[] = {Keywords ? chkKwMatchCase : chkFlMatchCase,
                          Keywords ? chkKwWholeWord : chkFlWholeWord,
                          Keywords ? chkKwRegex : chkFlRegex};
    const bool Values[] = {Kind.MatchCase, Kind.WholeWord, Kind.Regex};
    for (int I = 0; I < 3; ++I) {
        // Signals are blocked so that showing the kind does not count as a toggle and rewrite the
        // entry's kind.
        const QSignalBlocker Quiet(Boxes[I]);
        Boxes[I]->setChecked(Values[I]);
    }
}

void TfrmTailOption::MatchBoxToggled(QListWidget* List, QCheckBox* Box) {
    QListWidgetItem* Item = List->currentItem();
    // With no selected current entry, the boxes only set the kind for the next entry added.
    if (!Item || !Item->isSelected())
        return; // the boxes set the kind of the next entry added
    TMatchKind Kind = KindOf(Item);
    const bool On = Box->isChecked();
    if (Box == chkKwMatchCase || Box == chkFlMatchCase)
        Kind.MatchCase = On;
    else if (Box == chkKwWholeWord || Box == chkFlWholeWord)
        Kind.WholeWord = On;
    else
        Kind.Regex = On;
    const TMatchRule Rule(Item->text(), Kind);
    // Only a toggle that ends with a box on and Regex set is refused. For example, entry "a(" with
    // the regex box switched on is refused, while other failing kinds are stored and get the
    // warning mark.
    if (!Rule.IsValid() && On && Kind.Regex) {
        platform::MessageDlg(PatternRefusal(Item->text(), Rule.ErrorText()),
                             platform::TMsgDlgType::Warning, {platform::TMsgDlgBtn::OK},
                             platform::TMsgDlgBtn::OK, QString(), this);
        // The box is reverted with signals blocked so the revert does not re-enter this method.
        // The item's kind was never written, so it keeps its old value.
        const QSignalBlocker Quiet(Box);
        Box->setChecked(false);
        return;
    }
    Item->setData(KindRole, MatchKindText(Kind));
    ShowEntry(Item);
}

void TfrmTailOption::btnKeywordLookClick() {
    QListWidgetItem* Item = lstKeywords->currentItem();
    if (!Item)
        return;
    // The look dialog is made once and reused. It receives the entry's look and the common look,
    // and the entry's look is replaced only if the dialog is accepted.
    if (!dlgKeywordLook)
        dlgKeywordLook = new TKeywordLookDialog(this);
    dlgKeywordLook->LoadLook(LookOf(Item), CommonLook());
    if (dlgKeywordLook->ShowModal() != QDialog::Accepted)
        return;
    Item->setData(LookRole, KeywordLookText(dlgKeywordLook->StoreLook()));
    ShowEntry(Item);
}
