// Mouse state of one window managed by the frameless helper: moving, resizing and cursors.
#include "ui/FramelessTarget.h"

#include <QEvent>
#include <QHoverEvent>
#include <QMouseEvent>

FramelessTarget::FramelessTarget(QWidget* w)
    : widget(w)
{
    // Visibility is read before the flags change, because setWindowFlags hides a shown widget; the
    // setVisible call at the end gives back the state read here.
    const bool visible = widget->isVisible();
    savedFlags = widget->windowFlags();
    widget->setMouseTracking(true);
    // This replaces every flag rather than adding one, so any stay-on-top or other hint the widget
    // had is gone until the destructor puts savedFlags back.
    widget->setWindowFlags(Qt::CustomizeWindowHint | Qt::FramelessWindowHint);
    // With this attribute the widget receives HoverMove events, which handleEvent passes to
    // updateCursor.
    widget->setAttribute(Qt::WA_Hover, true);
    widget->setVisible(visible); // changing the flags hid it
}

FramelessTarget::~FramelessTarget()
{
    // The QPointer is null once the widget is destroyed or the helper's release has cleared it; in
    // either case nothing is given back.
    if (!widget)
        return;
    const bool visible = widget->isVisible();
    widget->setMouseTracking(false);
    widget->setWindowFlags(savedFlags);
    widget->setAttribute(Qt::WA_Hover, false);
    widget->setVisible(visible);
}

void FramelessTarget::handleEvent(QEvent* event)
{
    if (!widget)
        return;
    switch (event->type()) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // A release that reached another widget (one that grabs the mouse) leaves the press
        // behind: a move without the left button held ends it, so no other button drags.
        if (leftPressed && !(mouse->buttons() & Qt::LeftButton)) {
            leftPressed = false;
            pressedEdges = EdgeHit();
        }
        // Global coordinates are used because moving or resizing the window shifts widget-local
        // positions under the pointer.
        const QPoint p = mouse->globalPosition().toPoint();
        if (leftPressed) {
            // dragOffset was taken at the press as the pointer minus the frame's top-left, so that
            // point stays under the pointer: a press at (110,20) on a frame at (100,10) gives
            // (10,10), and a move to (300,200) puts the window at (290,190).
            if (pressedEdges.anyEdge)
                resizeTo(p);
            else
                widget->move(p - dragOffset);
        } else {
            updateCursor(p);
        }
        break;
    }
    case QEvent::HoverMove: {
        const auto* hover = static_cast<QHoverEvent*>(event);
        // The hover position is widget-local; it is mapped to global coordinates because
        // updateCursor tests it against frameGeometry.
        updateCursor(widget->mapToGlobal(hover->position().toPoint()));
        break;
    }
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            break;
        leftPressed = true;
        const QRect frame = widget->frameGeometry();
        const QPoint p = mouse->globalPosition().toPoint();
        // The edges are fixed at the press for the whole drag, so a pointer that leaves the band
        // keeps resizing the same sides.
        pressedEdges = EdgeHit::test(p, frame, Border);
        dragOffset = p - frame.topLeft();
        break;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            leftPressed = false;
            pressedEdges = EdgeHit();
        }
        break;
    case QEvent::Leave:
        // During a drag the pointer can leave the widget, and the resize cursor is kept until the
        // release.
        if (!leftPressed)
            widget->unsetCursor();
        break;
    default:
        break;
    }
}

void FramelessTarget::updateCursor(QPoint globalPos)
{
    if (widget->isFullScreen() || widget->isMaximized()) {
        if (cursorChanged)
            widget->unsetCursor();
        return;
    }
    hoverEdges = EdgeHit::test(globalPos, widget->frameGeometry(), Border);
    const EdgeHit& e = hoverEdges;
    // Corners are tested first, so a corner hit gets a diagonal cursor whatever side flags it also
    // carries.
    if (e.topLeft || e.bottomRight)
        widget->setCursor(Qt::SizeFDiagCursor);
    else if (e.topRight || e.bottomLeft)
        widget->setCursor(Qt::SizeBDiagCursor);
    else if (e.left || e.right)
        widget->setCursor(Qt::SizeHorCursor);
    else if (e.top || e.bottom)
        widget->setCursor(Qt::SizeVerCursor);
    else {
        // The cursor is reset only if this method set it, not on every plain move.
        if (cursorChanged) {
            widget->unsetCursor();
            cursorChanged = false;
        }
        return;
    }
    cursorChanged = true;
}

void FramelessTarget::resizeTo(QPoint p)
{
    const QRect orig = widget->frameGeometry();
    int left = orig.left(), top = orig.top(), right = orig.right(), bottom = orig.bottom();
    const EdgeHit& e = pressedEdges;
    // The checks follow the same order as updateCursor; sides that were not hit keep their
    // original coordinates.
    if (e.topLeft) {
        left = p.x();
        top = p.y();
    } else if (e.bottomLeft) {
        left = p.x();
        bottom = p.y();
    } else if (e.topRight) {
        right = p.x();
        top = p.y();
    } else if (e.bottomRight) {
        right = p.x();
        bottom = p.y();
    } else if (e.left) {
        left = p.x();
    } else if (e.right) {
        right = p.x();
    } else if (e.top) {
        top = p.y();
    } else if (e.bottom) {
        bottom = p.y();
    }

    QRect rect(QPoint(left, top), QPoint(right, bottom));
    // Dragging an edge past the opposite one makes right less than left or bottom less than top;
    // such a step is dropped and the window keeps its last size.
    if (!rect.isValid())
        return; // would turn inside out
    // Below the minimum width, the side that moved goes back: dragging the left edge of a frame
    // spanning 100 to 399 to x 250 with a minimum width of 200 gives a width of 150, so left
    // returns to 100.
    if (widget->minimumWidth() > rect.width()) {
        if (left != orig.left())
            rect.setLeft(orig.left());
        else
            rect.setRight(orig.right());
    }
    if (widget->minimumHeight() > rect.height()) {
        if (top != orig.top())
            rect.setTop(orig.top());
        else
            rect.setBottom(orig.bottom());
    }
    widget->setGeometry(rect);
}
