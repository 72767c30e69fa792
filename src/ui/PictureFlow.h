// Cover-flow widget: a row of slides in perspective with reflections, browsed with animation.
#pragma once

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QTimer>
#include <QWidget>

#include <memory>

class PictureFlowScene;
class PictureFlowAnimation;
class PictureFlowAbstractRenderer;

/// Shows slides as a cover flow: the current one in the middle, up to five on each side turned
/// away; every move between slides is animated. Drawn in software into a frame buffer.
class PictureFlow : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(QSize slideSize READ slideSize WRITE setSlideSize)
    Q_PROPERTY(int slideCount READ slideCount)
    Q_PROPERTY(int centerIndex READ centerIndex WRITE setCenterIndex)

public:
    /// An empty cover flow with 150 × 200 slides on a black background.
    explicit PictureFlow(QWidget* parent = nullptr);
    ~PictureFlow() override;

    /// Background of the widget and of the slides' margins and reflections.
    QColor backgroundColor() const;
    /// Stores the colour's RGB value and schedules a render.
    void setBackgroundColor(const QColor& color);

    /// Size every slide image is scaled to, in widget pixels.
    QSize slideSize() const;
    /// Changes the slide size and the side geometry that follows from it; schedules a render.
    void setSlideSize(QSize size);

    /// Number of slides.
    int slideCount() const;
    /// Index of the slide in the middle.
    int centerIndex() const;

    /// True while an animation moves the row.
    bool isAnimating() const;

public slots:
    /// Appends a copy of the image (a null image too) as the last slide.
    void addSlide(const QImage& image);
    /// Appends the pixmap's image as the last slide.
    void addSlide(const QPixmap& pixmap);
    /// Removes slide index (later slides move down); a centre at or past the new end moves to
    /// the new last slide at once. Indices outside the list are ignored.
    void removeSlide(int index);
    /// Replaces the image of slide index; a null image leaves the slide without one.
    void setSlide(int index, const QImage& image);
    /// Replaces the image of slide index with the pixmap's image.
    void setSlide(int index, const QPixmap& pixmap);
    /// Makes slide index (clamped to the list) current at once, without animation or signal.
    void setCenterIndex(int index);
    /// Removes every slide; the centre index keeps its value.
    void clear();
    /// Animates one slide back (or turns back / extends a move already under way).
    void showPrevious();
    /// Animates one slide on (or turns back / extends a move already under way).
    void showNext();
    /// Animates to slide index, clamped to the list.
    void showSlide(int index);
    /// Marks the frame for rendering and schedules a repaint.
    void render();
    /// Requests a render when control returns to the event loop; requests coalesce.
    void triggerRender();

signals:
    /// An animation step made slide index the current one.
    void centerIndexChanged(int index);
    /// A double click hit the middle slide, whose index is given.
    void centerSlideDoubleClicked(int index);

protected:
    bool event(QEvent* event) override;
    /// Paints the frame, and a border in the highlight colour while the widget has the focus.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private slots:
    /// One animation tick: advance, render, and announce a new centre slide.
    void updateAnimation();

private:
    /// Lays the scene out in the device pixels of the screen the widget is on now.
    void applyPixelRatio(qreal ratio);

    QSize logicalSlideSize{150, 200};
    std::unique_ptr<PictureFlowScene> scene;
    std::unique_ptr<PictureFlowAnimation> animation;
    std::unique_ptr<PictureFlowAbstractRenderer> renderer;
    QTimer renderTimer;
};
