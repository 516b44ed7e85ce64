// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/ThemedIcon.h"

#include "gui/Colors.h"

#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>

namespace {

// Outline pixels stand out from the button at least this much (the least the accessibility
// guidelines allow for the parts of a control).
constexpr double MinContrast = 3.0;
// A disabled image's outline, before it is faded.
constexpr double DisabledContrast = 4.5;

bool Opaque(const QImage& Image, int X, int Y) {
    if (X < 0 || Y < 0 || X >= Image.width() || Y >= Image.height())
        return false;
    return qAlpha(Image.pixel(X, Y)) >= 128;
}

bool OnOutline(const QImage& Image, int X, int Y) {
    return Opaque(Image, X, Y) && (!Opaque(Image, X - 1, Y) || !Opaque(Image, X + 1, Y) ||
                                   !Opaque(Image, X, Y - 1) || !Opaque(Image, X, Y + 1));
}

class TThemedIconEngine : public QIconEngine {
public:
    explicit TThemedIconEngine(QIcon Source) : FSource(std::move(Source)) {}

    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode,
               QIcon::State State) override {
        const qreal Scale = Painter->device() ? Painter->device()->devicePixelRatio() : 1.0;
        QPixmap Image = scaledPixmap(Rect.size() * Scale, Mode, State, Scale);
        Image.setDevicePixelRatio(Scale);
        Painter->drawPixmap(Rect, Image);
    }
    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
        return Themed(Size, 1.0, Mode, State);
    }
    QPixmap scaledPixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State,
                         qreal Scale) override {
        // The source chooses its drawing for the logical size at this scale, as a plain
        // icon would.
        const QSize Logical = Scale > 0 ? (QSizeF(Size) / Scale).toSize() : Size;
        return Themed(Logical, Scale, Mode, State);
    }
    QSize actualSize(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
        return FSource.actualSize(Size, Mode, State);
    }
    QList<QSize> availableSizes(QIcon::Mode Mode, QIcon::State State) override {
        return FSource.availableSizes(Mode, State);
    }
    QString key() const override { return QStringLiteral("TThemedIconEngine"); }
    QIconEngine* clone() const override { return new TThemedIconEngine(FSource); }
    bool isNull() override { return FSource.isNull(); }

private:
    // The source's drawing for Size at Scale, drawn for the application's palette; kept
    // until the palette changes.
    QPixmap Themed(const QSize& Size, qreal Scale, QIcon::Mode Mode, QIcon::State State) {
        const QPalette Palette = QGuiApplication::palette();
        if (Palette.cacheKey() != FPaletteKey) {
            FCache.clear();
            FPaletteKey = Palette.cacheKey();
        }
        const bool Disabled = Mode == QIcon::Disabled;
        const QString Key = QStringLiteral("%1x%2@%3/%4/%5")
                                .arg(Size.width())
                                .arg(Size.height())
                                .arg(Scale)
                                .arg(int(Disabled))
                                .arg(int(State));
        auto Found = FCache.constFind(Key);
        if (Found != FCache.cend())
            return *Found;
        const QPixmap Drawing = FSource.pixmap(Size, Scale, QIcon::Normal, State);
        if (Drawing.isNull())
            return Drawing;
        QPixmap Result = QPixmap::fromImage(ThemedImage(Drawing.toImage(), Palette, Mode));
        Result.setDevicePixelRatio(Drawing.devicePixelRatio());
        // A handful of sizes are asked for; the bound only guards against a caller that
        // asks for ever new ones.
        if (FCache.size() >= 32)
            FCache.clear();
        FCache.insert(Key, Result);
        return Result;
    }

    QIcon FSource;
    qint64 FPaletteKey = 0;
    QHash<QString, QPixmap> FCache;
};

} // namespace

QImage ThemedImage(const QImage& Source, const QPalette& Palette, QIcon::Mode Mode) {
    const QImage Drawing = Source.convertToFormat(QImage::Format_ARGB32);
    QImage Result = Drawing;
    const QColor Background = Palette.color(QPalette::Active, QPalette::Button);
    const QColor Ink = Palette.color(QPalette::Active, QPalette::ButtonText);
    for (int Y = 0; Y < Drawing.height(); ++Y) {
        for (int X = 0; X < Drawing.width(); ++X) {
            const QRgb Pixel = Drawing.pixel(X, Y);
            if (qAlpha(Pixel) == 0)
                continue;
            QColor Color = (Pixel & 0xFFFFFF) == 0 ? Ink : QColor::fromRgb(Pixel);
            Color.setAlpha(255);
            const bool Outline = OnOutline(Drawing, X, Y);
            if (Outline)
                Color = StandingOut(Color, Background, MinContrast);
            int Alpha = qAlpha(Pixel);
            if (Mode == QIcon::Disabled) {
                // Grey at 60 % strength; the outline is made to stand out more first, so
                // that it still shows once faded.
                const int Grey = qGray(Color.rgb());
                Color = QColor(Grey, Grey, Grey);
                if (Outline)
                    Color = StandingOut(Color, Background, DisabledContrast);
                Alpha = Alpha * 3 / 5;
            }
            Color.setAlpha(Alpha);
            Result.setPixel(X, Y, Color.rgba());
        }
    }
    return Result;
}

QIcon ThemedIcon(const QIcon& Source) {
    return QIcon(new TThemedIconEngine(Source));
}
