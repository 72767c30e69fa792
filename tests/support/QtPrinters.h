// Readable test failure messages for the Qt geometry types. Every test file of these executables
// includes it, so all of them print rectangles and points the same way.
#pragma once

#include <QPoint>
#include <QRect>

#include <ostream>

inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.left() << ", " << r.top() << ", " << r.width() << " x " << r.height() << ")";
}

inline void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}
