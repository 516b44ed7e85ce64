// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's images: every tool bar image has a drawing of its own at twice the
// resolution, used on a screen scaled 2x whatever the scale was at start, and the window icon
// carries the icon theme's drawings at each size.

#include "gui/Colors.h"
#include "gui/ThemedIcon.h"
#include "mainform/MainForm.h"
#include "tests/support/Themes.h"
#include "tests/support/WindowControls.h"

#include <QApplication>
#include <QToolButton>
#include <QtTest>

namespace {

QImage Argb(const QImage& Image) {
    return Image.convertToFormat(QImage::Format_ARGB32);
}

// A resource image as a pixmap holds it (premultiplied), the form an icon gives back.
QImage Expected(const QString& File) {
    return Argb(QPixmap(File).toImage());
}

// A resource image as the tool bar shows it under the application's palette.
QImage Shown(const QString& File) {
    return Argb(ThemedImage(QImage(File), QApplication::palette(), QIcon::Normal));
}

// Themes a person may run: light buttons with black text, dark ones with light text, and a
// high-contrast theme of yellow on black.
QPalette ThemePalette(const QString& Name) {
    QPalette Theme = QApplication::palette();
    QColor Button(239, 239, 239), Text(0, 0, 0);
    if (Name == QLatin1String("dark"))
        Button = QColor(53, 53, 53), Text = QColor(255, 255, 255);
    else if (Name == QLatin1String("high contrast"))
        Button = QColor(0, 0, 0), Text = QColor(255, 255, 0);
    for (const QPalette::ColorRole Role : {QPalette::Button, QPalette::Window, QPalette::Base})
        Theme.setColor(Role, Button);
    for (const QPalette::ColorRole Role :
         {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        Theme.setColor(Role, Text);
    return Theme;
}

// The share of an image's outline (opaque pixels beside a transparent one or the edge) that
// stands out from Background, each pixel laid over it, at Least to 1 or more.
double OutlineShare(const QImage& Image, const QColor& Background, double Least) {
    const QImage Argb32 = Argb(Image);
    auto Opaque = [&](int X, int Y) {
        return X >= 0 && Y >= 0 && X < Argb32.width() && Y < Argb32.height() &&
               qAlpha(Argb32.pixel(X, Y)) >= 64;
    };
    int Outline = 0, Standing = 0;
    for (int Y = 0; Y < Argb32.height(); ++Y)
        for (int X = 0; X < Argb32.width(); ++X) {
            if (!Opaque(X, Y) ||
                (Opaque(X - 1, Y) && Opaque(X + 1, Y) && Opaque(X, Y - 1) && Opaque(X, Y + 1)))
                continue;
            const QRgb P = Argb32.pixel(X, Y);
            const double A = qAlpha(P) / 255.0;
            const QColor Over(int(qRed(P) * A + Background.red() * (1 - A)),
                              int(qGreen(P) * A + Background.green() * (1 - A)),
                              int(qBlue(P) * A + Background.blue() * (1 - A)));
            ++Outline;
            if (ContrastRatio(Over, Background) >= Least)
                ++Standing;
        }
    return Outline ? double(Standing) / Outline : 0;
}

} // namespace

class TstImages : public QObject {
    Q_OBJECT
private slots:
    void init() { Form = new TMainForm; }
    void cleanup() {
        delete Form;
        Form = nullptr;
    }

    void toolbarImagesAtEachRatio_data() {
        QTest::addColumn<qreal>("Ratio");
        QTest::addColumn<QString>("Suffix");
        QTest::addColumn<int>("Pixels");
        QTest::newRow("1x") << 1.0 << QString() << 16;
        QTest::newRow("2x") << 2.0 << QStringLiteral("@2x") << 32;
        // Between drawings the smaller one is used and scaled; above 2x the sharpest one.
        QTest::newRow("1.5x") << 1.5 << QString() << 16;
        QTest::newRow("3x") << 3.0 << QStringLiteral("@2x") << 32;
    }
    void toolbarImagesAtEachRatio() {
        QFETCH(qreal, Ratio);
        QFETCH(QString, Suffix);
        QFETCH(int, Pixels);
        // The test runs unscaled, so Qt's own search for "@2x" files at load time found none.
        QCOMPARE(qApp->devicePixelRatio(), 1.0);
        QCOMPARE(Form->Images().size(), 16);
        for (int I = 0; I < 16; ++I) {
            const QString File = QStringLiteral(":/images/toolbar_%1%2.png")
                                     .arg(I, 2, 10, QLatin1Char('0'))
                                     .arg(Suffix);
            const QPixmap Image = Form->Images()[I].pixmap(QSize(16, 16), Ratio);
            QCOMPARE(Image.size(), QSize(Pixels, Pixels));
            QVERIFY2(Argb(Image.toImage()) == Shown(File), qPrintable(File));
        }
    }

    void toolButtonsCarryTheSharpDrawing_data() {
        QTest::addColumn<QString>("Button");
        QTest::addColumn<int>("Image");
        // One button bound to an action, one that sets its image itself.
        QTest::newRow("OpenButton") << QStringLiteral("OpenButton") << 1;
        QTest::newRow("BoldButton") << QStringLiteral("BoldButton") << 8;
    }
    void toolButtonsCarryTheSharpDrawing() {
        QFETCH(QString, Button);
        QFETCH(int, Image);
        auto* B = Form->findChild<QToolButton*>(Button);
        QVERIFY(B);
        const QPixmap Drawn = B->icon().pixmap(B->iconSize(), 2.0);
        QCOMPARE(Drawn.size(), QSize(32, 32));
        const QString File =
            QStringLiteral(":/images/toolbar_%1@2x.png").arg(Image, 2, 10, QLatin1Char('0'));
        QCOMPARE(Argb(Drawn.toImage()), Shown(File));
    }

    // Every image, at both resolutions, stands out from the buttons of a light, a dark and a
    // high-contrast theme: its whole outline at 3 to 1 when enabled, most of it at 1.5 to 1
    // when disabled (dimmer, but still there).
    void imagesStandOutInEveryTheme_data() {
        QTest::addColumn<QString>("Theme");
        QTest::addColumn<int>("Image");
        QTest::addColumn<bool>("Enabled");
        for (const char* Theme : {"light", "dark", "high contrast"})
            for (int I = 0; I < 16; ++I)
                for (const bool Enabled : {true, false})
                    QTest::addRow("%s, image %d, %s", Theme, I, Enabled ? "enabled" : "disabled")
                        << QString::fromLatin1(Theme) << I << Enabled;
    }
    void imagesStandOutInEveryTheme() {
        QFETCH(QString, Theme);
        QFETCH(int, Image);
        QFETCH(bool, Enabled);
        const testsupport::TPaletteGuard Restore;
        QApplication::setPalette(ThemePalette(Theme));
        const QColor Button = QApplication::palette().color(QPalette::Button);
        const QIcon::Mode Mode = Enabled ? QIcon::Normal : QIcon::Disabled;
        for (const qreal Ratio : {1.0, 2.0}) {
            const QImage Drawn = Form->Images()[Image].pixmap(QSize(16, 16), Ratio, Mode).toImage();
            const double Share = OutlineShare(Drawn, Button, Enabled ? 3.0 : 1.5);
            QVERIFY2(
                Share >= (Enabled ? 1.0 : 0.9),
                qPrintable(
                    QStringLiteral("%1x: %2 of the outline stands out").arg(Ratio).arg(Share)));
        }
    }

    // The tool bar and the ruler as they are painted: after a switch to a dark theme every
    // visible button shows its image in light ink on the dark button and the indent markers
    // are light, and after the switch back they are dark again (a disabled button fainter).
    void toolBarRepaintsForTheTheme() {
        const testsupport::TPaletteGuard Restore;
        Form->show();
        QVERIFY(QTest::qWaitForWindowExposed(Form));
        for (const char* Theme : {"dark", "light"}) {
            QApplication::setPalette(ThemePalette(QString::fromLatin1(Theme)));
            const QColor Button = QApplication::palette().color(QPalette::Button);
            const QList<QToolButton*> Buttons =
                ControlOf<QWidget>(Form, "StandardToolBar")->findChildren<QToolButton*>();
            QVERIFY(Buttons.size() >= 15);
            for (QToolButton* B : Buttons) {
                if (!B->isVisible() || B->icon().isNull())
                    continue; // the size box's arrows are the style's
                const QImage Painted = B->grab().toImage();
                int Standing = 0;
                for (int Y = 0; Y < Painted.height(); ++Y)
                    for (int X = 0; X < Painted.width(); ++X)
                        if (ContrastRatio(QColor(Painted.pixel(X, Y)), Button) >=
                            (B->isEnabled() ? 3.0 : 1.5))
                            ++Standing;
                QVERIFY2(Standing >= 12, qPrintable(QStringLiteral("%1 in the %2 theme: %3 pixels")
                                                        .arg(B->objectName(), Theme)
                                                        .arg(Standing)));
            }
            // The ruler's indent markers too.
            const QColor Ruler = QApplication::palette().color(QPalette::Window);
            for (const char* Name : {"FirstInd", "LeftInd", "RightInd"}) {
                const QImage Painted = ControlOf<QWidget>(Form, Name)->grab().toImage();
                int Standing = 0;
                for (int Y = 0; Y < Painted.height(); ++Y)
                    for (int X = 0; X < Painted.width(); ++X)
                        if (ContrastRatio(QColor(Painted.pixel(X, Y)), Ruler) >= 3.0)
                            ++Standing;
                QVERIFY2(Standing >= 10, Name);
            }
        }
    }

    void windowIconHasEveryThemeSize() {
        const QIcon Icon = Form->windowIcon();
        for (const int Size : {16, 32, 48, 64, 128, 256}) {
            const QPixmap Shown = Icon.pixmap(QSize(Size, Size));
            QCOMPARE(Shown.size(), QSize(Size, Size));
            QCOMPARE(Argb(Shown.toImage()),
                     Expected(QStringLiteral(":/icons/hicolor/%1x%1/apps/vantrel.png").arg(Size)));
        }
    }

private:
    TMainForm* Form = nullptr;
};

QTEST_MAIN(TstImages)
#include "tst_images.moc"
