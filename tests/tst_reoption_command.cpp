// The options command of the main window: the dialog edits a copy of the options, OK replaces
// them, Cancel and the close box change nothing; keywords survive the dialog, the record and
// the settings file.

#include "app/StatusBar.h"
#include "app/remain.h"
#include "platform/CodePage.h"
#include "settings/SettingsFile.h"
#include "settings/reoption.h"
#include "tests/support/TestSupport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace {

// Returns the check state of each item, in list order, as true for Qt::Checked.
QList<bool> Checks(const QListWidget* List) {
    QList<bool> Result;
    for (int i = 0; i < List->count(); ++i)
        Result << (List->item(i)->checkState() == Qt::Checked);
    return Result;
}

} // namespace

class TestReOptionCommand : public QObject {
    Q_OBJECT

    QTemporaryDir FDir;
    // Created anew in init, after the settings file name is set, so each test's window works with
    // that test's file.
    std::unique_ptr<TMainForm> FForm;

    // Runs the command; Edit acts on the shown dialog and returns how it ends.
    void RunDialog(const std::function<void(TfrmTailOption&)>& Edit) {
        // The hook takes the place of the modal run: it shows the dialog, lets Edit act on it,
        // hides it and gives back the result that OK, Cancel or the close box set; cleanup clears
        // it.
        TfrmTailOption::SetModalHook([&](TfrmTailOption& D) {
            D.show();
            Edit(D);
            D.hide();
            return D.result();
        });
        FForm->miTailOptionsClick(nullptr);
    }

private slots:
    // Code page 932 is set for the whole run, so Japanese keywords convert to ANSI bytes with it.
    void initTestCase() { platform::SetAnsiCodePage(platform::TCodePage::Cp932); }
    void init() {
        SetSettingsFileName(FDir.filePath(QStringLiteral("vantrel.ini")));
        FForm = std::make_unique<TMainForm>();
    }
    void cleanup() {
        FForm.reset();
        TfrmTailOption::SetModalHook({});
        // The window is destroyed before the hook and the settings file name are cleared.
        SetSettingsFileName(QString());
    }

    void cancelChangesNothing_data() {
        QTest::addColumn<bool>("closeBox");
        QTest::newRow("Cancel") << false;
        QTest::newRow("close box") << true;
    }
    void cancelChangesNothing() {
        QFETCH(bool, closeBox);
        FForm->FTailOptions.Priority = 9;
        FForm->FTailOptions.Keywords = "one";
        // Values that differ from the defaults, so an unchanged record can be told from a reset
        // one.
        const TTailOptions Before = FForm->FTailOptions;
        RunDialog([&](TfrmTailOption& D) {
            D.chkOpCounter->setChecked(true);
            D.btnAllCheck->click();
            D.edtSleepTime->setText(QStringLiteral("5"));
            D.edtKeyword->setText(QStringLiteral("typed, not added"));
            D.edtFilterKeyword->setText(QStringLiteral("also typed"));
            closeBox ? (void)D.close() : D.btnCancel->click();
        });
        QVERIFY(FForm->FTailOptions == Before);

        // The next opening shows the record again; the add boxes keep their text.
        RunDialog([&](TfrmTailOption& D) {
            QVERIFY(!D.chkOpCounter->isChecked());
            // The keyword "one" comes back unchecked, as the record holds it, even though Check
            // all was clicked before Cancel.
            QCOMPARE(Checks(D.lstKeywords), QList<bool>{false});
            QCOMPARE(D.edtSleepTime->text(), QString::number(Before.SleepTime));
            QCOMPARE(D.edtKeyword->text(), QStringLiteral("typed, not added"));
            QCOMPARE(D.edtFilterKeyword->text(), QStringLiteral("also typed"));
            D.btnCancel->click();
        });
    }

    void okReplacesTheRecord() {
        FForm->FTailOptions.Priority = 9;
        RunDialog([](TfrmTailOption& D) {
            // A priority of 9 is shown with the slider at its top.
            QCOMPARE(D.trkThreadPriority->value(), D.trkThreadPriority->maximum());
            D.chkWatchTimeStamp->setChecked(true);
            D.btnOk->click();
        });
        // OK stores the slider's top position as 6.
        QCOMPARE(FForm->FTailOptions.Priority, 6);
        QVERIFY(FForm->FTailOptions.CheckTimeStamp);
    }

    void keywordsSurviveDialogRecordAndFile() {
        // Blanks, a comma, quotes, full-width blanks and a lone quote: each needs quoting to come
        // through the comma text intact.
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
            // Only the second filter entry is unchecked, which the check states shown after the
            // reload must match.
            D.lstFilter->item(1)->setCheckState(Qt::Unchecked);
            D.btnOk->click();
        });
        QList<QByteArray> Expected;
        for (const QString& Word : Typed)
            Expected << platform::DisplayToAnsi(Word);
        // The record holds the words as ANSI bytes in comma text, and parsing that text gives back
        // each word exactly.
        QCOMPARE(CommaTextToList(FForm->FTailOptions.Keywords), Expected);

        FForm->SaveSettings();
        const TTailOptions Saved = FForm->FTailOptions;
        // A new window reads the file just saved and must rebuild the same record.
        FForm = std::make_unique<TMainForm>();
        QVERIFY(FForm->FTailOptions == Saved);
        RunDialog([&](TfrmTailOption& D) {
            QStringList Shown;
            for (int i = 0; i < D.lstFilter->count(); ++i)
                Shown << D.lstFilter->item(i)->text();
            QCOMPARE(Shown, Typed);
            QCOMPARE(Checks(D.lstFilter), (QList<bool>{true, false, true, true, true}));
            D.btnCancel->click();
        });
    }

    void styleHintsGoToTheStatusBar() {
        RunDialog([&](TfrmTailOption& D) {
            for (QWidget* Control :
                 {static_cast<QWidget*>(D.pnlKwColor), static_cast<QWidget*>(D.chkKwUnderline)}) {
                // Hovering is imitated by sending each control's status tip event directly.
                QStatusTipEvent Hover(Control->statusTip());
                QCoreApplication::sendEvent(Control, &Hover);
                QCOMPARE(FForm->StatusBar->SimpleText(), Control->statusTip());
            }
            QVERIFY(D.chkKwUnderline->toolTip().isEmpty());
            D.btnCancel->click();
        });
        // After Cancel, the status bar still shows the last tip it was given, the underline box's.
        QCOMPARE(FForm->StatusBar->SimpleText(),
                 QStringLiteral("強調文字にアンダーラインを付けます。"));
    }

    void confirmedOptionsWaitForTheNextStart() {
        const QString Log = FDir.filePath(QStringLiteral("app.log"));
        testsupport::WriteFile(Log, QByteArray());
        // A short sleep time so the thread polls the log quickly.
        FForm->FTailOptions.SleepTime = 5;
        FForm->show();
        QVERIFY(QTest::qWaitForWindowExposed(FForm.get()));
        FForm->TailFile(Log);
        // The thread is running before the options change, which is the case this test is about.
        QTRY_VERIFY(FForm->FTailThread && FForm->FTailThread->PollCount() > 0);

        RunDialog([](TfrmTailOption& D) {
            D.chkOpCounter->setChecked(true);
            D.btnOk->click();
        });
        QVERIFY(FForm->FTailOptions.OutCounter);
        testsupport::AppendToFile(Log, "one\n");
        // The running thread keeps the options it started with, so no counter appears.
        QTRY_COMPARE(FForm->MainEditor->Lines(), QStringList{QStringLiteral("one")});

        FForm->TailEndCmd->Execute();
        FForm->TailStartCmd->Execute();
        // A restarted thread reads the confirmed options and numbers lines from 00001.
        QTRY_VERIFY(FForm->FTailThread && FForm->FTailThread->PollCount() > 0);
        testsupport::AppendToFile(Log, "two\n");
        QTRY_COMPARE(FForm->MainEditor->Lines(),
                     (QStringList{QStringLiteral("one"), QStringLiteral("[00001] two")}));
    }

    void marksPast256AreNotKept() {
        QList<QByteArray> Entries;
        for (int i = 0; i < 300; ++i)
            Entries << "k" + QByteArray::number(i);
        FForm->FTailOptions.Keywords = ListToCommaText(Entries);
        // Every flag the record holds is set, yet the dialog shows only the first 256 checked.
        FForm->FTailOptions.KeywordFlags.fill(true);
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
            // Checking entry 280 before OK is not kept, because marks past 256 are not stored.
            QCOMPARE(D.lstKeywords->item(280)->checkState(), Qt::Unchecked);
            D.btnCancel->click();
        });
    }
};

QTEST_MAIN(TestReOptionCommand)
#include "tst_reoption_command.moc"
