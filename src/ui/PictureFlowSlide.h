// Placement of one drawn slide of the cover flow: image, tilt, position and opacity.
#pragma once

/// Where and how one slide is drawn; positions are fixed point, the tilt in 1/1024 turns.
struct PictureFlowSlide
{
    int imageIndex = 0; ///< slide image drawn here; outside the list draws nothing
    int tilt = 0;       ///< rotation about the vertical axis; 0 faces the viewer
    int posX = 0;       ///< horizontal position of the middle; negative is left
    int posY = 0;       ///< depth of the middle; larger is farther away
    int opacity = 256;  ///< 256 full strength, 0 invisible, between mixed with the background
};
