// SPDX-License-Identifier: GPL-3.0-or-later
// Behaviour of the tail options dialog: moving a record into the controls and back, the list
// buttons, the keyword colour, and showing and closing the dialog.

#include "dialogs/TailOptionDialog.h"

#include "gui/CenterOnScreen.h"
#include "gui/Colors.h"
#include "gui/DialogHooks.h"
#include "platform/CodePage.h"
#include "settings/IntText.h"
#include "settings/SettingsDefaults.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <algorithm>

namespace {

// Each item keeps its entry's bytes, so an entry that the display cannot show exactly is still
// stored back unchanged.
constexpr int EntryRole = Qt::UserRole;

void AddEntry(QListWidget* List, const QByteArray& Entry, bool Checked) {
    auto* Item = new QListWidgetItem(platform::AnsiToDisplay(Entry), List);
    Item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    Item->setData(EntryRole, Entry);
    Item->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

void LoadList(QListWidget* List, const QByteArray& Text,
              const std::array<bool, MaxKeywordFlags>& Flags) {
    List->clear();
    const QList<QByteArray> Entries = CommaTextToList(Text);
    for (qsizetype i = 0; i < Entries.size(); ++i)
        AddEntry(List, Entries[i], i < MaxKeywordFlags && Flags[size_t(i)]);
}

void StoreList(const QListWidget* List, QByteArray& Text,
               std::array<bool, MaxKeywordFlags>& Flags) {
    QList<QByteArray> Entries;
    for (int i = 0; i < List->count(); ++i) {
        const QListWidgetItem* Item = List->item(i);
        Entries << Item->data(EntryRole).toByteArray();
        if (i < MaxKeywordFlags)
            Flags[size_t(i)] = Item->checkState() == Qt::Checked;
    }
    Text = ListToCommaText(Entries);
}

// Appends the add box's text exactly as typed, checked, and empties the box. Text pasted with
// line breaks gives one item per non-empty line: a followed line never holds a line break, and
// the settings file keeps each list on one line.
void AddFromEdit(QLineEdit* Edit, QListWidget* List) {
    const QString Text = Edit->text();
    if (Text.isEmpty())
        return;
    static const QRegularExpression LineBreaks(QStringLiteral("[\r\n]+"));
    for (const QString& Line : Text.split(LineBreaks, Qt::SkipEmptyParts))
        AddEntry(List, platform::DisplayToAnsi(Line), true);
    Edit->clear();
}

} // namespace

void AddEntriesFromEdit(QLineEdit* Edit, QListWidget* List) {
    AddFromEdit(Edit, List);
}

namespace {

// Deletes the selected item and leaves nothing selected: the list would otherwise select the
// next item, and a second press would delete that one too.
void RemoveSelected(QListWidget* List) {
    const QList<QListWidgetItem*> Selected = List->selectedItems();
    if (Selected.isEmpty())
        return;
    delete Selected.first();
    List->setCurrentItem(nullptr);
    List->clearSelection();
}

void CheckAll(QListWidget* List, bool Checked) {
    for (int i = 0; i < List->count(); ++i)
        List->item(i)->setCheckState(Checked ? Qt::Checked : Qt::Unchecked);
}

} // namespace

void TfrmTailOption::SetSleepTime(std::int32_t Value) {
    edtSleepTime->setText(QString::number(Value));
}

std::int32_t TfrmTailOption::GetSleepTime() const {
    return StrToIntDef(edtSleepTime->text().toUtf8(), 0);
}

void TfrmTailOption::LoadOptions(const TTailOptions& Options) {
    chkOpCounter->setChecked(Options.OutCounter);
    chkOpDateTime->setChecked(Options.OutDateTime);
    chkWatchTimeStamp->setChecked(Options.CheckTimeStamp);
    chkWatchFileSize->setChecked(Options.CheckFileSize);
    SetSleepTime(Options.SleepTime);
    chkKeyword->setChecked(Options.UseKeyword);
    chkFilter->setChecked(Options.UseFilter);
    chkOpAllLog->setChecked(Options.AllOutput);
    trkThreadPriority->setValue(std::clamp(Options.Priority, 0, 6));
    LoadList(lstKeywords, Options.Keywords, Options.KeywordFlags);
    LoadList(lstFilter, Options.Filter, Options.FilterFlags);
    pnlKwColor->SetColor(Options.KeywordColor);
    chkKwBold->setChecked(Options.KeywordStyle & fsBold);
    chkKwItalic->setChecked(Options.KeywordStyle & fsItalic);
    chkKwUnderline->setChecked(Options.KeywordStyle & fsUnderline);
    // Shown within the box's range; a record without a limit of its own shows the default.
    edtMaxLines->setValue(MaxLinesInRange(Options.MaxLines));
    chkHideEmptyLines->setChecked(Options.HideEmptyLines);
    LoadRules(Options);
}

void TfrmTailOption::StoreOptions(TTailOptions& Options) const {
    Options.OutCounter = chkOpCounter->isChecked();
    Options.OutDateTime = chkOpDateTime->isChecked();
    Options.CheckTimeStamp = chkWatchTimeStamp->isChecked();
    Options.CheckFileSize = chkWatchFileSize->isChecked();
    Options.SleepTime = GetSleepTime();
    Options.UseKeyword = chkKeyword->isChecked();
    Options.UseFilter = chkFilter->isChecked();
    Options.AllOutput = chkOpAllLog->isChecked();
    Options.Priority = trkThreadPriority->value();
    StoreList(lstKeywords, Options.Keywords, Options.KeywordFlags);
    StoreList(lstFilter, Options.Filter, Options.FilterFlags);
    Options.KeywordColor = pnlKwColor->Color();
    Options.KeywordStyle =
        StylesOf(chkKwBold->isChecked(), chkKwItalic->isChecked(), chkKwUnderline->isChecked());
    Options.MaxLines = edtMaxLines->value();
    Options.HideEmptyLines = chkHideEmptyLines->isChecked();
    StoreRules(Options);
}

int TfrmTailOption::ShowModal() {
    if (const auto Hook = dialoghooks::TailOptionDialog.Answer()) {
        setResult(QDialog::Rejected);
        return Hook(*this);
    }
    return exec();
}

void TfrmTailOption::FormShow() {
    pgcOptions->setCurrentIndex(0);
    CenterOnScreen(*this);
}

void TfrmTailOption::showEvent(QShowEvent* Event) {
    QDialog::showEvent(Event);
    FormShow();
}

// Esc does nothing of its own here (no button is the cancel button), and Enter presses only
// the button that has the focus; the close box still cancels.
void TfrmTailOption::keyPressEvent(QKeyEvent* Event) {
    switch (Event->key()) {
    case Qt::Key_Escape:
        Event->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (auto* Focused = qobject_cast<QPushButton*>(focusWidget()))
            Focused->click();
        Event->accept();
        return;
    default:
        QDialog::keyPressEvent(Event);
    }
}

// Hints of the dialog's controls are shown in the owner's status bar.
bool TfrmTailOption::event(QEvent* Event) {
    if (Event->type() == QEvent::StatusTip && parentWidget()) {
        QStatusTipEvent Forward(static_cast<QStatusTipEvent*>(Event)->tip());
        QCoreApplication::sendEvent(parentWidget()->window(), &Forward);
        return true;
    }
    return QDialog::event(Event);
}

void TfrmTailOption::btnOkClick() {
    done(QDialog::Accepted);
}

void TfrmTailOption::btnCancelClick() {
    done(QDialog::Rejected);
}

void TfrmTailOption::btnAddKeywordClick() {
    AddChecked(edtKeyword, lstKeywords,
               {chkKwMatchCase->isChecked(), chkKwWholeWord->isChecked(), chkKwRegex->isChecked()});
}

void TfrmTailOption::btnRemoveKeywordClick() {
    RemoveSelected(lstKeywords);
}

void TfrmTailOption::btnClearKeywordsClick() {
    lstKeywords->clear();
}

void TfrmTailOption::btnAllCheckClick() {
    CheckAll(lstKeywords, true);
}

void TfrmTailOption::btnAllCancelClick() {
    CheckAll(lstKeywords, false);
}

void TfrmTailOption::btnAddFilterKeywordClick() {
    AddChecked(edtFilterKeyword, lstFilter,
               {chkFlMatchCase->isChecked(), chkFlWholeWord->isChecked(), chkFlRegex->isChecked()});
}

void TfrmTailOption::btnRemoveFilterKeywordClick() {
    RemoveSelected(lstFilter);
}

void TfrmTailOption::btnClearFilterKeywordsClick() {
    lstFilter->clear();
}

void TfrmTailOption::btnAllCheck2Click() {
    CheckAll(lstFilter, true);
}

void TfrmTailOption::btnAllCancel2Click() {
    CheckAll(lstFilter, false);
}

// The colour dialog opens on the colour last confirmed in it, not on the panel's colour.
void TfrmTailOption::pnlKwColorClick() {
    QColor Chosen = FLastColor;
    bool Confirmed;
    if (const auto Hook = dialoghooks::ColorDialog.Answer()) {
        Confirmed = Hook(Chosen);
    } else {
        if (!dlgColor)
            dlgColor = new QColorDialog(this);
        dlgColor->setCurrentColor(FLastColor);
        Confirmed = dlgColor->exec() == QDialog::Accepted;
        Chosen = dlgColor->selectedColor();
    }
    if (!Confirmed || !Chosen.isValid())
        return;
    FLastColor = Chosen;
    pnlKwColor->SetColor(QColorToColor(Chosen));
    ShowEntries();
}
