// Telling a drag's resize steps from its moves by the frame's edges alone.
#include "desktop/x11/X11DragWatcher.h"

#include <gtest/gtest.h>

namespace {

TEST(X11DragStep, AResizeKeepsAnEdgeAcrossAndDownWhileAMoveKeepsTheSize)
{
    struct Case
    {
        const char* what;
        QRect before, now;
        bool resize;
    };
    const QRect frame(200, 200, 400, 300);
    const Case cases[] = {
        {"moved", frame, frame.translated(30, -12), false},
        {"right edge dragged", frame, frame.adjusted(0, 0, 25, 0), true},
        {"bottom-right corner dragged", frame, frame.adjusted(0, 0, 25, 40), true},
        {"top-left corner dragged", frame, frame.adjusted(-20, -30, 0, 0), true},
        {"left edge, a terminal's size rounded", frame, frame.adjusted(7, 0, 0, 0), true},
        // The window manager gives a maximised window its size back around the pointer as the
        // drag begins: every edge moves, even where the top stays at the work area's.
        {"un-maximised around the pointer", QRect(0, 0, 1920, 1050), QRect(760, 0, 400, 300), false},
        {"un-maximised below the top", QRect(0, 0, 1920, 1050), QRect(760, 30, 400, 300), false},
        {"nothing changed", frame, frame, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(X11DragWatcher::IsResizeStep(c.before, c.now), c.resize) << c.what;
}

} // namespace
