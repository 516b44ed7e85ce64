// Drawing and mouse reporting of the ruler's indent markers.

#include "app/RulerMarker.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

TRulerMarker::TRulerMarker(TShape Shape, QWidget* Parent) : QLabel(Parent), FShape(Shape) {
    setCursor(Qt::SizeHorCursor);
    // Without mouse tracking, move events arrive only while a button is held, so MouseMove reports
    // only drags.
    setMouseTracking(false);
}

void TRulerMarker::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.setRenderHint(QPainter::Antialiasing, false);
    Painter.setPen(Qt::black);
    Painter.setBrush(QColor(0xE0, 0xE0, 0xE0));
    // W and H are the last pixel coordinates, so the outline stays inside the label.
    const int W = width() - 1;
    const int H = height() - 1;
    QPolygon Shape;
    switch (FShape) {
    case TShape::FirstIndent: // a triangle pointing down to the first line's start
        Shape << QPoint(0, 0) << QPoint(W, 0) << QPoint(W / 2, H);
        Painter.drawPolygon(Shape);
        break;
    case TShape::LeftIndent: { // a triangle pointing up, over a small box
        // For example, H = 9 gives Tip = 4: the triangle fills rows 0 to 4 and the box runs from
        // row 5 to row 9. The pen adds one pixel to the rectangle's height of 4.
        const int Tip = H / 2;
        Shape << QPoint(W / 2, 0) << QPoint(W, Tip) << QPoint(0, Tip);
        Painter.drawPolygon(Shape);
        Painter.drawRect(0, Tip + 1, W, H - Tip - 1);
        break;
    }
    case TShape::RightIndent:
        Shape << QPoint(W / 2, 0) << QPoint(W, H) << QPoint(0, H);
        Painter.drawPolygon(Shape);
        break;
    }
}

void TRulerMarker::mousePressEvent(QMouseEvent* Event) {
    // The position is relative to the marker, rounded to whole pixels.
    const QPoint At = Event->position().toPoint();
    emit MouseDown(Event->button(), Event->modifiers(), At.x(), At.y());
    // Accepting keeps the press from reaching the parent widget.
    Event->accept();
}

void TRulerMarker::mouseMoveEvent(QMouseEvent* Event) {
    const QPoint At = Event->position().toPoint();
    emit MouseMove(Event->modifiers(), At.x(), At.y());
    Event->accept();
}

void TRulerMarker::mouseReleaseEvent(QMouseEvent* Event) {
    const QPoint At = Event->position().toPoint();
    emit MouseUp(Event->button(), Event->modifiers(), At.x(), At.y());
    Event->accept();
}
