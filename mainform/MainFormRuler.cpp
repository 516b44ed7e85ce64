// SPDX-License-Identifier: GPL-3.0-or-later
// The ruler's indent markers: dragging them and storing the indents they are dropped at.
// The ruler shows 4/3 pixel per point; the text area starts 6 pixels into the pane.

#include "mainform/MainForm.h"

#include "widgets/Ruler.h"

namespace {

// Indent in points for a ruler position in pixels, truncated toward zero.
int RulerToPoints(int Pixels) {
    return Pixels * 3 / 4;
}

QWidget* MarkerOf(QObject* Sender) {
    return qobject_cast<QWidget*>(Sender);
}

} // namespace

void TMainForm::RulerItemMouseDown(QObject* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int X,
                                   int) {
    QWidget* Marker = MarkerOf(Sender);
    if (!Marker)
        return;
    // The marker's centre jumps under the pointer and follows it from there.
    FMarkerGrabOffset = Marker->width() / 2;
    Marker->move(Marker->x() + X - FMarkerGrabOffset, Marker->y());
    FMarkerDragging = true;
}

void TMainForm::RulerItemMouseMove(QObject* Sender, Qt::KeyboardModifiers, int X, int) {
    QWidget* Marker = MarkerOf(Sender);
    if (!FMarkerDragging || !Marker)
        return;
    Marker->move(Marker->x() + X - FMarkerGrabOffset, Marker->y());
}

void TMainForm::FirstIndMouseUp(QObject* Sender, Qt::MouseButton Button,
                                Qt::KeyboardModifiers Shift, int X, int Y) {
    FMarkerDragging = false;
    MainEditor->Paragraph().SetFirstIndent(RulerToPoints(FirstInd->x() + FMarkerGrabOffset - 6));
    // The other lines keep their place: the left indent is derived again from LeftInd.
    LeftIndMouseUp(Sender, Button, Shift, X, Y);
}

void TMainForm::LeftIndMouseUp(QObject* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    FMarkerDragging = false;
    TParaAttributes Paragraph = MainEditor->Paragraph();
    const int First = Paragraph.FirstIndent();
    Paragraph.SetLeftIndent(RulerToPoints(LeftInd->x() + FMarkerGrabOffset - 6) - First);
    SelectionChange(Sender);
}

void TMainForm::RightIndMouseUp(QObject* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    FMarkerDragging = false;
    MainEditor->Paragraph().SetRightIndent(
        RulerToPoints(Ruler->width() - RightInd->x() + FMarkerGrabOffset - 2) - 12);
    SelectionChange(Sender);
}

void TMainForm::RulerResize(QObject*) {
    RulerLine->resize(Ruler->width() - 2 * RulerLine->x(), RulerLine->height());
}
