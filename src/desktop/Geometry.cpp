// Rectangle arithmetic shared by every placement, over the current backend's screens.
#include "desktop/Geometry.h"

#include "desktop/WindowSystem.h"

QRect RectToQRect(const PlatformRect& rect)
{
    // For example, PlatformRect {10, 20, 110, 70} becomes QRect (10,20)-(109,69), which is 100 by
    // 50.
    return QRect(QPoint(rect.left, rect.top), QPoint(rect.right - 1, rect.bottom - 1));
}

PlatformRect QRectToRect(const QRect& rect)
{
    // This is not the inverse of RectToQRect. A round trip turns {10, 20, 110, 70} into {10, 20,
    // 109, 69}.
    return PlatformRect{rect.left(), rect.top(), rect.right(), rect.bottom()};
}

int RectArea(const QRect& rect)
{
    // For example, QRect(0, 0, 100, 50) has right() 99 and bottom() 49, which gives 99 * 49.
    if (rect.left() > rect.right() || rect.top() > rect.bottom())
        return 0;
    return (rect.right() - rect.left()) * (rect.bottom() - rect.top());
}

QRect VirtualDesktopRect()
{
    const QVector<ScreenInfo> screens = WindowSystem::Current().Screens();
    if (screens.isEmpty())
        return QRect();
    QRect united = screens.first().geometry;
    for (int i = 1; i < screens.size(); ++i)
        united = united.united(screens[i].geometry);
    return united;
}

ScreenHit ScreenAt(const QPoint& point)
{
    WindowSystem& ws = WindowSystem::Current();
    const QVector<ScreenInfo> screens = ws.Screens();
    ScreenHit hit;
    bool found = false;
    // There is no break, so when screens overlap the last one containing the point is kept.
    for (int i = 0; i < screens.size(); ++i) {
        if (screens[i].geometry.contains(point)) {
            hit = ScreenHit{screens[i].available, i};
            found = true;
        }
    }
    if (!found) {
        const int primary = ws.PrimaryScreen();
        // A primary index out of range leaves the work area a null QRect.
        if (primary >= 0 && primary < screens.size())
            hit.available = screens[primary].available;
        hit.index = 0;
    }
    return hit;
}

QRect AvailableRectAt(const QPoint& point)
{
    return ScreenAt(point).available;
}

QTransform RectMappingTransform(const QRect& from, const QRect& to)
{
    QTransform transform;
    // The steps apply to a point in reverse order: shift by -from.topLeft, then scale, then move
    // to to.topLeft. For example, from (0,0,100,100) to (200,0,50,50), the point (100,100) becomes
    // (50,50) and then (250,50).
    transform.translate(to.left(), to.top());
    transform.scale(double(to.width()) / double(from.width()), double(to.height()) / double(from.height()));
    transform.translate(-from.left(), -from.top());
    return transform;
}

bool IsResizableWindow(WindowHandle window)
{
    return WindowSystem::Current().IsResizable(window);
}
