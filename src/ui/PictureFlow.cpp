// Cover-flow widget: a row of slides in perspective with reflections, browsed with animation.
#include "ui/PictureFlow.h"

#include "ui/PictureFlowAnimation.h"
#include "ui/PictureFlowScene.h"
#include "ui/PictureFlowSoftwareRenderer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWheelEvent>

#include <cmath>

PictureFlow::PictureFlow(QWidget* parent)
    : QWidget(parent)
    , scene(std::make_unique<PictureFlowScene>())
{
    scene->computeSideGeometry();
    scene->resetPlacement();

    auto software = std::make_unique<PictureFlowSoftwareRenderer>();
    software->scene = scene.get();
    software->widget = this;
    software->setupFrame();
    renderer = std::move(software);

    animation = std::make_unique<PictureFlowAnimation>();
    animation->scene = scene.get();

    renderTimer.setSingleShot(true);
    renderTimer.setInterval(0);
    connect(&animation->timer, &QTimer::timeout, this, &PictureFlow::updateAnimation);
    connect(&renderTimer, &QTimer::timeout, this, &PictureFlow::render);

    setAttribute(Qt::WA_StaticContents, true);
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
    return QSize(scene->slideWidth, scene->slideHeight);
}

void PictureFlow::setSlideSize(QSize size)
{
    scene->slideWidth = size.width();
    scene->slideHeight = size.height();
    scene->computeSideGeometry();
    triggerRender();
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
    const int old = scene->centerIndex;
    animation->advance();
    triggerRender();
    if (scene->centerIndex != old)
        emit centerIndexChanged(scene->centerIndex);
}

void PictureFlow::paintEvent(QPaintEvent*)
{
    renderer->paintFrame();
}

void PictureFlow::resizeEvent(QResizeEvent* event)
{
    triggerRender();
    QWidget::resizeEvent(event);
}

void PictureFlow::mouseReleaseEvent(QMouseEvent* event)
{
    const double x = event->position().x();
    if (width() * (1 - 0.3) < x)
        showNext();
    else if (width() * 0.3 > x)
        showPrevious();
}

void PictureFlow::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    if (std::abs(p.x() - width() / 2) < scene->slideWidth / 2
        && std::abs(p.y() - height() / 2) < scene->slideHeight / 2)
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
    event->ignore();
}
