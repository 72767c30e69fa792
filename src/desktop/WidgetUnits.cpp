// Device pixels to widget units and back, by the scale of the screen a point lies on.
#include "desktop/WidgetUnits.h"

#include "desktop/Geometry.h"
#include "desktop/WindowSystem.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
struct Scale
{
    QPoint origin;
    qreal factor = 1.0;
};

// Qt places each screen at its device top-left corner and gives it a size divided by its factor.
QRect DeviceGeometry(const QScreen* screen)
{
    const QRect logical = screen->geometry();
    return QRect(logical.topLeft(), (QSizeF(logical.size()) * screen->devicePixelRatio()).toSize());
}

// Without a GUI (the command-line tool) there are no widgets, and nothing to convert.
QList<QScreen*> QtScreens()
{
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::screens()
                                                                          : QList<QScreen*>();
}

Scale ScaleOf(const QScreen* screen)
{
    return screen ? Scale{screen->geometry().topLeft(), screen->devicePixelRatio()} : Scale{};
}

Scale ScaleAt(QPoint p, bool device)
{
    const QList<QScreen*> screens = QtScreens();
    for (const QScreen* screen : screens) {
        if ((device ? DeviceGeometry(screen) : screen->geometry()).contains(p))
            return ScaleOf(screen);
    }
    return screens.isEmpty() ? Scale{} : ScaleOf(QGuiApplication::primaryScreen());
}

int Down(qreal v)
{
    return int(std::floor(v + 1e-9));
}

int Up(qreal v)
{
    return int(std::ceil(v - 1e-9));
}
} // namespace

QPoint WidgetUnits::FromDevice(QPoint device)
{
    const Scale s = ScaleAt(device, true);
    return s.origin + QPoint(Down((device.x() - s.origin.x()) / s.factor), Down((device.y() - s.origin.y()) / s.factor));
}

QRect WidgetUnits::FromDevice(const QRect& device)
{
    if (device.isNull())
        return device;
    const Scale s = ScaleAt(device.center(), true);
    const QPoint o = s.origin;
    const qreal f = s.factor;
    // Edges rounded inwards: left and top up, the exclusive right and bottom down.
    const int left = o.x() + Up((device.left() - o.x()) / f);
    const int top = o.y() + Up((device.top() - o.y()) / f);
    const int right = o.x() + Down((device.right() + 1 - o.x()) / f);
    const int bottom = o.y() + Down((device.bottom() + 1 - o.y()) / f);
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QPoint WidgetUnits::ToDevice(QPoint logical)
{
    const Scale s = ScaleAt(logical, false);
    return s.origin + QPoint(qRound((logical.x() - s.origin.x()) * s.factor), qRound((logical.y() - s.origin.y()) * s.factor));
}

QRect WidgetUnits::ToDevice(const QRect& logical)
{
    if (logical.isNull())
        return logical;
    const Scale s = ScaleAt(logical.center(), false);
    const QPoint o = s.origin;
    const qreal f = s.factor;
    const QPoint topLeft = o + QPoint(qRound((logical.left() - o.x()) * f), qRound((logical.top() - o.y()) * f));
    return QRect(topLeft, QSize(qRound(logical.width() * f), qRound(logical.height() * f)));
}

QVector<ScreenInfo> WidgetUnits::Screens()
{
    QVector<ScreenInfo> screens = WindowSystem::Current().Screens();
    for (ScreenInfo& screen : screens)
        screen = ScreenInfo{FromDevice(screen.geometry), FromDevice(screen.available)};
    return screens;
}

QRect WidgetUnits::AvailableRectAt(QPoint logical)
{
    return FromDevice(::AvailableRectAt(ToDevice(logical)));
}
