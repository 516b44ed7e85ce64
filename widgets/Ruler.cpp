// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Ruler.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTextOption>

TRulerMarker::TRulerMarker(QWidget* Parent) : QLabel(Parent) {
    setMouseTracking(false);
}

void TRulerMarker::mousePressEvent(QMouseEvent* Event) {
    const QPoint P = Event->position().toPoint();
    emit MouseDown(Event->button(), Event->modifiers(), P.x(), P.y());
}

void TRulerMarker::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint P = Event->position().toPoint();
    emit MouseMove(Event->modifiers(), P.x(), P.y());
}

void TRulerMarker::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint P = Event->position().toPoint();
    emit MouseUp(Event->button(), Event->modifiers(), P.x(), P.y());
}

void TRulerMarker::paintEvent(QPaintEvent*) {
    // A small triangle pointing at the scale: down for the first-line marker at the top, up
    // for the markers below it.
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing);
    // In the theme's text colour: black in a light theme, and still seen in a dark one.
    Painter.setBrush(palette().color(QPalette::WindowText));
    Painter.setPen(Qt::NoPen);
    const int W = width(), H = height();
    QPolygon Shape;
    if (y() < 8)
        Shape << QPoint(0, 0) << QPoint(W, 0) << QPoint(W / 2, H);
    else
        Shape << QPoint(W / 2, 0) << QPoint(W, H) << QPoint(0, H);
    Painter.drawPolygon(Shape);
}

TRulerPanel::TRulerPanel(QWidget* Parent) : QFrame(Parent) {
    setFrameShape(QFrame::NoFrame);
}

void TRulerPanel::SetCaption(const QString& Caption) {
    FCaption = Caption;
    update();
}

void TRulerPanel::paintEvent(QPaintEvent* Event) {
    QFrame::paintEvent(Event);
    QPainter Painter(this);
    Painter.setFont(font());
    Painter.setPen(palette().color(QPalette::WindowText));
    QTextOption Option(Qt::AlignLeft | Qt::AlignVCenter);
    Option.setTabStopDistance(8.0 * Painter.fontMetrics().averageCharWidth());
    Option.setWrapMode(QTextOption::NoWrap);
    Painter.drawText(QRectF(rect()), FCaption, Option);
}

void TRulerPanel::resizeEvent(QResizeEvent* Event) {
    QFrame::resizeEvent(Event);
    emit Resized();
}
