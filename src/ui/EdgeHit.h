// Which borders of a frameless window a point lies on.
#pragma once

#include <QPoint>
#include <QRect>

/// Result of testing a point against the border band of a window frame; all false when clear.
struct EdgeHit
{
    bool anyEdge = false;
    bool left = false;
    bool right = false;
    bool top = false;
    bool bottom = false;
    bool topLeft = false;
    bool bottomLeft = false;
    bool topRight = false;
    bool bottomRight = false;

    /// Tests global point p against frame (screen coordinates) with a band of `border` pixels;
    /// the band reaches one pixel past the frame's last column and row.
    static EdgeHit test(QPoint p, const QRect& frame, int border)
    {
        const int x = frame.x(), y = frame.y(), w = frame.width(), h = frame.height();
        EdgeHit hit;
        hit.left = p.x() >= x && p.x() <= x + border;
        hit.right = p.x() >= x + w - border && p.x() <= x + w;
        hit.top = p.y() >= y && p.y() <= y + border;
        hit.bottom = p.y() >= y + h - border && p.y() <= y + h;
        hit.topLeft = hit.top && hit.left;
        hit.bottomLeft = hit.bottom && hit.left;
        hit.topRight = hit.top && hit.right;
        hit.bottomRight = hit.bottom && hit.right;
        hit.anyEdge = hit.left || hit.right || hit.top || hit.bottom;
        return hit;
    }
};
