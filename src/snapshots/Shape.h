// The main window's forms; 0 means none applied yet.
#pragma once

#include <QMetaType>

enum Shape : int {
    ShapeNone = 0,
    ShapeFull = 1,
    ShapeTabTop = 2,
    ShapeTabBottom = 3,
    ShapeTabLeft = 4,
    ShapeTabRight = 5,
    ShapeCompact = 6,
    ShapeInvisible = 7,
    ShapeTray = 8,
};
Q_DECLARE_METATYPE(Shape)
