// The platform's rectangle: signed edges, right and bottom exclusive (width = right - left).
#pragma once

#include <QtGlobal>

struct PlatformRect
{
    qint32 left = 0;
    qint32 top = 0;
    qint32 right = 0;
    qint32 bottom = 0;

    qint32 Width() const { return right - left; }
    qint32 Height() const { return bottom - top; }

    friend bool operator==(const PlatformRect& a, const PlatformRect& b)
    {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    }
    friend bool operator!=(const PlatformRect& a, const PlatformRect& b) { return !(a == b); }
};
