// The nine compass positions of a screen, row by row; also the hotkey actions 1 to 9.
#pragma once

enum Position : int {
    PositionNone = 0, // not yet classified; only while a layout is being built
    UpLeft = 1,
    Up = 2,
    UpRight = 3,
    Left = 4,
    Center = 5,
    Right = 6,
    DownLeft = 7,
    Down = 8,
    DownRight = 9,
};
