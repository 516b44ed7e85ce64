// SPDX-License-Identifier: GPL-3.0-or-later
// The window-system helpers of gui/ as the windows use them: every window that opens centred
// stands in the middle of its screen, and a design face has the same stand-ins in every
// window. The test runs on one offscreen screen whose origin is not (0, 0), as a monitor right
// of or below another has, so a position counted from (0, 0) shows.

#include "dialogs/AboutBox.h"
#include "dialogs/FindDialog.h"
#include "dialogs/TailOptionDialog.h"
#include "gui/CenterOnScreen.h"
#include "gui/Fonts.h"
#include "mainform/MainForm.h"
#include "tests/support/DialogHooksGuard.h"
#include "tests/support/WindowControls.h"

#include <QApplication>
#include <QFontMetrics>
#include <QListWidget>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QRect ScreenArea(300, 200, 1024, 768);

} // namespace

class TestGui : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void centeredTopLeft_data();
    void centeredTopLeft();
    void firstWindowPlace_data();
    void firstWindowPlace();
    void windowsOpenCentered_data();
    void windowsOpenCentered();
    void designFaceSameInEveryWindow_data();
    void designFaceSameInEveryWindow();
};

void TestGui::initTestCase() {
    // The screen main() configured, or the test would prove nothing about the origin.
    QCOMPARE(QGuiApplication::primaryScreen()->geometry(), ScreenArea);
}

void TestGui::centeredTopLeft_data() {
    QTest::addColumn<QRect>("Area");
    QTest::addColumn<QSize>("Outer");
    QTest::addColumn<QPoint>("Expected");
    QTest::newRow("screen at the origin")
        << QRect(0, 0, 1024, 768) << QSize(400, 300) << QPoint(312, 234);
    QTest::newRow("screen right of and below another")
        << QRect(1280, 1024, 1024, 768) << QSize(400, 300) << QPoint(1592, 1258);
    QTest::newRow("screen left of the origin")
        << QRect(-1024, 0, 1024, 768) << QSize(401, 301) << QPoint(-713, 233);
    // Odd free space: the half is truncated toward zero, also when it is negative.
    QTest::newRow("window larger than the screen")
        << QRect(100, 50, 640, 480) << QSize(701, 521) << QPoint(70, 30);
}

void TestGui::centeredTopLeft() {
    QFETCH(QRect, Area);
    QFETCH(QSize, Outer);
    QFETCH(QPoint, Expected);
    QCOMPARE(CenteredTopLeft(Area, Outer), Expected);
}

// Two thirds of the available area, centred in it, never smaller than the designed size nor
// larger than the area.
void TestGui::firstWindowPlace_data() {
    QTest::addColumn<QRect>("Available");
    QTest::addColumn<QSize>("Minimum");
    QTest::addColumn<QRect>("Expected");
    QTest::newRow("full HD less a panel")
        << QRect(0, 0, 1920, 1050) << QSize(747, 502) << QRect(320, 175, 1280, 700);
    QTest::newRow("screen right of another, panel on top")
        << QRect(1920, 32, 2560, 1408) << QSize(747, 502) << QRect(2347, 267, 1706, 938);
    QTest::newRow("small screen: the designed size")
        << QRect(0, 0, 1024, 600) << QSize(747, 502) << QRect(138, 49, 747, 502);
    QTest::newRow("tiny screen: the whole area")
        << QRect(0, 24, 640, 456) << QSize(747, 502) << QRect(0, 24, 640, 456);
}

void TestGui::firstWindowPlace() {
    QFETCH(QRect, Available);
    QFETCH(QSize, Minimum);
    QFETCH(QRect, Expected);
    QCOMPARE(FirstWindowPlace(Available, Minimum), Expected);
}

void TestGui::windowsOpenCentered_data() {
    QTest::addColumn<QString>("Window");
    QTest::newRow("main window") << QStringLiteral("main");
    QTest::newRow("options dialog") << QStringLiteral("options");
    QTest::newRow("find dialog") << QStringLiteral("find");
    QTest::newRow("about box") << QStringLiteral("about");
}

// Each window is opened the way the program opens it, from somewhere off the middle.
void TestGui::windowsOpenCentered() {
    QFETCH(QString, Window);
    testsupport::TDialogHooksGuard Hooks;
    TMainForm Form;
    QRect Outer;
    if (Window == QLatin1String("main")) {
        Form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Form));
        Outer = Form.frameGeometry();
    } else if (Window == QLatin1String("options")) {
        TfrmTailOption Dialog(&Form);
        Dialog.move(ScreenArea.topLeft());
        Dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
        Outer = Dialog.frameGeometry();
    } else if (Window == QLatin1String("find")) {
        TdlgFind Dialog(&Form);
        Dialog.move(ScreenArea.topLeft());
        Dialog.ShowFor(MainEditorOf(Form));
        QVERIFY(QTest::qWaitForWindowExposed(&Dialog));
        Outer = Dialog.frameGeometry();
    } else {
        dialoghooks::AboutBox.Set([&](TAboutBox& Box) {
            Outer = Box.frameGeometry();
            return int(QDialog::Accepted);
        });
        TAboutBox Box(&Form);
        Box.ShowModal();
    }
    QVERIFY(Outer.isValid());
    QCOMPARE(Outer.left() - ScreenArea.left(), (ScreenArea.width() - Outer.width()) / 2);
    QCOMPARE(Outer.top() - ScreenArea.top(), (ScreenArea.height() - Outer.height()) / 2);
}

void TestGui::designFaceSameInEveryWindow_data() {
    QTest::addColumn<QString>("Face");
    QTest::addColumn<QString>("First");
    QTest::addColumn<QString>("Second");
    QTest::newRow("ＭＳ Ｐゴシック")
        << QStringLiteral("ＭＳ Ｐゴシック") << QStringLiteral("options") << QStringLiteral("find");
    QTest::newRow("ＭＳ ゴシック") << QStringLiteral("ＭＳ ゴシック") << QStringLiteral("pane")
                                   << QStringLiteral("keyword list");
}

// Two windows that name one design face draw it alike, in a face that has the Japanese
// characters.
void TestGui::designFaceSameInEveryWindow() {
    QFETCH(QString, Face);
    QFETCH(QString, First);
    QFETCH(QString, Second);
    TMainForm Form;
    TfrmTailOption Options(&Form);
    TdlgFind Find(&Form);
    const QHash<QString, QFont> Fonts{
        {QStringLiteral("options"), Options.font()},
        {QStringLiteral("keyword list"), Options.lstKeywords->font()},
        {QStringLiteral("find"), Find.font()},
        {QStringLiteral("pane"), MainEditorOf(Form)->font()},
    };
    const QStringList Expected = platform::DesignFamilies(Face);
    QCOMPARE(Expected.first(), Face);
    QCOMPARE(Fonts.value(First).families(), Expected);
    QCOMPARE(Fonts.value(Second).families(), Expected);
    QVERIFY(QFontMetrics(Fonts.value(First)).inFontUcs4(U'あ'));
}

int main(int argc, char** argv) {
    // One offscreen screen at ScreenArea, given to the platform plug-in before the application
    // starts.
    QTemporaryDir Dir;
    const QString Config = Dir.filePath(QStringLiteral("screens.json"));
    QFile File(Config);
    if (!File.open(QIODevice::WriteOnly))
        return 1;
    File.write(QStringLiteral(R"({"screens": [{"name": "Second", "x": %1, "y": %2, )"
                              R"("width": %3, "height": %4}]})")
                   .arg(ScreenArea.x())
                   .arg(ScreenArea.y())
                   .arg(ScreenArea.width())
                   .arg(ScreenArea.height())
                   .toUtf8());
    File.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(Config));
    QApplication Application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    TestGui Test;
    return QTest::qExec(&Test, argc, argv);
}

#include "tst_gui.moc"
