// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Centring a window on its screen: every window of the program that opens in the middle of the
// screen (the main window, the options dialog, the find dialog, the about box) goes through
// CenterOnScreen. The main window's first place, where no place of an earlier run is kept, is
// FirstWindowPlace.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The top-left corner that centres a window of outer size Outer on Area: the free space on each
// side halved, with the division truncated toward zero (a window larger than the area gets a
// position before the area's edge), counted from the area's own origin.
QPoint CenteredTopLeft(const QRect& Area, const QSize& Outer);

// Moves Window, frame included, to the middle of its screen's whole geometry. A window not
// shown yet opens on its owner's screen, so that is the screen it is centred on; a window
// without owner takes its own screen (the primary one until it is shown). Without any screen
// the window stays where it is.
void CenterOnScreen(QWidget& Window);

// Frame (a window's outer rectangle) as it may be shown on screens whose available areas are
// Areas, the primary one first: unchanged while enough of its top edge, where it is grabbed,
// lies on one of them; otherwise shrunk to fit and centred on the primary area. Unchanged when
// there are no areas.
QRect OntoScreens(const QRect& Frame, const QList<QRect>& Areas);

// Where a new window of outer size Size goes beside a window whose frame is Reference: a step
// down and to the right, so that the title bars of both stay in view; back at the area's
// top-left corner when the step would leave Area.
QPoint CascadedTopLeft(const QRect& Reference, const QSize& Size, const QRect& Area);

// The outer place of a main window that opens where no place is kept: two thirds of Available's
// width and height, never smaller than Minimum (the designed size) nor larger than Available,
// centred in Available as CenteredTopLeft does.
QRect FirstWindowPlace(const QRect& Available, const QSize& Minimum);

// Gives Window, frame included, its first place on its screen's available area (the screen
// less panels and docks), with its present outer size as the least. Without any screen the
// window stays as it is.
void PlaceFirstWindow(QWidget& Window);
