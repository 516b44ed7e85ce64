// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The bar between the two panes. Dragging it shows a hatched line while the mouse moves and
// sets the lower pane's height when the button is released; Esc during the drag cancels it.

#include <QWidget>

// New height of the lower pane for a requested height: held below the height that leaves the
// upper pane MinSize pixels, and collapsed to 0 at MinSize or less.
int SplitterNewHeight(int Requested, int MainHeight, int SubHeight, int MinSize = 30);

class TSplitter : public QWidget {
    Q_OBJECT
public:
    TSplitter(QWidget* Above, QWidget* Below, QWidget* Parent = nullptr);
    int MinSize = 30;

    // Moves the bar by Delta pixels (positive: down) as a finished drag would.
    void MoveBy(int Delta);

signals:
    // The lower control's new height after a drag.
    void Moved(int NewHeight);

protected:
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void EndDrag();

    QWidget* FAbove;
    QWidget* FBelow;
    QWidget* FLine = nullptr;
    int FPressY = 0;
    bool FDragging = false;
};
