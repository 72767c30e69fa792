// One monitor: its whole rectangle and its work area (without docks and task bars), both inclusive QRects.
#pragma once

#include <QRect>

struct ScreenInfo
{
    QRect geometry;
    QRect available;

    friend bool operator==(const ScreenInfo& a, const ScreenInfo& b)
    {
        return a.geometry == b.geometry && a.available == b.available;
    }
};
