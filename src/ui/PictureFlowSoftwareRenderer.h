// Software renderer of the cover flow: perspective slides with reflections, in fixed point.
#pragma once

#include "ui/PictureFlowAbstractRenderer.h"
#include "ui/PictureFlowSlide.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QVector>

#include <memory>

/// Draws every visible slide into an RGB32 frame buffer of the widget's size in device pixels, front to back, each frame
/// column once, from transposed slide surfaces kept in a least-recently-used store.
class PictureFlowSoftwareRenderer : public PictureFlowAbstractRenderer
{
public:
    PictureFlowSoftwareRenderer();
    ~PictureFlowSoftwareRenderer() override;

    void setupFrame() override;
    void paintFrame() override;

    /// Renders the scene into the frame buffer now (no-op for an empty frame); paintFrame does
    /// this when needsRender is set.
    void renderFrame();

    /// Surface for slide index, made or taken from the store; nullptr for an index outside the
    /// list. A slide without an image gets the placeholder surface.
    const QImage* slideSurface(int index);

    /// The last rendered frame.
    const QImage& frame() const { return frameBuffer; }
    /// How many slide surfaces have been made so far (placeholders not counted).
    int surfacesMade() const { return surfaceCount; }

    /// Surface of an image for slide size w × h over background bg: 2h wide, w high; row r is
    /// slide column r followed by its blurred reflection fading to bg.
    static QImage makeSlideSurface(const QImage& image, int w, int h, QRgb bg);

private:
    void renderAllSlides();
    QRect renderSlideColumns(const PictureFlowSlide& slide, int col1, int col2);

    QSize cachedSize{0, 0};
    QRgb cachedBackground = 0;
    QImage frameBuffer;
    QVector<int> rayTable;
    std::unique_ptr<QImage> placeholderSurface;
    QCache<int, QImage> surfaceStore{100};
    QHash<int, quint64> surfaceSource;
    int surfaceCount = 0;
};
