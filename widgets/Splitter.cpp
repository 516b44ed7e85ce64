// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Splitter.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// The lower pane may grow only until the upper pane is left MinSize pixels, and a result at or
// under MinSize collapses it. Example: MainHeight 200, SubHeight 100, MinSize 30 gives Most 270; a
// request of 300 returns 270, a request of 25 returns 0.
int SplitterNewHeight(int Requested, int MainHeight, int SubHeight, int MinSize) {
    const int Most = MainHeight + SubHeight - MinSize;
    int Height = qMin(Requested, Most);
    if (Height <= MinSize)
        Height = 0;
    return Height;
}

namespace {
// The hatched line drawn over the window while the bar is dragged.
class THatchLine : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter Painter(this);
        Painter.fillRect(rect(), QBrush(Qt::black, Qt::Dense4Pattern));
    }
};
} // namespace

TSplitter::TSplitter(QWidget* Above, QWidget* Below, QWidget* Parent)
    : QWidget(Parent), FAbove(Above), FBelow(Below) {
    // The keyboard is grabbed only during a drag, so NoFocus does not stop Esc from reaching
    // keyPressEvent.
    setFixedHeight(3);
    setCursor(Qt::SizeVerCursor);
    setFocusPolicy(Qt::NoFocus);
}

void TSplitter::MoveBy(int Delta) {
    // A positive Delta (dragged down) shrinks the lower pane. Nothing is resized here; the height
    // is only emitted through Moved for the receiver to apply.
    const int NewHeight =
        SplitterNewHeight(FBelow->height() - Delta, FAbove->height(), FBelow->height(), MinSize);
    emit Moved(NewHeight);
}

void TSplitter::mousePressEvent(QMouseEvent* Event) {
    if (Event->button() != Qt::LeftButton)
        return;
    FDragging = true;
    FPressY = Event->position().toPoint().y();
    // The line is a child of the parent so it can be drawn over the panes. It starts on the bar,
    // is raised above its siblings and is deleted in EndDrag.
    FLine = new THatchLine(parentWidget());
    FLine->setGeometry(geometry());
    FLine->show();
    FLine->raise();
    grabKeyboard();
}

void TSplitter::mouseMoveEvent(QMouseEvent* Event) {
    if (!FDragging || !FLine)
        return;
    // The bar does not move during the drag, so the pointer's y in bar coordinates minus the press
    // y is the total drag distance.
    const int Delta = Event->position().toPoint().y() - FPressY;
    FLine->move(x(), y() + Delta);
}

void TSplitter::mouseReleaseEvent(QMouseEvent* Event) {
    if (!FDragging)
        return;
    const int Delta = Event->position().toPoint().y() - FPressY;
    // The hatch line is removed and the keyboard released before Moved is emitted and receivers
    // relayout.
    EndDrag();
    MoveBy(Delta);
}

void TSplitter::keyPressEvent(QKeyEvent* Event) {
    // Esc ends the drag without calling MoveBy, so no height is emitted.
    if (FDragging && Event->key() == Qt::Key_Escape) {
        EndDrag();
        return;
    }
    QWidget::keyPressEvent(Event);
}

void TSplitter::EndDrag() {
    FDragging = false;
    releaseKeyboard();
    delete FLine;
    FLine = nullptr;
}
