// The platform's window-placement record (44 bytes): show command and the restored-state rectangle.
#pragma once

#include "desktop/PlatformRect.h"

struct PlatformPoint
{
    qint32 x = 0;
    qint32 y = 0;

    friend bool operator==(const PlatformPoint& a, const PlatformPoint& b) { return a.x == b.x && a.y == b.y; }
};

struct WindowPlacement
{
    // Callers set `length` to this before `GetWindowPlacement`, as `Window` and `DescribeWindows`
    // do.
    static constexpr quint32 kLength = 44;

    quint32 length = 0;
    quint32 flags = 0;
    quint32 showCmd = 0;
    PlatformPoint ptMinPosition;
    PlatformPoint ptMaxPosition;
    PlatformRect rcNormalPosition; // restored-state rectangle, workspace coordinates

    // Every field is compared, `length` included, so a record whose length was never set differs
    // from one that was read.
    friend bool operator==(const WindowPlacement& a, const WindowPlacement& b)
    {
        return a.length == b.length && a.flags == b.flags && a.showCmd == b.showCmd &&
               a.ptMinPosition == b.ptMinPosition && a.ptMaxPosition == b.ptMaxPosition &&
               a.rcNormalPosition == b.rcNormalPosition;
    }
};
// Three 32-bit fields, two points of two and a rectangle of four make eleven 4-byte values, 44
// bytes. Any padding or added field stops the build here.
static_assert(sizeof(WindowPlacement) == 44, "the placement record is stored field by field as 44 bytes");
