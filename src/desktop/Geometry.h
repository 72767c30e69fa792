// Rectangle conversions, areas, the screens' geometry and the transform that maps one rectangle
// onto another. QRect edges are inclusive; PlatformRect right and bottom are exclusive.
#pragma once

#include "desktop/PlatformRect.h"
#include "desktop/WindowHandle.h"

#include <QRect>
#include <QTransform>

/// QRect from (left, top) to (right - 1, bottom - 1).
QRect RectToQRect(const PlatformRect& rect);
/// PlatformRect with the QRect's inclusive edges copied unchanged (so one pixel short right and bottom).
PlatformRect QRectToRect(const QRect& rect);
/// (right - left) * (bottom - top) of a valid QRect, that is (width - 1) * (height - 1); 0 otherwise.
int RectArea(const QRect& rect);
/// The bounding rectangle of every screen's geometry; null with no screen.
QRect VirtualDesktopRect();

/// The work area and index of the screen containing `point` (edges included; a later screen wins).
/// Outside every screen: the primary screen's work area and index 0.
struct ScreenHit
{
    QRect available;
    int index = 0;
};
ScreenHit ScreenAt(const QPoint& point);
/// The work area part of `ScreenAt`.
QRect AvailableRectAt(const QPoint& point);
/// Maps `from` onto `to`: translate(to.topLeft) * scale(to.size / from.size) * translate(-from.topLeft).
QTransform RectMappingTransform(const QRect& from, const QRect& to);
/// Whether the window has a sizing border.
bool IsResizableWindow(WindowHandle window);
