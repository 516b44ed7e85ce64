// SPDX-License-Identifier: GPL-3.0-or-later
// The about box's figures: formatting of the total and the load, and fresh figures for every
// box.

#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QtTest>

#include "dialogs/AboutBox.h"
#include "mainform/MainForm.h"
#include "platform/MemoryStatus.h"
#include "tests/support/DialogHooksGuard.h"
#include "tests/support/WindowControls.h"

class TestAbout : public QObject {
    Q_OBJECT
private slots:
    // The query is reset after each test, so a lambda that captured a test's locals by reference
    // is never called once that test has ended.
    void cleanup() { platform::SetMemoryQuery({}); }

    // The rows expect bytes divided by 1024 and rounded half up. 1048576000/1024 is 1024000.
    // 1535/1024 is about 1.499 and gives 1, while 1536/1024 is exactly 1.5 and gives 2.
    // 17179869184, which does not fit in 32 bits, gives 16777216.
    void physMemText_data() {
        QTest::addColumn<quint64>("Bytes");
        QTest::addColumn<QString>("Digits"); // '_' stands for the locale's group separator
        QTest::newRow("1,048,576,000 bytes") << quint64(1048576000) << "1_024_000";
        QTest::newRow("rounds to whole KB") << quint64(1535) << "1";
        QTest::newRow("half rounds up") << quint64(1536) << "2";
        QTest::newRow("beyond 32 bits") << quint64(17179869184ULL) << "16_777_216";
    }
    // Swapping '_' for the locale's group separator lets the same rows pass under any locale.
    void physMemText() {
        QFETCH(quint64, Bytes);
        QFETCH(QString, Digits);
        const QString Expected =
            QString(Digits).replace(QLatin1Char('_'), QLocale().groupSeparator()) + " KB";
        QCOMPARE(TAboutBox::FormatPhysMem(Bytes), Expected);
    }

    // Figures is captured by reference, so assigning it between the boxes changes what the second
    // box's query returns: 2048 MiB gives 2097152 KB. Checking the first box again shows its
    // labels keep the figures read when that box was made.
    void boxShowsQueryFiguresAnewEachTime() {
        platform::TMemoryStatus Figures{1048576000, 0};
        platform::SetMemoryQuery([&] { return Figures; });
        TAboutBox First;
        const QString Sep = QLocale().groupSeparator();
        QCOMPARE(First.PhysMem->text(), QString("1_024_000 KB").replace(QLatin1Char('_'), Sep));
        QCOMPARE(First.FreeRes->text(), QString("0 %"));
        QCOMPARE(First.windowTitle(), QString("About Vantrel"));

        Figures = {2048ULL * 1024 * 1024, 37};
        TAboutBox Second;
        QCOMPARE(Second.PhysMem->text(), QString("2_097_152 KB").replace(QLatin1Char('_'), Sep));
        QCOMPARE(Second.FreeRes->text(), QString("37 %"));
        // The first box keeps the figures of its own moment.
        QCOMPARE(First.FreeRes->text(), QString("0 %"));
    }

    // Hooks is declared before Form, so the window is destroyed first and the About hook is
    // restored last. The hook returns Rejected in place of a modal loop. Load changes between the
    // two commands, so "10 %" and then "55 %" show that each box queried anew. Each QPointer
    // becomes null once its box is deleted.
    void helpAboutOpensAFreshBoxEachTime() {
        testsupport::TDialogHooksGuard Hooks;
        TMainForm Form;
        int Load = 10;
        platform::SetMemoryQuery([&] { return platform::TMemoryStatus{1048576000, Load}; });
        QStringList Shown;
        QList<QPointer<TAboutBox>> Boxes;
        dialoghooks::AboutBox.Set([&](TAboutBox& Box) {
            Shown << Box.FreeRes->text();
            Boxes << QPointer<TAboutBox>(&Box);
            return int(QDialog::Rejected);
        });
        Form.HelpAbout(ControlOf<TAction>(Form, "HelpAboutItem"));
        Load = 55;
        Form.HelpAbout(ControlOf<TAction>(Form, "HelpAboutItem"));
        QCOMPARE(Shown, QStringList({"10 %", "55 %"}));
        // Each box is gone once its modal loop has ended.
        QCOMPARE(Boxes.size(), 2);
        QVERIFY(Boxes[0].isNull() && Boxes[1].isNull());
    }

    // The owner's icon is 16 by 16. A 32 by 32 pixmap whose centre pixel (16,16) is still red
    // shows the icon was scaled up, not cropped or left out.
    void showsOwnersIconAt32Pixels() {
        QWidget Owner;
        QPixmap Small(16, 16);
        Small.fill(Qt::red);
        Owner.setWindowIcon(QIcon(Small));
        TAboutBox Box(&Owner);
        const QPixmap Shown = Box.ProgramIcon->pixmap();
        QCOMPARE(Shown.size(), QSize(32, 32));
        QCOMPARE(Shown.toImage().pixelColor(16, 16), QColor(Qt::red));
    }

    // Clicking the default OK button hides the box with result Rejected, the same result as
    // cancel.
    void okButtonClosesAsCancel() {
        TAboutBox Box;
        Box.show();
        QVERIFY(Box.OKButton->isDefault());
        Box.OKButton->click();
        QVERIFY(!Box.isVisible());
        QCOMPARE(Box.result(), int(QDialog::Rejected));
    }
};

// QTEST_MAIN creates the application object and runs each private slot as a test, with cleanup
// after every one.
QTEST_MAIN(TestAbout)
#include "tst_about.moc"
