// State of the cover flow: slide images, side geometry and the resting placements.
#include "ui/PictureFlowScene.h"

#include "ui/FixedPoint.h"

using namespace FixedPoint;

void PictureFlowScene::appendImage(const QImage& image)
{
    images.append(SlideImage{image, nextSerial++});
}

void PictureFlowScene::replaceImage(int index, const QImage& image)
{
    images[index] = SlideImage{image.isNull() ? QImage() : image, nextSerial++};
}

void PictureFlowScene::computeSideGeometry()
{
    const int w = slideWidth;
    // Tilt and shifts use the same units that FixedPoint's sin and cos take, with lengths scaled
    // by 1024. A 150-pixel slide puts 153600 of sideShiftX in the w * 1024 part.
    sideTilt = 199; // about 70 degrees
    sideShiftX = (w / 2) * (1024 - fixedCos(sideTilt)) + w * 1024;
    sideShiftY = (w / 2) * fixedSin(sideTilt) + (w * 1024) / 4;
    // 40 widget pixels between side slides; at a ratio of 2 that is 80 device pixels.
    sideSpacing = qRound(40 * pixelRatio);
}

void PictureFlowScene::resetPlacement()
{
    const int c = centerIndex;
    centerPlacement = PictureFlowSlide{c, 0, 0, 0, 256};
    leftPlacements.resize(SideCount);
    rightPlacements.resize(SideCount);
    for (int i = 0; i < SideCount; ++i) {
        // Full opacity is 256. The fifth side slide is drawn at half opacity and the sixth is kept
        // hidden, ready to fade in.
        const int opacity = i == 4 ? 128 : i == 5 ? 0 : 256;
        leftPlacements[i] = PictureFlowSlide{c - 1 - i, sideTilt, -(sideShiftX + sideSpacing * i * 1024),
                                             sideShiftY, opacity};
        rightPlacements[i] = PictureFlowSlide{c + 1 + i, -sideTilt, sideShiftX + sideSpacing * i * 1024,
                                              sideShiftY, opacity};
    }
}
