// SPDX-License-Identifier: GPL-3.0-or-later
// What the program tells the desktop: the name of its desktop entry (the file installed from
// data/), and the always-on-top command only where the window system honours it.

#include "gui/Application.h"
#include "mainform/MainForm.h"
#include "tests/support/WindowControls.h"

#include <QFileInfo>
#include <QtTest>

class TestDesktop : public QObject {
    Q_OBJECT
private slots:
    // The application object names the desktop entry that the package installs.
    void desktopFileNameIsTheInstalledEntry() {
        QCOMPARE(QGuiApplication::desktopFileName(), DesktopFileName);
        const QString Entry = QFINDTESTDATA(
            QStringLiteral("../data/%1.desktop").arg(QGuiApplication::desktopFileName()));
        QVERIFY2(QFileInfo::exists(Entry), qPrintable(QGuiApplication::desktopFileName()));
    }

    void topMostWhereTheWindowSystemHonoursIt_data() {
        QTest::addColumn<QString>("Platform");
        QTest::addColumn<bool>("Offered");
        QTest::newRow("X11") << "xcb" << true;
        QTest::newRow("Wayland") << "wayland" << false;
        QTest::newRow("Wayland with EGL") << "wayland-egl" << false;
        QTest::newRow("off screen") << "offscreen" << true;
    }
    void topMostWhereTheWindowSystemHonoursIt() {
        QFETCH(QString, Platform);
        QFETCH(bool, Offered);
        QCOMPARE(TopMostSupported(Platform), Offered);
    }

    // Here (off screen) the window offers the command.
    void windowOffersTopMostHere() {
        TMainForm Form;
        QVERIFY(ControlOf<TAction>(Form, "miTopMost")->isVisible());
    }
};

// The program's own application object, as the program makes it.
int main(int Argc, char** Argv) {
    TApplication Application(Argc, Argv);
    TestDesktop Test;
    return QTest::qExec(&Test, Argc, Argv);
}
#include "tst_desktop.moc"
