// Mouse state of one window managed by the frameless helper: moving, resizing and cursors.
#pragma once

#include "ui/EdgeHit.h"

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QEvent;

/// Makes one top-level widget frameless and moves or resizes it with the left mouse button;
/// restores the widget's window flags when destroyed.
class FramelessTarget
{
public:
    /// Width of the resize band along the border, in pixels.
    static constexpr int Border = 5;

    /// Takes the widget over: mouse tracking and hover on, window flags frameless, visibility kept.
    explicit FramelessTarget(QWidget* widget);
    /// Gives the widget back its flags (if it still exists), tracking and hover off, visibility kept.
    ~FramelessTarget();
    FramelessTarget(const FramelessTarget&) = delete;
    FramelessTarget& operator=(const FramelessTarget&) = delete;

    /// Handles a mouse move, hover move, button press, button release or leave event of the widget.
    void handleEvent(QEvent* event);

    QPointer<QWidget> widget;
    bool leftPressed = false;
    QPoint dragOffset;
    EdgeHit pressedEdges;
    EdgeHit hoverEdges;
    bool cursorChanged = false;
    Qt::WindowFlags savedFlags;

private:
    void updateCursor(QPoint globalPos);
    void resizeTo(QPoint globalPos);
};
