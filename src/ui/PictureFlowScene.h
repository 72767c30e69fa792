// State of the cover flow: slide images, side geometry and the resting placements.
#pragma once

#include "ui/PictureFlowSlide.h"

#include <QImage>
#include <QRgb>
#include <QVector>

/// The slides of one cover flow and where each visible one is placed.
class PictureFlowScene
{
public:
    /// One slide: its own copy of the image (null when absent) and a number that no other
    /// stored copy ever gets, so a cached surface is never taken for a newer image.
    struct SlideImage
    {
        QImage image;
        quint64 serial = 0;
    };

    /// Number of placements on each side of the middle.
    static constexpr int SideCount = 6;

    QRgb backgroundColor = 0;
    /// Device pixels per widget pixel: the scene is laid out in the frame's own pixels, so that the
    /// slides are drawn at the screen's full resolution.
    qreal pixelRatio = 1.0;
    /// The slide size in device pixels.
    int slideWidth = 150;
    int slideHeight = 200;
    QVector<SlideImage> images;
    int sideTilt = 0;
    int sideSpacing = 0;
    int sideShiftX = 0;
    int sideShiftY = 0;
    PictureFlowSlide centerPlacement;
    QVector<PictureFlowSlide> leftPlacements;
    QVector<PictureFlowSlide> rightPlacements;
    int centerIndex = 0;

    /// Appends a copy of the image (a null one too) as the last slide.
    void appendImage(const QImage& image);
    /// Replaces the image of slide index (which must exist); a null image leaves it absent.
    void replaceImage(int index, const QImage& image);

    /// Derives the side slides' tilt, spacing and shifts from the slide width.
    void computeSideGeometry();
    /// Puts every placement at rest around centerIndex (five side slides each way, the fifth
    /// half faded, the sixth hidden).
    void resetPlacement();

private:
    quint64 nextSerial = 1;
};
