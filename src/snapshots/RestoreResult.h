// What restoring a snapshot did, for the messages that report it.
#pragma once

struct RestoreResult
{
    int placed = 0;    // recorded windows put back at their rectangles, states and stacking
    int started = 0;  // applications started again for windows that were gone
    int minimized = 0; // windows outside the snapshot moved out of the way
};
