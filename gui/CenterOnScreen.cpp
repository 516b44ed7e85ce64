// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/CenterOnScreen.h"

#include <QScreen>
#include <QWidget>

QPoint CenteredTopLeft(const QRect& Area, const QSize& Outer) {
    return {Area.x() + (Area.width() - Outer.width()) / 2,
            Area.y() + (Area.height() - Outer.height()) / 2};
}

void CenterOnScreen(QWidget& Window) {
    const QWidget* Owner = Window.parentWidget();
    const QScreen* Screen =
        !Window.windowHandle() && Owner ? Owner->window()->screen() : Window.screen();
    if (!Screen)
        return;
    // frameGeometry() is the outer size once the window system has framed the window, and
    // the client size before that.
    Window.move(CenteredTopLeft(Screen->geometry(), Window.frameGeometry().size()));
}

QRect OntoScreens(const QRect& Frame, const QList<QRect>& Areas) {
    if (Areas.isEmpty())
        return Frame;
    // The strip along the top edge, where the title bar is grabbed to move the window.
    const QRect Grip(Frame.left(), Frame.top(), Frame.width(), 24);
    for (const QRect& Area : Areas) {
        const QRect Seen = Grip.intersected(Area);
        if (Seen.width() >= 64 && Seen.height() >= 8)
            return Frame;
    }
    const QRect& Primary = Areas.first();
    const QSize Size = Frame.size().boundedTo(Primary.size());
    return QRect(CenteredTopLeft(Primary, Size), Size);
}

QPoint CascadedTopLeft(const QRect& Reference, const QSize& Size, const QRect& Area) {
    constexpr int Step = 32;
    const QPoint Next = Reference.topLeft() + QPoint(Step, Step);
    if (Area.isValid() && (Next.x() + Size.width() > Area.right() + 1 ||
                           Next.y() + Size.height() > Area.bottom() + 1))
        return Area.topLeft();
    return Next;
}

QRect FirstWindowPlace(const QRect& Available, const QSize& Minimum) {
    const QSize Size = QSize(Available.width() * 2 / 3, Available.height() * 2 / 3)
                           .expandedTo(Minimum)
                           .boundedTo(Available.size());
    return {CenteredTopLeft(Available, Size), Size};
}

void PlaceFirstWindow(QWidget& Window) {
    const QScreen* Screen = Window.screen();
    if (!Screen)
        return;
    // The frame's share (none before the window system has framed the window) stays outside
    // the client size asked for.
    const QSize Frame = Window.frameGeometry().size() - Window.size();
    const QRect Place =
        FirstWindowPlace(Screen->availableGeometry(), Window.frameGeometry().size());
    Window.resize(Place.size() - Frame);
    Window.move(Place.topLeft());
}
