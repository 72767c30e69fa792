// Cover-flow widget: a row of slides in perspective with reflections, browsed with animation.
#include "ui/PictureFlow.h"

#include "ui/PictureFlowAnimation.h"
#include "ui/PictureFlowScene.h"
#include "ui/PictureFlowSoftwareRenderer.h"

#include <QKeyEvent>
#include <QPainter>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

// The widget owns the scene, the animation and a software renderer; the animation and the renderer
// both point into that one scene. Keys, the wheel and clicks call showNext, showPrevious or
// showSlide, which give the animation a target, and its timer then calls updateAnimation for each
// step. Every change asks for a render through a zero-interval single-shot timer, which marks the
// renderer's frame stale and requests a repaint; paintEvent draws the frame. Slide-size and
// pixel-ratio changes lay the row out again in device pixels and put it at rest.
PictureFlow::PictureFlow(QWidget* parent)
    : QWidget(parent)
    , scene(std::make_unique<PictureFlowScene>())
{
    // The renderer needs its scene and widget before setupFrame, which sizes the frame from the
    // widget.
    auto software = std::make_unique<PictureFlowSoftwareRenderer>();
    software->scene = scene.get();
    software->widget = this;
    software->setupFrame();
    renderer = std::move(software);

    animation = std::make_unique<PictureFlowAnimation>();
    animation->scene = scene.get();

    // Each triggerRender call restarts this one timer, so any number of requests in one event-loop
    // pass end in a single render.
    renderTimer.setSingleShot(true);
    renderTimer.setInterval(0);
    connect(&animation->timer, &QTimer::timeout, this, &PictureFlow::updateAnimation);
    connect(&renderTimer, &QTimer::timeout, this, &PictureFlow::render);

    setAttribute(Qt::WA_StaticContents, true);
    // Reached with Tab or a click, it browses with the arrow keys.
    setFocusPolicy(Qt::StrongFocus);
    // This comes last because applyPixelRatio also stops the animation, which must exist by now.
    applyPixelRatio(devicePixelRatioF());
}

PictureFlow::~PictureFlow()
{
    // Renderer first (it points into the scene), then the animation, then the scene.
    renderer.reset();
    animation.reset();
    scene.reset();
}

QColor PictureFlow::backgroundColor() const
{
    return QColor::fromRgb(scene->backgroundColor);
}

void PictureFlow::setBackgroundColor(const QColor& color)
{
    scene->backgroundColor = color.rgb();
    triggerRender();
}

QSize PictureFlow::slideSize() const
{
    return logicalSlideSize;
}

void PictureFlow::setSlideSize(QSize size)
{
    // The scene works in device pixels: 150 × 200 at a ratio of 1.5 becomes 225 × 300.
    logicalSlideSize = size;
    scene->slideWidth = qRound(size.width() * scene->pixelRatio);
    scene->slideHeight = qRound(size.height() * scene->pixelRatio);
    scene->computeSideGeometry();
    triggerRender();
}

void PictureFlow::applyPixelRatio(qreal ratio)
{
    scene->pixelRatio = ratio;
    // Feeding the stored logical size back in works out the device size again for the new ratio.
    setSlideSize(logicalSlideSize);
    // The resting places follow from the side geometry; one moved to another screen starts at rest.
    scene->resetPlacement();
    animation->stopAt(scene->centerIndex);
}

int PictureFlow::slideCount() const
{
    return scene->images.size();
}

int PictureFlow::centerIndex() const
{
    return scene->centerIndex;
}

bool PictureFlow::isAnimating() const
{
    return animation->isMoving();
}

void PictureFlow::addSlide(const QImage& image)
{
    scene->appendImage(image);
    triggerRender();
}

void PictureFlow::addSlide(const QPixmap& pixmap)
{
    addSlide(pixmap.toImage());
}

void PictureFlow::removeSlide(int index)
{
    // n is the count before removal, so n - 2 is the new last index. With 5 slides and the centre
    // at 4, the centre moves to 3; with one slide, -1 is clamped to 0.
    const int n = slideCount();
    if (index < 0 || index >= n)
        return;
    scene->images.remove(index);
    if (scene->centerIndex >= n - 1)
        setCenterIndex(n - 2);
    triggerRender();
}

void PictureFlow::setSlide(int index, const QImage& image)
{
    if (index < 0 || index >= slideCount())
        return;
    scene->replaceImage(index, image);
    triggerRender();
}

void PictureFlow::setSlide(int index, const QPixmap& pixmap)
{
    setSlide(index, pixmap.toImage());
}

void PictureFlow::setCenterIndex(int index)
{
    // min comes before max, so an empty list (count - 1 = -1) still ends at 0.
    index = std::min(index, slideCount() - 1);
    index = std::max(index, 0);
    scene->centerIndex = index;
    scene->resetPlacement();
    animation->stopAt(index);
    triggerRender();
}

void PictureFlow::clear()
{
    scene->images.clear();
    scene->resetPlacement();
    triggerRender();
}

void PictureFlow::showPrevious()
{
    const int c = scene->centerIndex;
    // A positive direction means a move towards higher indices is under way. Calling animateTo(c)
    // then only changes the target, and advance turns the move around.
    const int d = animation->direction;
    if (d > 0)
        animation->animateTo(c);
    else if (d == 0 && c > 0)
        animation->animateTo(c - 1);
    else if (d < 0)
        animation->target = std::max(0, c - 2);
}

void PictureFlow::showNext()
{
    const int c = scene->centerIndex;
    const int d = animation->direction;
    if (d < 0)
        animation->animateTo(c);
    else if (d == 0 && c < slideCount() - 1)
        animation->animateTo(c + 1);
    else if (d > 0)
        animation->target = std::min(c + 2, slideCount() - 1);
}

void PictureFlow::showSlide(int index)
{
    // Without slides there is nowhere to go (clamping would give -1).
    if (slideCount() == 0)
        return;
    index = std::max(index, 0);
    index = std::min(slideCount() - 1, index);
    // The comparison is with the placement's index, which the animation updates while the row
    // moves.
    if (index == scene->centerPlacement.imageIndex)
        return;
    animation->animateTo(index);
}

void PictureFlow::render()
{
    renderer->needsRender = true;
    update();
}

void PictureFlow::triggerRender()
{
    renderTimer.start(0);
}

void PictureFlow::updateAnimation()
{
    // The signal fires only on ticks that actually change the centre slide, not on every tick.
    const int old = scene->centerIndex;
    animation->advance();
    triggerRender();
    if (scene->centerIndex != old)
        emit centerIndexChanged(scene->centerIndex);
}

void PictureFlow::paintEvent(QPaintEvent*)
{
    // A window moved to a screen with another ratio is only noticed here. The frame is marked
    // stale directly, because applyPixelRatio only schedules a render for later.
    if (devicePixelRatioF() != scene->pixelRatio) {
        applyPixelRatio(devicePixelRatioF());
        renderer->needsRender = true;
    }
    renderer->paintFrame();
    if (hasFocus()) {
        // The frame is drawn over the whole widget: the focus shows as a border on top of it.
        QPainter painter(this);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

bool PictureFlow::event(QEvent* event)
{
    // With the focus here the arrow keys browse here (Control+arrow by ten), ahead of the window's
    // shortcuts on the same keys.
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is removed so that keypad arrows browse as well.
        const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
        if ((key->key() == Qt::Key_Left || key->key() == Qt::Key_Right) &&
            (modifiers == Qt::NoModifier || modifiers == Qt::ControlModifier)) {
            // Accepting the override makes Qt send the key here as a key press rather than run the
            // window's shortcut.
            event->accept();
            return true;
        }
    }
    return QWidget::event(event);
}

void PictureFlow::focusInEvent(QFocusEvent* event)
{
    // The repaint draws the focus border; the matching call on focus out removes it.
    update();
    QWidget::focusInEvent(event);
}

void PictureFlow::focusOutEvent(QFocusEvent* event)
{
    update();
    QWidget::focusOutEvent(event);
}

void PictureFlow::resizeEvent(QResizeEvent* event)
{
    triggerRender();
    QWidget::resizeEvent(event);
}

void PictureFlow::mouseReleaseEvent(QMouseEvent* event)
{
    const double x = event->position().x();
    // Only the outer 30% on each side reacts. On a 1000-pixel-wide widget, a release past 700 goes
    // on, one before 300 goes back, and the middle does nothing.
    if (width() * (1 - 0.3) < x)
        showNext();
    else if (width() * 0.3 > x)
        showPrevious();
}

void PictureFlow::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    // The hit test checks the middle slide's logical size, centred in the widget.
    if (std::abs(p.x() - width() / 2) < logicalSlideSize.width() / 2
        && std::abs(p.y() - height() / 2) < logicalSlideSize.height() / 2)
        emit centerSlideDoubleClicked(scene->centerIndex);
}

void PictureFlow::wheelEvent(QWheelEvent* event)
{
    if (event->angleDelta().y() > 0)
        showNext();
    else
        showPrevious();
}

void PictureFlow::keyPressEvent(QKeyEvent* event)
{
    // Only Control alone counts: with Control+Shift the keys step by one.
    const bool controlOnly = event->modifiers() == Qt::ControlModifier;
    if (event->key() == Qt::Key_Left) {
        if (controlOnly)
            showSlide(scene->centerIndex - 10);
        else
            showPrevious();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Right) {
        if (controlOnly)
            showSlide(scene->centerIndex + 10);
        else
            showNext();
        event->accept();
        return;
    }
    // Other keys go on to the parent widget.
    event->ignore();
}
