// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/StatusBar.h"

#include <QPainter>
#include <QStyleOption>

TStatusBar::TStatusBar(QWidget* Parent) : QWidget(Parent) {
    setFixedHeight(19);
}

void TStatusBar::AddPanel(int Width, Qt::Alignment Alignment) {
    // Panels are laid out left to right in the order they are added.
    FPanels.append(TPanel{Width, Alignment, QString()});
    update();
}

void TStatusBar::SetPanelText(int Index, const QString& Text) {
    // Index is not checked and must be within 0..PanelCount()-1. Unchanged text skips the repaint.
    if (FPanels[Index].Text == Text)
        return;
    FPanels[Index].Text = Text;
    update();
}

QRect TStatusBar::PanelRect(int Index) const {
    int Left = 0;
    for (int I = 0; I < Index; ++I)
        Left += FPanels[I].Width;
    // Only the last panel stretches. Example: widths 100, 50, 80 in a 300-pixel bar put panel 2 at
    // Left 150 with width max(80, 150) = 150. In a 200-pixel bar it keeps 80 and runs past the
    // edge.
    const int Width = Index == PanelCount() - 1 ? qMax(FPanels[Index].Width, width() - Left)
                                                : FPanels[Index].Width;
    return QRect(Left, 0, Width, height());
}

void TStatusBar::SetSimplePanel(bool Value) {
    if (FSimplePanel == Value)
        return;
    FSimplePanel = Value;
    update();
}

void TStatusBar::SetSimpleText(const QString& Text) {
    FSimpleText = Text;
    update();
}

QSize TStatusBar::sizeHint() const {
    return QSize(200, 19);
}

void TStatusBar::paintEvent(QPaintEvent*) {
    QPainter Painter(this);
    Painter.fillRect(rect(), palette().window());
    Painter.setPen(palette().color(QPalette::WindowText));
    // In simple mode the panels are not drawn at all; their texts are kept for when the mode ends.
    if (FSimplePanel) {
        Painter.drawText(rect().adjusted(3, 0, -3, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         FSimpleText);
        return;
    }
    for (int I = 0; I < PanelCount(); ++I) {
        const QRect R = PanelRect(I);
        Painter.setPen(palette().color(QPalette::Mid));
        // The frame is shrunk 2 pixels at the right, leaving a gap before the next panel.
        Painter.drawRect(R.adjusted(0, 1, -2, -1));
        Painter.setPen(palette().color(QPalette::WindowText));
        // A text longer than a panel that is not the last is cut; the last panel's text
        // runs to the right edge of the bar.
        Painter.setClipRect(I == PanelCount() - 1 ? rect() : R);
        Painter.drawText(R.adjusted(3, 0, -3, 0), FPanels[I].Alignment | Qt::AlignVCenter,
                         FPanels[I].Text);
        // Clipping is turned off so the next panel's frame is not clipped to this panel.
        Painter.setClipping(false);
    }
}
