// Where the desktop's device pixels meet the widgets' logical pixels. The backend reports screens,
// work areas and the pointer in the display's own pixels; with a scale factor (Xft.dpi 192,
// QT_SCALE_FACTOR) Qt's widgets count in pixels that are larger. Every rectangle taken from the
// desktop for one of the program's own widgets passes through here, and nowhere else converts.
#pragma once

#include "desktop/ScreenInfo.h"

#include <QPoint>
#include <QRect>
#include <QVector>

class WidgetUnits
{
public:
    /// A point of the desktop in widget units: scaled about the origin of the screen holding it
    /// (Qt keeps each screen's top-left corner and scales what lies beyond it).
    static QPoint FromDevice(QPoint device);
    /// The largest widget-unit rectangle inside `device`, scaled as its screen is: a window kept
    /// inside it stays inside the device rectangle too.
    static QRect FromDevice(const QRect& device);
    /// A widget point in the desktop's pixels.
    static QPoint ToDevice(QPoint logical);
    /// A widget rectangle in the desktop's pixels (exact for whole scale factors).
    static QRect ToDevice(const QRect& logical);

    /// The backend's screens in widget units, in its order.
    static QVector<ScreenInfo> Screens();
    /// The work area, in widget units, of the screen holding the widget point `logical` (outside
    /// every screen the primary one's), as `AvailableRectAt` finds it on the desktop.
    static QRect AvailableRectAt(QPoint logical);
};
