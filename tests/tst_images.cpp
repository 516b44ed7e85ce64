// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's images: every tool bar image has a drawing of its own at twice the
// resolution, used on a screen scaled 2x whatever the scale was at start, and the window icon
// carries the icon theme's drawings at each size.

#include "mainform/MainForm.h"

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
            const QPixmap Shown = Form->Images()[I].pixmap(QSize(16, 16), Ratio);
            QCOMPARE(Shown.size(), QSize(Pixels, Pixels));
            QVERIFY2(Argb(Shown.toImage()) == Expected(File), qPrintable(File));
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
        const QPixmap Shown = B->icon().pixmap(B->iconSize(), 2.0);
        QCOMPARE(Shown.size(), QSize(32, 32));
        const QString File =
            QStringLiteral(":/images/toolbar_%1@2x.png").arg(Image, 2, 10, QLatin1Char('0'));
        QCOMPARE(Argb(Shown.toImage()), Expected(File));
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
