// Drag reports from the system's move/size notifications: the sequences a real move/size loop
// makes, fed directly (Wine's own loop sends none of these notifications).
#include "desktop/win32/Win32DragTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Which tracker call a step makes: Begin, Step or End.
enum Event
{
    Start,
    Location,
    Finish
};

// One notification fed to the tracker and the report it must give. Finish steps leave rect empty
// because End takes only the window.
struct Step
{
    Event event;
    WindowHandle window;
    PlatformRect rect;
    Win32DragTracker::Report expected;
};

struct Case
{
    const char* name;
    std::vector<Step> steps;
};

// Two distinct non-zero handles, so notifications from a window outside the drag can be told
// apart. The last case uses 0 for no window.
const WindowHandle kA = 0x10040;
const WindowHandle kB = 0x20080;
// Left, top, right, bottom: the start is 300 by 200. In the third case, {100,100,420,300} is 320
// wide and counts as a resize. {80,100,380,300} is 300 wide again, the starting size, so it counts
// as a move even though the previous step was 320 wide.
const PlatformRect kStart{100, 100, 400, 300};

TEST(Win32DragTracker, TurnsNotificationsIntoBeginStepsAndEnd)
{
    // A default report is the expected result wherever a notification must produce nothing.
    const Win32DragTracker::Report none;
    const Case cases[] = {
        {"a move",
         {{Start, kA, kStart, DragBegins},
          {Location, kA, {110, 105, 410, 305}, DragMoveStep},
          {Location, kA, {130, 90, 430, 290}, DragMoveStep},
          {Finish, kA, {}, DragEnds}}},
        {"a resize from the bottom right, then from the top left",
         {{Start, kA, kStart, DragBegins},
          {Location, kA, {100, 100, 450, 300}, DragResizeStep},
          {Location, kA, {90, 80, 450, 300}, DragResizeStep},
          {Finish, kA, {}, DragEnds}}},
        {"a resize back to the starting size counts as a move",
         {{Start, kA, kStart, DragBegins},
          {Location, kA, {100, 100, 420, 300}, DragResizeStep},
          {Location, kA, {80, 100, 380, 300}, DragMoveStep},
          {Finish, kA, {}, DragEnds}}},
        {"other windows moving during a drag are not part of it",
         {{Start, kA, kStart, DragBegins},
          {Location, kB, {0, 0, 50, 50}, none},
          {Finish, kB, {}, none},
          {Location, kA, {101, 100, 401, 300}, DragMoveStep},
          {Finish, kA, {}, DragEnds}}},
        {"an unchanged rectangle is no step",
         {{Start, kA, kStart, DragBegins},
          {Location, kA, kStart, none},
          {Location, kA, {105, 100, 405, 300}, DragMoveStep},
          {Location, kA, {105, 100, 405, 300}, none},
          {Finish, kA, {}, DragEnds}}},
        {"nothing outside a drag, and one end only",
         {{Location, kA, kStart, none},
          {Finish, kA, {}, none},
          {Start, kA, kStart, DragBegins},
          {Finish, kA, {}, DragEnds},
          {Finish, kA, {}, none},
          {Location, kA, {0, 0, 10, 10}, none}}},
        {"a new drag replaces one whose end never came",
         {{Start, kA, kStart, DragBegins},
          {Start, kB, {0, 0, 100, 100}, DragBegins},
          {Location, kA, {1, 1, 2, 2}, none},
          {Location, kB, {10, 0, 110, 100}, DragMoveStep},
          {Finish, kB, {}, DragEnds}}},
        {"no window", {{Start, 0, kStart, none}, {Location, 0, kStart, none}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh tracker per case, because each sequence depends on the state earlier steps left
        // behind.
        Win32DragTracker tracker;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            // The event picks the call. Location steps go to Step, and everything that is neither
            // Start nor Location goes to End.
            const Win32DragTracker::Report report = s.event == Start      ? tracker.Begin(s.window, s.rect)
                                 : s.event == Location ? tracker.Step(s.window, s.rect)
                                                       : tracker.End(s.window);
            // The step index in the message locates the failing notification within its case.
            EXPECT_EQ(report, s.expected) << "step " << i;
        }
    }
}

} // namespace
