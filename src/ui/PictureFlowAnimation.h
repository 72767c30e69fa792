// Animation of the cover flow: moves the scene's placements towards a target slide.
#pragma once

#include <QTimer>

class PictureFlowScene;

/// Steps the scene from one centre slide to another with an eased speed, turning the slides
/// and fading the outermost ones; positions are 16.16 fixed point in slide units.
class PictureFlowAnimation
{
public:
    /// Sets up an idle animation; the timer is single-owner and repeats every 10 ms once started.
    PictureFlowAnimation();

    /// Starts moving towards slide i, or only changes the target while already moving.
    void animateTo(int i);
    /// Ends any move at slide i at once.
    void stopAt(int i);
    /// One timer tick: advances the position, updates the placements, ends at the target.
    void advance();

    /// True while a move is under way.
    bool isMoving() const { return timer.isActive() && direction != 0; }

    PictureFlowScene* scene = nullptr;
    int target = 0;
    int direction = 0; ///< -1, 0 (idle) or +1 (towards higher indices)
    int position = 0;  ///< centre index × 65536 at rest
    QTimer timer;
};
