// One cell of a layout: its rectangle, the anchor the pointer is matched against, and its position.
#pragma once

#include <QPoint>
#include <QRect>

struct LayoutCell
{
    QRect rect;    // inclusive corners, in the owning layout's coordinates
    QPoint anchor; // starts at the centre of `rect`; coinciding anchors are spread apart
    int position = 0;
};
