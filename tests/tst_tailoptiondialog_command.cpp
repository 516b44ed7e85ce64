// SPDX-License-Identifier: GPL-3.0-or-later
// The options command of the main window: the dialog edits a copy of the options, OK replaces
// them, Cancel and the close box change nothing; keywords survive the dialog, the record and
// the settings file.

#include "dialogs/TailOptionDialog.h"
#include "mainform/MainForm.h"
#include "platform/CodePage.h"
#include "settings/SettingsFile.h"
#include "tests/support/DialogHooksGuard.h"
#include "tests/support/TestSupport.h"
#include "tests/support/WindowControls.h"
#include "widgets/StatusBar.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>

namespace {

QList<bool> Checks(const QListWidget* List) {
    QList<bool> Result;
    for (int i = 0; i < List->count(); ++i)
        Result << (List->item(i)->checkState() == Qt::Checked);
    return Result;
}

} // namespace

// Each slot builds a new main form over a settings file in a temporary directory, with the dialog
// hooks held by a guard. cleanup drops the form first, then the hooks, then the settings file
// name.
class TestReOptionCommand : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    std::unique_ptr<TMainForm> FForm;
    // optional lets init create a fresh guard for each slot and cleanup end it before the next
    // one.
    std::optional<testsupport::TDialogHooksGuard> Hooks;

    // Runs the command; Edit acts on the shown dialog and returns how it ends.
    void RunDialog(const std::function<void(TfrmTailOption&)>& Edit) {
        // The hook receives the dialog the command created, shows it, lets Edit act, hides it and
        // returns its result as the dialog's outcome. Edit must therefore end with OK, Cancel or
        // the close box.
        dialoghooks::TailOptionDialog.Set([&](TfrmTailOption& D) {
            D.show();
            Edit(D);
            D.hide();
            return D.result();
        });
        FForm->miTailOptionsClick(nullptr);
    }

private slots:
    void initTestCase() { platform::SetAnsiCodePage(platform::TCodePage::Cp932); }
    void init() {
        Hooks.emplace();
        // Points the settings at the temporary directory, so each form reads and writes there.
        SetSettingsFileName(FDir.filePath(QStringLiteral("vantrel.ini")));
        FForm = std::make_unique<TMainForm>();
    }
    void cleanup() {
        FForm.reset();
        Hooks.reset();
        SetSettingsFileName(QString());
    }

    void cancelChangesNothing_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void cancelChangesNothing() {
        QFETCH(bool, closeBox);
        // A priority of 9 loads as 6 and would come back changed if the dialog stored anything on
        // cancel.
        TTailOptions Options = FForm->TailOptions();
        Options.Priority = 9;
        Options.Keywords = "one";
        FForm->SetTailOptions(Options);
        // The snapshot is taken from the form after setting it, so the comparison uses what the
        // form actually holds.
        const TTailOptions Before = FForm->TailOptions();
        RunDialog([&](TfrmTailOption& D) {
            D.chkOpCounter->setChecked(true);
            D.btnAllCheck->click();
            D.edtSleepTime->setText(QStringLiteral("5"));
            D.edtKeyword->setText(QStringLiteral("typed, not added"));
            D.edtFilterKeyword->setText(QStringLiteral("also typed"));
            closeBox ? (void)D.close() : D.btnCancel->click();
        });
        QVERIFY(FForm->TailOptions() == Before);

        // The next opening shows the record again; the add boxes keep their text.
        RunDialog([&](TfrmTailOption& D) {
            QVERIFY(!D.chkOpCounter->isChecked());
            // "one" was unchecked in the record; the check-all done before cancelling must not
            // have been kept.
            QCOMPARE(Checks(D.lstKeywords), QList<bool>{false});
            QCOMPARE(D.edtSleepTime->text(), QString::number(Before.SleepTime));
            QCOMPARE(D.edtKeyword->text(), QStringLiteral("typed, not added"));
            QCOMPARE(D.edtFilterKeyword->text(), QStringLiteral("also typed"));
            D.btnCancel->click();
        });
    }

    void okReplacesTheRecord() {
        TTailOptions Options = FForm->TailOptions();
        Options.Priority = 9;
        FForm->SetTailOptions(Options);
        RunDialog([](TfrmTailOption& D) {
            // Priority 9 shows at the slider's maximum, and OK stores that position, 6.
            QCOMPARE(D.trkThreadPriority->value(), D.trkThreadPriority->maximum());
            D.chkWatchTimeStamp->setChecked(true);
            D.btnOk->click();
        });
        QCOMPARE(FForm->TailOptions().Priority, 6);
        QVERIFY(FForm->TailOptions().CheckTimeStamp);
    }

    void keywordsSurviveDialogRecordAndFile() {
        const QStringList Typed{QStringLiteral("two words"), QStringLiteral("a,b"),
                                QStringLiteral("say \"hi\""), QStringLiteral(" 全角　空白 "),
                                QStringLiteral("\"")};
        RunDialog([&](TfrmTailOption& D) {
            for (const QString& Word : Typed) {
                D.edtKeyword->setText(Word);
                D.btnAddKeyword->click();
                D.edtFilterKeyword->setText(Word);
                D.btnAddFilterKeyword->click();
            }
            D.lstFilter->item(1)->setCheckState(Qt::Unchecked);
            D.btnOk->click();
        });
        QList<QByteArray> Expected;
        // The expected bytes are the typed text converted to the ANSI code page set in
        // initTestCase.
        for (const QString& Word : Typed)
            Expected << platform::DisplayToAnsi(Word);
        QCOMPARE(CommaTextToList(FForm->TailOptions().Keywords), Expected);

        // Saves the settings, then builds a new form that reads the file back; it must hold the
        // same record.
        FForm->SaveSettings();
        const TTailOptions Saved = FForm->TailOptions();
        FForm = std::make_unique<TMainForm>();
        QVERIFY(FForm->TailOptions() == Saved);
        RunDialog([&](TfrmTailOption& D) {
            QStringList Shown;
            for (int i = 0; i < D.lstFilter->count(); ++i)
                Shown << D.lstFilter->item(i)->text();
            QCOMPARE(Shown, Typed);
            // Row 1 was unchecked before OK, and that flag survives the file.
            QCOMPARE(Checks(D.lstFilter), (QList<bool>{true, false, true, true, true}));
            D.btnCancel->click();
        });
    }

    // Status tips from the colour panel and the underline box must appear in the main form's
    // status bar. The box carries no tooltip, and the bar keeps the last hint after the dialog
    // closes.
    void styleHintsGoToTheStatusBar() {
        RunDialog([&](TfrmTailOption& D) {
            for (QWidget* Control :
                 {static_cast<QWidget*>(D.pnlKwColor), static_cast<QWidget*>(D.chkKwUnderline)}) {
                QStatusTipEvent Hover(Control->statusTip());
                QCoreApplication::sendEvent(Control, &Hover);
                QCOMPARE(StatusBarOf(FForm)->SimpleText(), Control->statusTip());
            }
            QVERIFY(D.chkKwUnderline->toolTip().isEmpty());
            D.btnCancel->click();
        });
        QCOMPARE(StatusBarOf(FForm)->SimpleText(),
                 QStringLiteral("強調文字にアンダーラインを付けます。"));
    }

    // Options confirmed while lines arrive apply to the next line read, without a stop: a new
    // keyword marks it, numbering goes on from the lines read before, and no line is lost.
    void confirmedOptionsApplyAtOnce() {
        const QString Log = FDir.filePath(QStringLiteral("app.log"));
        testsupport::WriteFile(Log, QByteArray());
        TTailOptions Options = FForm->TailOptions();
        // A 5 ms interval keeps polling quick; the log starts empty.
        Options.SleepTime = 5;
        FForm->SetTailOptions(Options);
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        FForm->TailFile(Log);
        // Waits for at least one poll of the empty file, so the lines appended next are read as
        // new lines.
        QTRY_VERIFY(FForm->TailThread() && FForm->TailThread()->PollCount() > 0);
        auto Append = [&Log](int From, int To) {
            QByteArray Lines;
            for (int I = From; I <= To; ++I)
                Lines += "line " + QByteArray::number(I) + '\n';
            testsupport::AppendToFile(Log, Lines);
        };
        Append(1, 50);
        QTRY_COMPARE(MainEditorOf(FForm)->LineCount(), 50);

        RunDialog([&](TfrmTailOption& D) {
            // Lines keep arriving while the dialog is open.
            Append(51, 100);
            D.chkOpCounter->setChecked(true);
            D.chkKeyword->setChecked(true);
            D.edtKeyword->setText(QStringLiteral("line 101"));
            D.btnAddKeyword->click();
            D.btnOk->click();
        });
        Append(101, 150);
        QTRY_COMPARE(MainEditorOf(FForm)->LineCount(), 150);
        const QStringList Lines = MainEditorOf(FForm)->Lines();
        // Every line must still end with its own text in order, so none is lost or repeated across
        // the change of options.
        for (int I = 1; I <= 150; ++I)
            QVERIFY2(Lines.at(I - 1).endsWith(QStringLiteral("line %1").arg(I)),
                     qPrintable(Lines.at(I - 1)));
        QCOMPARE(Lines.first(), QStringLiteral("line 1"));
        QCOMPARE(Lines.at(100), QStringLiteral("[00101] line 101"));
        QCOMPARE(SubEditorOf(FForm)->Lines(), QStringList{QStringLiteral("[00101] line 101")});
        QVERIFY(FForm->TailThread());
    }

    // The same 256-row limit seen through the main form: row 280 is checked before OK, yet it
    // shows unchecked on the next opening.
    void marksPast256AreNotKept() {
        QList<QByteArray> Entries;
        for (int i = 0; i < 300; ++i)
            Entries << "k" + QByteArray::number(i);
        TTailOptions Options = FForm->TailOptions();
        Options.Keywords = ListToCommaText(Entries);
        Options.KeywordFlags.fill(true);
        FForm->SetTailOptions(Options);
        RunDialog([](TfrmTailOption& D) {
            QList<bool> Expected(300, true);
            for (int i = 256; i < 300; ++i)
                Expected[i] = false;
            QCOMPARE(Checks(D.lstKeywords), Expected);
            D.lstKeywords->item(280)->setCheckState(Qt::Checked);
            D.btnOk->click();
        });
        RunDialog([](TfrmTailOption& D) {
            QCOMPARE(D.lstKeywords->count(), 300);
            QCOMPARE(D.lstKeywords->item(280)->checkState(), Qt::Unchecked);
            D.btnCancel->click();
        });
    }
};

QTEST_MAIN(TestReOptionCommand)
#include "tst_tailoptiondialog_command.moc"
