// SPDX-License-Identifier: GPL-3.0-or-later
// The tail options dialog on its own: record → controls → record, the list buttons on both
// pages, the interval box, the keyword colour and showing the dialog.

#include "dialogs/KeywordLookDialog.h"
#include "dialogs/TailOptionDialog.h"
#include "gui/DialogHooks.h"
#include "platform/CodePage.h"
#include "settings/SettingsDefaults.h"
#include "tests/support/DialogHooksGuard.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionSlider>
#include <QTabWidget>
#include <QtTest>

namespace {

// Builds a record with most fields away from their defaults, so a round trip notices any field the
// dialog drops. The keyword entries hold a blank, a comma, quotes and a non-ASCII entry to
// exercise the comma-text quoting.
TTailOptions FullOptions() {
    TTailOptions O;
    O.OutCounter = true;
    O.CheckTimeStamp = true;
    O.SleepTime = 250;
    O.UseFilter = true;
    O.Keywords = ListToCommaText({"error", "two words", "a,b", "say \"hi\"", "\x82\xa0"});
    // Flags index the entries by position: entries 0, 2 and 3 are checked, which
    // showsEntriesAsItems reads back as {true, false, true, true, false}.
    O.KeywordFlags[0] = O.KeywordFlags[2] = O.KeywordFlags[3] = true;
    O.Filter = ListToCommaText({"debug", "trace"});
    O.FilterFlags[1] = true;
    O.AllOutput = true;
    O.Priority = 5;
    O.KeywordColor = 0x00FF8000;
    O.KeywordStyle = fsItalic | fsUnderline;
    O.MaxLines = 50000;
    O.HideEmptyLines = true;
    // Four match kinds and two looks for five keywords, so these lists are shorter than the
    // keyword list and must still come back equal in recordSurvivesControls.
    O.KeywordMatch = {TMatchKind{}, TMatchKind{false, true, false}, TMatchKind{},
                      TMatchKind{true, false, true}};
    O.KeywordLooks = {TKeywordLook{}, TKeywordLook{true, 0x0000FF, 0x00FFFF, fsBold}};
    O.FilterMatch = {TMatchKind{false, false, false}};
    return O;
}

QStringList Texts(const QListWidget* List) {
    QStringList Result;
    for (int i = 0; i < List->count(); ++i)
        Result << List->item(i)->text();
    return Result;
}

// Reduces each item's check state to a bool; a partially checked item counts as unchecked.
QList<bool> Checks(const QListWidget* List) {
    QList<bool> Result;
    for (int i = 0; i < List->count(); ++i)
        Result << (List->item(i)->checkState() == Qt::Checked);
    return Result;
}

// The slider's own style option (a protected member), to find where its thumb is drawn.
struct TSliderProbe : QSlider {
    using QSlider::initStyleOption;
};
// The using-declaration makes the protected QSlider::initStyleOption nameable here. Taking its
// address yields a pointer to a member of QSlider, so the caller can apply it with ->* to any
// QSlider, including the dialog's slider.
auto SliderStyleOption() {
    return &TSliderProbe::initStyleOption;
}

// The controls of one list page, so that both pages run through the same cases.
struct TPage {
    QListWidget* List;
    QLineEdit* Edit;
    QPushButton* Add;
    QPushButton* Remove;
    QPushButton* Clear;
    QPushButton* CheckAll;
    QPushButton* UncheckAll;
};

// Returns the keyword page's controls, or the filter page's; on the filter page the check-all and
// uncheck-all buttons are the ones suffixed 2.
TPage PageOf(TfrmTailOption& D, bool Filter) {
    if (Filter)
        return {D.lstFilter,
                D.edtFilterKeyword,
                D.btnAddFilterKeyword,
                D.btnRemoveFilterKeyword,
                D.btnClearFilterKeywords,
                D.btnAllCheck2,
                D.btnAllCancel2};
    return {D.lstKeywords,      D.edtKeyword,  D.btnAddKeyword, D.btnRemoveKeyword,
            D.btnClearKeywords, D.btnAllCheck, D.btnAllCancel};
}

// Each check box of the dialog with the option it carries.
struct TCheckOption {
    const char* Name;
    // Pointer to a QCheckBox member of the dialog, applied to an instance with .*.
    QCheckBox* TfrmTailOption::*Box;
    // Sets in a fresh record only the option this box carries; the capture-less lambdas convert to
    // this plain function pointer.
    void (*Set)(TTailOptions&);
};
// The three style rows assign KeywordStyle rather than OR into it, so each expects exactly one
// style flag and no other.
const TCheckOption CheckOptions[] = {
    {"OutCounter", &TfrmTailOption::chkOpCounter, [](TTailOptions& O) { O.OutCounter = true; }},
    {"OutDateTime", &TfrmTailOption::chkOpDateTime, [](TTailOptions& O) { O.OutDateTime = true; }},
    {"AllOutput", &TfrmTailOption::chkOpAllLog, [](TTailOptions& O) { O.AllOutput = true; }},
    {"CheckTimeStamp", &TfrmTailOption::chkWatchTimeStamp,
     [](TTailOptions& O) { O.CheckTimeStamp = true; }},
    {"CheckFileSize", &TfrmTailOption::chkWatchFileSize,
     [](TTailOptions& O) { O.CheckFileSize = true; }},
    {"UseKeyword", &TfrmTailOption::chkKeyword, [](TTailOptions& O) { O.UseKeyword = true; }},
    {"UseFilter", &TfrmTailOption::chkFilter, [](TTailOptions& O) { O.UseFilter = true; }},
    {"bold", &TfrmTailOption::chkKwBold, [](TTailOptions& O) { O.KeywordStyle = fsBold; }},
    {"italic", &TfrmTailOption::chkKwItalic, [](TTailOptions& O) { O.KeywordStyle = fsItalic; }},
    {"underline", &TfrmTailOption::chkKwUnderline,
     [](TTailOptions& O) { O.KeywordStyle = fsUnderline; }},
};

} // namespace

// Each slot builds its own dialog, so no state passes between slots except the code page set once
// in initTestCase.
class TestReOption : public QObject {
    Q_OBJECT

private slots:
    // Set before any slot so that byte-string keywords convert to display text the same way in
    // every test, which showsEntriesAsItems and entryEndingInLeadByteStaysApart rely on.
    void initTestCase() { platform::SetAnsiCodePage(platform::TCodePage::Cp932); }

    void recordSurvivesControls_data() {
        QTest::addColumn<TTailOptions>("options");
        // A default record must pass through the controls unchanged.
        QTest::newRow("all zero") << TTailOptions();
        QTest::newRow("every field set") << FullOptions();
        TTailOptions System = FullOptions();
        System.KeywordColor = clWindowText; // a system colour is kept as its value
        System.KeywordStyle = fsBold;
        // A negative interval must come back as it was, so the sleep box must not clamp it.
        System.SleepTime = -100;
        QTest::newRow("system colour, negative interval") << System;
    }
    // Loads the record into the controls, stores the controls into a default record and requires
    // equality under TTailOptions' operator==.
    void recordSurvivesControls() {
        QFETCH(TTailOptions, options);
        TfrmTailOption D;
        D.LoadOptions(options);
        TTailOptions Stored;
        D.StoreOptions(Stored);
        QVERIFY(Stored == options);
    }

    // Each check box shows its own option and stores into it, and into no other: a round trip
    // alone would not notice two boxes swapped both ways.
    void eachCheckBoxCarriesItsOption_data() {
        QTest::addColumn<int>("row");
        for (int Row = 0; Row < int(std::size(CheckOptions)); ++Row)
            QTest::newRow(CheckOptions[Row].Name) << Row;
    }
    // Two halves: load a record with only this option set and see just its box checked; then
    // reload defaults, check the box by hand, store, and expect exactly the same record.
    void eachCheckBoxCarriesItsOption() {
        QFETCH(int, row);
        const TCheckOption& Option = CheckOptions[row];
        TTailOptions Expected;
        Option.Set(Expected);
        TfrmTailOption D;
        D.LoadOptions(Expected);
        for (const TCheckOption& Other : CheckOptions)
            QVERIFY2((D.*Other.Box)->isChecked() == (&Other == &Option), Other.Name);

        // Reloading defaults first clears the box the first half checked, so the store below sees
        // only the one set by hand.
        D.LoadOptions(TTailOptions());
        (D.*Option.Box)->setChecked(true);
        TTailOptions Stored;
        D.StoreOptions(Stored);
        QVERIFY(Stored == Expected);
    }

    // Each comma-text entry becomes one item with its quoting undone, the flags set the check
    // marks, and nothing starts selected. A style of italic|underline checks exactly those two
    // boxes.
    void showsEntriesAsItems() {
        TfrmTailOption D;
        D.LoadOptions(FullOptions());
        QCOMPARE(Texts(D.lstKeywords),
                 (QStringList{"error", "two words", "a,b", "say \"hi\"", QStringLiteral("あ")}));
        QCOMPARE(Checks(D.lstKeywords), (QList<bool>{true, false, true, true, false}));
        QCOMPARE(Texts(D.lstFilter), (QStringList{"debug", "trace"}));
        QCOMPARE(Checks(D.lstFilter), (QList<bool>{false, true}));
        QVERIFY(D.lstKeywords->selectedItems().isEmpty());
        QVERIFY(D.chkKwItalic->isChecked() && D.chkKwUnderline->isChecked());
        QVERIFY(!D.chkKwBold->isChecked());
    }

    // Values outside the slider's 0..6 range are clamped by the slider: 9 shows as 6 and -2 as 0.
    void priorityPosition_data() {
        QTest::addColumn<int>("priority");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("label"); // the label level with the thumb
        QTest::newRow("idle") << 0 << 0 << QStringLiteral("最低");
        QTest::newRow("normal") << 3 << 3 << QStringLiteral("普通");
        QTest::newRow("time-critical") << 6 << 6 << QStringLiteral("最高");
        QTest::newRow("9 shows as 6") << 9 << 6 << QStringLiteral("最高");
        QTest::newRow("-2 shows as 0") << -2 << 0 << QStringLiteral("最低");
    }
    // The stored priority is the slider position, not the loaded value, so an out-of-range
    // priority comes back clamped.
    void priorityPosition() {
        QFETCH(int, priority);
        QFETCH(int, position);
        QFETCH(QString, label);
        TfrmTailOption D;
        TTailOptions O;
        O.Priority = priority;
        D.LoadOptions(O);
        QCOMPARE(D.trkThreadPriority->value(), position);
        D.StoreOptions(O);
        QCOMPARE(O.Priority, position);

        // The label nearest the thumb's height names the priority the position selects.
        D.show();
        QStyleOptionSlider Opt;
        (D.trkThreadPriority->*SliderStyleOption())(&Opt);
        const QRect Handle = D.trkThreadPriority->style()->subControlRect(
            QStyle::CC_Slider, &Opt, QStyle::SC_SliderHandle, D.trkThreadPriority);
        // Label geometry is relative to the label's parent. The thumb's centre is therefore mapped
        // into grpThread, so the comparison holds for labels placed directly in that group.
        const int ThumbY =
            D.trkThreadPriority->mapTo(static_cast<QWidget*>(D.grpThread), Handle.center()).y();
        // Keeps the label whose vertical centre is closest to the thumb; on a tie the earlier
        // label stays, because the test is strictly less-than.
        QLabel* Nearest = nullptr;
        for (QLabel* L : {D.Label1, D.Label2, D.Label3, D.Label4, D.Label5, D.Label6, D.Label7})
            if (!Nearest || qAbs(L->geometry().center().y() - ThumbY) <
                                qAbs(Nearest->geometry().center().y() - ThumbY))
                Nearest = L;
        QCOMPARE(Nearest->text(), label);
    }

    // With 300 entries and every flag set, only rows 0 to 255 load checked; rows 256 to 299 load
    // unchecked.
    void flagsOnlyForFirst256Items() {
        TTailOptions O;
        QList<QByteArray> Entries;
        for (int i = 0; i < 300; ++i)
            Entries << "k" + QByteArray::number(i);
        O.Keywords = ListToCommaText(Entries);
        O.KeywordFlags.fill(true);
        TfrmTailOption D;
        D.LoadOptions(O);
        QCOMPARE(D.lstKeywords->count(), 300);
        QList<bool> Expected(300, true);
        for (int i = 256; i < 300; ++i)
            Expected[i] = false;
        QCOMPARE(Checks(D.lstKeywords), Expected);

        // Checks every row, including 256 to 299, then stores and reloads. All 300 texts survive,
        // but the checks past row 255 do not.
        D.btnAllCheck->click();
        TTailOptions Stored;
        D.StoreOptions(Stored);
        QCOMPARE(Stored.Keywords, O.Keywords);
        D.LoadOptions(Stored);
        QCOMPARE(Checks(D.lstKeywords), Expected);
    }

    // The line limit is shown and stored by its box, within the range a pane holds sensibly;
    // a record without a limit of its own shows the default.
    void maxLinesBox_data() {
        // A limit of 0 means the record has none of its own and shows DefMaxLines; 10 is raised to
        // MinMaxLines. The text column expects group separators.
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("shown");
        QTest::addColumn<QString>("text");
        QTest::newRow("default") << 0 << int(DefMaxLines) << QStringLiteral("200,000");
        QTest::newRow("set") << 50000 << 50000 << QStringLiteral("50,000");
        QTest::newRow("below the range") << 10 << int(MinMaxLines) << QStringLiteral("1,000");
    }
    void maxLinesBox() {
        QFETCH(int, limit);
        QFETCH(int, shown);
        QFETCH(QString, text);
        TfrmTailOption D;
        TTailOptions O;
        O.MaxLines = limit;
        D.LoadOptions(O);
        QCOMPARE(D.edtMaxLines->value(), shown);
        QCOMPARE(D.edtMaxLines->text(), text);
        // isVisibleTo holds while the dialog itself is hidden, so this checks that the box sits on
        // the first tab rather than that it is on screen.
        QVERIFY(D.edtMaxLines->isVisibleTo(D.tabOption1));
        // Typed as a user types it.
        D.edtMaxLines->selectAll();
        QTest::keyClicks(D.edtMaxLines, QStringLiteral("30000"));
        D.StoreOptions(O);
        QCOMPARE(O.MaxLines, 30000);
    }

    // Unparsable and empty text store 0. A minus sign and a 0x prefix after leading blanks are
    // accepted. Full-width digits are not.
    void sleepTimeBox_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("stored");
        QTest::newRow("abc") << QStringLiteral("abc") << 0;
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("negative") << QStringLiteral("-100") << -100;
        QTest::newRow("hex with blanks") << QStringLiteral("  0x10") << 16;
        QTest::newRow("full-width digits") << QStringLiteral("１０") << 0;
    }
    void sleepTimeBox() {
        QFETCH(QString, text);
        QFETCH(int, stored);
        TfrmTailOption D;
        D.edtSleepTime->setText(text);
        TTailOptions O;
        // Any value other than the expected one here shows that StoreOptions kept the old field
        // instead of writing the parsed result.
        O.SleepTime = 777;
        D.StoreOptions(O);
        QCOMPARE(O.SleepTime, stored);
        // The minimum int is written as -2147483647 - 1 because the literal 2147483648 does not
        // fit in an int; the box must show it in full.
        D.SetSleepTime(-2147483647 - 1);
        QCOMPARE(D.edtSleepTime->text(), QStringLiteral("-2147483648"));
    }

    void listButtons_data() {
        QTest::addColumn<bool>("filterPage");
        QTest::newRow("keywords") << false;
        QTest::newRow("filter") << true;
    }
    // Runs the same sequence on either page: add, remove, check and uncheck all, store, clear.
    void listButtons() {
        QFETCH(bool, filterPage);
        TfrmTailOption D;
        const TPage P = PageOf(D, filterPage);

        P.Add->click(); // empty box: nothing
        QCOMPARE(P.List->count(), 0);
        // Adding keeps surrounding blanks and allows duplicates; each add empties the edit box and
        // checks the new item.
        for (const QString& Word :
             {QStringLiteral(" a b "), QStringLiteral("x"), QStringLiteral("x")}) {
            P.Edit->setText(Word);
            P.Add->click();
            QVERIFY(P.Edit->text().isEmpty());
        }
        QCOMPARE(Texts(P.List), (QStringList{" a b ", "x", "x"}));
        QCOMPARE(Checks(P.List), (QList<bool>{true, true, true}));
        P.Edit->setText(QStringLiteral("p\r\n\nq\n")); // pasted lines: one item each
        P.Add->click();
        QCOMPARE(Texts(P.List), (QStringList{" a b ", "x", "x", "p", "q"}));
        // Deletes the two pasted items from the end, so index 3 still points at "p" when it is
        // removed.
        delete P.List->item(4);
        delete P.List->item(3);

        // Unchecks row 0 so that the later check shows remove leaves the surviving items' states
        // alone.
        P.List->item(0)->setCheckState(Qt::Unchecked);
        P.Remove->click(); // nothing selected: nothing removed
        QCOMPARE(P.List->count(), 3);
        // Selecting row 1 removes only the first "x"; the duplicate in row 2 moves up.
        P.List->item(1)->setSelected(true);
        P.Remove->click();
        QCOMPARE(Texts(P.List), (QStringList{" a b ", "x"}));
        QCOMPARE(Checks(P.List), (QList<bool>{false, true}));

        P.UncheckAll->click();
        QCOMPARE(Checks(P.List), (QList<bool>{false, false}));
        P.CheckAll->click();
        QCOMPARE(Checks(P.List), (QList<bool>{true, true}));

        TTailOptions O;
        D.StoreOptions(O);
        // Takes the byte field of the page under test; its comma text must decode to the same
        // entries with their blanks kept.
        const QByteArray Text = filterPage ? O.Filter : O.Keywords;
        QCOMPARE(CommaTextToList(Text), (QList<QByteArray>{" a b ", "x"}));

        P.Clear->click();
        QCOMPARE(P.List->count(), 0);
        // The other page is untouched.
        QCOMPARE(PageOf(D, !filterPage).List->count(), 0);
    }

    // An entry cut after a lead byte (hand-edited) stays an entry of its own when a keyword is
    // added after it and the list is stored.
    void entryEndingInLeadByteStaysApart() {
        TfrmTailOption D;
        TTailOptions O;
        O.Keywords = "x,ab\x83";
        D.LoadOptions(O);
        // Storing must separate the cut entry from "new" with a comma of its own, so reading back
        // gives three entries, not two.
        D.edtKeyword->setText(QStringLiteral("new"));
        D.btnAddKeyword->click();
        D.StoreOptions(O);
        QCOMPARE(CommaTextToList(O.Keywords), (QList<QByteArray>{"x", "ab\x83", "new"}));
        D.LoadOptions(O);
        QCOMPARE(D.lstKeywords->count(), 3);
    }

    // 削除 deletes the selected entry and leaves nothing selected, so a second press deletes
    // nothing more.
    void removeDeletesOneEntry_data() {
        QTest::addColumn<bool>("filterPage");
        QTest::newRow("keywords") << false;
        QTest::newRow("filter") << true;
    }
    // Clicks with the real mouse so that the selection comes from the list view, as it does for a
    // user.
    void removeDeletesOneEntry() {
        QFETCH(bool, filterPage);
        TfrmTailOption D;
        TTailOptions O;
        O.Keywords = O.Filter = "a,b,c";
        O.KeywordFlags.fill(true);
        O.FilterFlags.fill(true);
        D.LoadOptions(O);
        D.show();
        // Clicks sent to a viewport that is not yet exposed would not select anything.
        QVERIFY(QTest::qWaitForWindowExposed(&D));
        const TPage P = PageOf(D, filterPage);
        // The list must be on the current tab to receive the click; index 1 holds the keyword list
        // and index 2 the filter list.
        D.pgcOptions->setCurrentIndex(filterPage ? 2 : 1);
        QTest::mouseClick(P.List->viewport(), Qt::LeftButton, {},
                          P.List->visualItemRect(P.List->item(1)).center());
        QCOMPARE(P.List->selectedItems().size(), 1);
        QTest::mouseClick(P.Remove, Qt::LeftButton);
        // The second press finds nothing selected and must leave "a" and "c" in place.
        QTest::mouseClick(P.Remove, Qt::LeftButton);
        QCOMPARE(Texts(P.List), (QStringList{"a", "c"}));
        QVERIFY(P.List->selectedItems().isEmpty());
        D.StoreOptions(O);
        QCOMPARE(CommaTextToList(filterPage ? O.Filter : O.Keywords),
                 (QList<QByteArray>{"a", "c"}));
    }

    void colourDialogRemembersLastColour() {
        testsupport::TDialogHooksGuard Hooks;
        QList<QColor> OpenedOn;
        QList<QColor> Answers{QColor(255, 0, 0), QColor(), QColor(0, 0, 255)};
        // The hook records the colour each opening starts from and answers from Answers in order.
        // An invalid QColor stands for cancel: it returns false and leaves Color as it was.
        dialoghooks::ColorDialog.Set([&](QColor& Color) {
            OpenedOn << Color;
            const QColor Answer = Answers.takeFirst();
            if (!Answer.isValid())
                return false;
            Color = Answer;
            return true;
        });
        TfrmTailOption D;
        TTailOptions O;
        O.KeywordColor = 0x00123456;
        D.LoadOptions(O);

        D.pnlKwColorClick(); // confirms red
        D.StoreOptions(O);
        QCOMPARE(O.KeywordColor, clRed);
        // Loading defaults sets the panel to black, so the cancelled dialog below must leave
        // black.
        D.LoadOptions(TTailOptions());
        D.pnlKwColorClick(); // cancelled: panel keeps black
        D.StoreOptions(O);
        QCOMPARE(O.KeywordColor, clBlack);
        D.pnlKwColorClick(); // confirms blue
        D.StoreOptions(O);
        // A confirmed QColor(0, 0, 255) is stored with blue in the third byte from the right.
        QCOMPARE(O.KeywordColor, TColor(0x00FF0000));
        // The dialog starts from the last colour confirmed in it, not from the panel. It opens on
        // black even though the panel held 0x00123456, then on red twice, because the cancel did
        // not change it.
        QCOMPARE(OpenedOn, (QList<QColor>{Qt::black, QColor(255, 0, 0), QColor(255, 0, 0)}));

        // A click on the panel opens the dialog.
        Answers << QColor(0, 255, 0);
        // A real mouse click on the panel must reach the same handler and consume the green answer
        // appended just before.
        QTest::mouseClick(D.pnlKwColor, Qt::LeftButton);
        D.StoreOptions(O);
        QCOMPARE(O.KeywordColor, TColor(0x0000FF00));
    }

    // Page 2 is selected before showing, so showing must switch back to page 0. The frame is
    // centred on its screen with integer halving, and the client area has a fixed size.
    void showsFirstPageCentred() {
        TfrmTailOption D;
        D.pgcOptions->setCurrentIndex(2);
        D.show();
        QCOMPARE(D.pgcOptions->currentIndex(), 0);
        QCOMPARE(D.pgcOptions->tabText(0), QStringLiteral("全般の設定"));
        const QRect Screen = D.screen()->geometry();
        const QRect Outer = D.frameGeometry();
        QCOMPARE(Outer.left() - Screen.left(), (Screen.width() - Outer.width()) / 2);
        QCOMPARE(Outer.top() - Screen.top(), (Screen.height() - Outer.height()) / 2);
        QCOMPARE(D.size(), QSize(432, 356));
    }

    void escapeDoesNotCloseButCloseBoxCancels() {
        TfrmTailOption D;
        D.show();
        // Presets a result that is neither Accepted nor Rejected, so the Rejected checked at the
        // end can only come from close().
        D.setResult(-1);
        QTest::keyClick(&D, Qt::Key_Escape);
        QVERIFY(D.isVisible());
        QTest::keyClick(D.edtSleepTime, Qt::Key_Return); // no default button
        QVERIFY(D.isVisible());
        D.close();
        QVERIFY(!D.isVisible());
        QCOMPARE(D.result(), int(QDialog::Rejected));
    }

    // An entry's match kind and look stay with it through delete, reorder and add; a new entry
    // takes the boxes' kind; a pattern that does not compile is refused with its reason and
    // place, in the add box and in the kind boxes.
    void rulesStayWithTheirEntries() {
        testsupport::TDialogHooksGuard Hooks;
        QStringList Refusals;
        // Records every message box and answers OK, so refusals can be counted and read without a
        // real dialog.
        dialoghooks::MessageDlg.Set([&](const platform::TMessageBoxRequest& Request) {
            Refusals << Request.Text;
            return platform::TMsgDlgBtn::OK;
        });
        TTailOptions O;
        // "c(" loads as a plain entry; it only becomes a problem once it is made a regular
        // expression below.
        O.Keywords = "a,b,c(";
        O.KeywordFlags.fill(true);
        // Red is the look of entry a, at index 0. The stored looks at the end follow their
        // entries: Blue with c( in row 0, Red with a in row 1.
        const TKeywordLook Red{true, 0x0000FF, clNone, fsBold};
        O.KeywordMatch = {TMatchKind{}, TMatchKind{false, false, false}, TMatchKind{}};
        O.KeywordLooks = {Red};
        TfrmTailOption D;
        D.LoadOptions(O);

        // Delete b, move c( to the top, add d as a whole-word regular expression.
        D.lstKeywords->setCurrentRow(1);
        D.btnRemoveKeyword->click();
        // Moves c( from row 1 to row 0 through the model, as a drag would; its match kind and look
        // must move with the row.
        QVERIFY(D.lstKeywords->model()->moveRow(QModelIndex(), 1, QModelIndex(), 0));
        QCOMPARE(D.lstKeywords->item(0)->text(), QStringLiteral("c("));
        // With nothing selected, the kind boxes set next describe the new entry instead of
        // changing c(.
        D.lstKeywords->clearSelection();
        D.chkKwWholeWord->setChecked(true);
        D.chkKwRegex->setChecked(true);
        D.edtKeyword->setText(QStringLiteral("d+"));
        D.btnAddKeyword->click();
        QVERIFY(Refusals.isEmpty());

        // A bad pattern is refused: the reason with its place, nothing added, the text kept.
        D.edtKeyword->setText(QStringLiteral("ab(c"));
        D.btnAddKeyword->click();
        QCOMPARE(Refusals.size(), 1);
        // "ab(c" has four characters, so the reported place, counted from 1, is just past the end
        // of the pattern.
        QVERIFY2(Refusals.first().contains(QStringLiteral("5 文字目")),
                 qPrintable(Refusals.first()));
        QCOMPARE(D.lstKeywords->count(), 3);
        QCOMPARE(D.edtKeyword->text(), QStringLiteral("ab(c"));

        // Making c( a regular expression is refused too; the box goes back.
        D.lstKeywords->setCurrentRow(0);
        QVERIFY(!D.chkKwRegex->isChecked());
        D.chkKwRegex->setChecked(true);
        QCOMPARE(Refusals.size(), 2);
        QVERIFY(!D.chkKwRegex->isChecked());
        // a ignores case from now on.
        D.lstKeywords->setCurrentRow(1);
        D.chkKwMatchCase->setChecked(false);

        // c( gets a look of its own through the look dialog.
        const TKeywordLook Blue{true, 0xFF0000, 0x00FFFF, fsItalic};
        // Fills the look dialog as a user would and accepts it; the look applies to the row
        // selected just below.
        dialoghooks::KeywordLookDialog.Set([&](TKeywordLookDialog& L) {
            L.chkOwnLook->setChecked(true);
            L.pnlColor->SetColor(Blue.Color);
            L.chkBackground->setChecked(true);
            L.pnlBackground->SetColor(Blue.Background);
            L.chkBold->setChecked(false);
            L.chkItalic->setChecked(true);
            return int(QDialog::Accepted);
        });
        D.lstKeywords->setCurrentRow(0);
        D.btnKeywordLook->click();
        // The item's foreground shows the new look's colour; 0xFF0000 displays as QColor(0, 0,
        // 255), the same byte order as in the colour test.
        QCOMPARE(D.lstKeywords->item(0)->foreground().color(), QColor(0, 0, 255));

        TTailOptions Stored;
        D.StoreOptions(Stored);
        // The comma text follows the list order after the move and the add, and none of these
        // entries needs quoting.
        QCOMPARE(Stored.Keywords, QByteArray("c(,a,d+"));
        QCOMPARE(Stored.KeywordMatch,
                 (QList<TMatchKind>{TMatchKind{}, TMatchKind{false, false, false},
                                    TMatchKind{true, true, true}}));
        QCOMPARE(Stored.KeywordLooks, (QList<TKeywordLook>{Blue, Red}));
    }
};

QTEST_MAIN(TestReOption)
#include "tst_tailoptiondialog.moc"
