// Animation of the cover flow: moves the scene's placements towards a target slide.
#include "ui/PictureFlowAnimation.h"

#include "ui/FixedPoint.h"
#include "ui/PictureFlowScene.h"

#include <cstdlib>

using namespace FixedPoint;

// The animation keeps a 16.16 fixed-point position for the row and a direction. Each timer tick
// eases the position towards the target slide, relabels the placements whenever the whole-slide
// part changes, and sets the tilt, offset and opacity of each placement. At the target it stops
// and puts the scene at rest.
PictureFlowAnimation::PictureFlowAnimation()
{
    timer.setInterval(10);
}

void PictureFlowAnimation::animateTo(int i)
{
    // The target is stored even when no move starts, so a running move just takes up the new goal.
    target = i;
    if (timer.isActive() || !scene)
        return;
    direction = target >= scene->centerPlacement.imageIndex ? 1 : -1;
    timer.start(10);
}

void PictureFlowAnimation::stopAt(int i)
{
    direction = 0;
    target = i;
    position = i * 65536;
    timer.stop();
}

void PictureFlowAnimation::advance()
{
    if (!timer.isActive() || direction == 0 || !scene)
        return;
    PictureFlowScene& s = *scene;

    // Fast while two or more slides away, slowing down to 512/65536 of a slide at the target,
    // so every move ends.
    const int d = std::min(std::abs(position - target * 65536), 131072);
    // a runs from -256 at the target to 256 at two or more slides away. For example, 1.5 slides (d
    // = 98304) gives a = 128.
    const int a = ((d - 65536) * 1024) / 262144;
    const int speed = 512 + 16 * (1024 + fixedSin(a));
    position += speed * direction;

    int index = position >> 16;
    const int frac = position & 0xFFFF;
    const int rem = 65536 - frac;
    // tick measures how far the row has gone past the centre in the direction of travel. At
    // position 3.25 going right, tick is 16384 and ftick is 256 of 1024.
    const int tick = direction < 0 ? rem : frac;
    const int ftick = (tick * 1024) >> 16;
    // When going left, the centre stays at the slide above until the position drops below the next
    // whole slide.
    if (direction < 0)
        index += 1;

    if (index != s.centerIndex) {
        s.centerIndex = index;
        // Snapping to the whole slide throws away the overshoot, so each change of centre starts
        // again from that slide.
        position = index * 65536;
        s.centerPlacement.imageIndex = index;
        for (int i = 0; i < s.leftPlacements.size(); ++i)
            s.leftPlacements[i].imageIndex = index - 1 - i;
        for (int i = 0; i < s.rightPlacements.size(); ++i)
            s.rightPlacements[i].imageIndex = index + 1 + i;
    }

    s.centerPlacement.tilt = (direction * tick * s.sideTilt) >> 16;
    s.centerPlacement.posX = -direction * fixedMul(s.sideShiftX, ftick);
    s.centerPlacement.posY = fixedMul(s.sideShiftY, ftick);

    // Reaching the target ends the move and resets the placements, so the row comes to rest
    // exactly in place.
    if (s.centerIndex == target) {
        stopAt(target);
        s.resetPlacement();
        return;
    }

    for (int i = 0; i < s.leftPlacements.size(); ++i) {
        PictureFlowSlide& slide = s.leftPlacements[i];
        slide.tilt = s.sideTilt;
        slide.posX = -(s.sideShiftX + s.sideSpacing * i * 1024 + direction * s.sideSpacing * ftick);
        slide.posY = s.sideShiftY;
    }
    for (int i = 0; i < s.rightPlacements.size(); ++i) {
        PictureFlowSlide& slide = s.rightPlacements[i];
        slide.tilt = -s.sideTilt;
        slide.posX = s.sideShiftX + s.sideSpacing * i * 1024 - direction * s.sideSpacing * ftick;
        slide.posY = s.sideShiftY;
    }

    // The neighbour that is turning in to face the viewer.
    if (direction > 0) {
        const int f = (rem * 1024) >> 16;
        PictureFlowSlide& slide = s.rightPlacements[0];
        slide.tilt = (-(rem * s.sideTilt)) >> 16;
        slide.posX = fixedMul(s.sideShiftX, f);
        slide.posY = fixedMul(s.sideShiftY, f);
    } else {
        const int f = (frac * 1024) >> 16;
        PictureFlowSlide& slide = s.leftPlacements[0];
        slide.tilt = (frac * s.sideTilt) >> 16;
        slide.posX = -fixedMul(s.sideShiftX, f);
        slide.posY = fixedMul(s.sideShiftY, f);
    }

    // A target behind the current position turns the move around.
    if (target < index && direction > 0)
        direction = -1;
    if (target > index && direction < 0)
        direction = 1;

    // Fade the outermost slides in on the side the row moves towards and out on the other.
    const int fade = frac / 256;
    const int n = PictureFlowScene::SideCount;
    for (int i = 0; i < n; ++i) {
        int left = 256;
        if (i == n - 1)
            left = direction > 0 ? 0 : 128 - fade / 2;
        else if (i == n - 2)
            left = direction > 0 ? 128 - fade / 2 : 256 - fade / 2;
        else if (i == n - 3)
            left = direction > 0 ? 256 - fade / 2 : 256;
        s.leftPlacements[i].opacity = left;

        int right = i < n - 2 ? 256 : 128;
        if (i == n - 1)
            right = direction > 0 ? fade / 2 : 0;
        else if (i == n - 2)
            right = direction > 0 ? 128 + fade / 2 : fade / 2;
        else if (i == n - 3)
            right = direction > 0 ? 256 : 128 + fade / 2;
        s.rightPlacements[i].opacity = right;
    }
}
