// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The tail options dialog: edits a copy of the options record on three pages (general,
// keywords, filter). It keeps no option values of its own: LoadOptions fills the controls,
// StoreOptions builds a record from them. The dialog lives as long as the program, so the
// text left in the two add boxes and the last colour chosen in its colour dialog survive from
// one opening to the next.

#include "tail/TailOptions.h"

#include <QDialog>
#include <QFrame>

class QCheckBox;
class QColorDialog;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;
class QListWidgetItem;
class TKeywordLookDialog;

// A sunken panel that shows a colour value and reports clicks.
class TColorPanel : public QFrame {
    Q_OBJECT
public:
    explicit TColorPanel(QWidget* Parent = nullptr);
    TColor Color() const { return FColor; }
    // Keeps Value as given (system colours included) and paints the colour it stands for.
    void SetColor(TColor Value);

signals:
    void Click();

protected:
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TColor FColor = 0;
};

class TfrmTailOption : public QDialog {
    Q_OBJECT
public:
    explicit TfrmTailOption(QWidget* Parent = nullptr);
    ~TfrmTailOption() override;

    void LoadOptions(const TTailOptions& Options);
    void StoreOptions(TTailOptions& Options) const;
    void SetSleepTime(std::int32_t Value);
    std::int32_t GetSleepTime() const;

    // Shows the dialog modally and returns its result (QDialog::Accepted for OK). Tests answer
    // it through dialoghooks::TailOptionDialog, and its colour dialog through
    // dialoghooks::ColorDialog.
    int ShowModal();

    void FormShow();
    void btnOkClick();
    void btnCancelClick();
    void btnAddKeywordClick();
    void btnRemoveKeywordClick();
    void btnClearKeywordsClick();
    void btnAllCheckClick();
    void btnAllCancelClick();
    void btnAddFilterKeywordClick();
    void btnRemoveFilterKeywordClick();
    void btnClearFilterKeywordsClick();
    void btnAllCheck2Click();
    void btnAllCancel2Click();
    void pnlKwColorClick();
    // The selected keyword's own look (TailOptionDialogRules.cpp).
    void btnKeywordLookClick();

    QPushButton* btnCancel;
    QPushButton* btnOk;
    QTabWidget* pgcOptions;
    QColorDialog* dlgColor = nullptr; // created on first use

    // General page.
    QWidget* tabOption1;
    QGroupBox* grpOutput;
    QCheckBox* chkOpCounter;
    QCheckBox* chkOpDateTime;
    QCheckBox* chkOpAllLog;
    QGroupBox* grpWatch;
    QCheckBox* chkWatchTimeStamp;
    QCheckBox* chkWatchFileSize;
    QLabel* lbSleepTime;
    QLineEdit* edtSleepTime;
    QLabel* lbMs;
    QGroupBox* grpThread;
    // Runs from 0 (idle) at the bottom to 6 (time-critical) at the top, so that the labels
    // "最高" … "最低", from top to bottom, name the priority each position selects.
    QSlider* trkThreadPriority;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Label7;
    // Most lines a pane holds (MaxLines), from MinMaxLines to MaxMaxLines.
    QLabel* lbMaxLines;
    QSpinBox* edtMaxLines;
    QLabel* lbLines;
    // Empty lines of the file counted but not shown (HideEmptyLines).
    QCheckBox* chkHideEmptyLines;

    // Keyword page.
    QWidget* tabOption2;
    QListWidget* lstKeywords;
    QLineEdit* edtKeyword;
    QPushButton* btnAddKeyword;
    QPushButton* btnRemoveKeyword;
    QPushButton* btnClearKeywords;
    QCheckBox* chkKeyword;
    QPushButton* btnAllCheck;
    QPushButton* btnAllCancel;
    QGroupBox* grpFont;
    TColorPanel* pnlKwColor;
    QCheckBox* chkKwBold;
    QCheckBox* chkKwUnderline;
    QCheckBox* chkKwItalic;
    QLabel* lbKeyword;
    // How the selected entry matches, and an entry added next: letter case, whole word,
    // regular expression. A pattern that does not compile is refused with its reason.
    QCheckBox* chkKwMatchCase;
    QCheckBox* chkKwWholeWord;
    QCheckBox* chkKwRegex;
    QPushButton* btnKeywordLook;
    TKeywordLookDialog* dlgKeywordLook = nullptr; // created on first use

    // Filter page.
    QWidget* tabOption3;
    QListWidget* lstFilter;
    QLineEdit* edtFilterKeyword;
    QPushButton* btnAddFilterKeyword;
    QPushButton* btnRemoveFilterKeyword;
    QPushButton* btnClearFilterKeywords;
    QCheckBox* chkFilter;
    QPushButton* btnAllCheck2;
    QPushButton* btnAllCancel2;
    QLabel* lbFilter;
    QCheckBox* chkFlMatchCase;
    QCheckBox* chkFlWholeWord;
    QCheckBox* chkFlRegex;

protected:
    void showEvent(QShowEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;
    bool event(QEvent* Event) override;

private:
    void CreateGeneralPage();
    void CreateKeywordPage();
    void CreateFilterPage();
    // Match kinds and looks (TailOptionDialogRules.cpp).
    void CreateRuleControls();
    void LoadRules(const TTailOptions& Options);
    void StoreRules(TTailOptions& Options) const;
    // Adds the add box's text with Kind; a pattern that does not compile is refused with its
    // reason and place, and the box keeps the text with the caret at the fault.
    void AddChecked(QLineEdit* Edit, QListWidget* List, TMatchKind Kind);
    // A changed kind box: the selected entry takes the kind, unless its pattern would not
    // compile (then the box goes back).
    void MatchBoxToggled(QListWidget* List, QCheckBox* Box);
    // The page's boxes show the selected entry's kind.
    void ShowSelectedKind(QListWidget* List);
    // An entry's look in the list (keywords), and a mark on a pattern that cannot be used.
    void ShowEntry(QListWidgetItem* Item) const;
    void ShowEntries();
    TKeywordLook CommonLook() const;

    QColor FLastColor; // last colour confirmed in the colour dialog; black at first
};
