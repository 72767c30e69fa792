// Moves and resizes frameless top-level windows with the mouse, as a window frame would.
#include "ui/NcFramelessHelper.h"

#include "ui/FramelessTarget.h"

#include <QEvent>
#include <QWidget>

NcFramelessHelper::NcFramelessHelper(QObject* parent)
    : QObject(parent)
{
}

NcFramelessHelper::~NcFramelessHelper() = default;

void NcFramelessHelper::attachTo(QWidget* widget)
{
    if (!widget || targets.contains(widget))
        return;
    targets.insert(widget, std::make_shared<FramelessTarget>(widget));
    widget->installEventFilter(this);
    // A destroyed widget must not stay in the map: a new widget at the same address would pass
    // for an attached one.
    connect(widget, &QObject::destroyed, this, [this](QObject* object) { targets.remove(object); });
}

void NcFramelessHelper::release(QWidget* widget)
{
    if (auto target = targets.take(widget)) {
        widget->removeEventFilter(this);
        target->widget = nullptr;
    }
}

bool NcFramelessHelper::eventFilter(QObject* object, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
    case QEvent::HoverMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Leave:
        if (auto target = targets.value(object))
            target->handleEvent(event);
        break;
    default:
        break;
    }
    return false;
}
