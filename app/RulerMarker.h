#pragma once

// An indent marker on the ruler: a fixed-size label drawn as a small triangle that reports
// presses, moves and releases with the pointer's position within the marker.

#include <QLabel>

class TRulerMarker : public QLabel {
    Q_OBJECT
public:
    // Shape: the first-line marker points down from the top, the left and right markers
    // point up from below (the left one with a small box under its point).
    enum class TShape { FirstIndent, LeftIndent, RightIndent };

    TRulerMarker(TShape Shape, QWidget* Parent = nullptr);

    TShape Shape() const { return FShape; }

signals:
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;

private:
    TShape FShape;
};
