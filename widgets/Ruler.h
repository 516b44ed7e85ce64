// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ruler under the tool bar: a panel whose caption (tab-and-bar pairs) draws the scale,
// and the three indent markers that the formatting code moves and the user drags.

#include <QFrame>
#include <QLabel>

// A ruler marker: a fixed-size label that reports presses, moves and releases with the
// pointer's position inside it.
class TRulerMarker : public QLabel {
    Q_OBJECT
public:
    explicit TRulerMarker(QWidget* Parent = nullptr);

signals:
    void MouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void MouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void paintEvent(QPaintEvent* Event) override;
};

// The ruler panel: draws its caption left-aligned and vertically centred with tabs expanded
// to the font's default stops (every eight average character widths).
class TRulerPanel : public QFrame {
    Q_OBJECT
public:
    explicit TRulerPanel(QWidget* Parent = nullptr);
    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Caption);

signals:
    void Resized();

protected:
    void paintEvent(QPaintEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;

private:
    QString FCaption;
};
