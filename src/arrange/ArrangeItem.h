// One window to tile: its rectangle (input size, then tile) and an opaque payload (the window handle).
#pragma once

#include <QRect>
#include <QVariant>

struct ArrangeItem
{
    QRect rect;
    QVariant data;
};
