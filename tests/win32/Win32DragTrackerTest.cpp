// Drag reports from the system's move/size notifications. Wine sends none of these notifications
// to other processes, so the sequences are fed here directly.
#include "desktop/win32/Win32DragTracker.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

enum Event
{
    Start,
    Location,
    Finish
};

struct Step
{
    Event event;
    WindowHandle window;
    PlatformRect rect;
    Win32DragTracker::Kind expected;
};

struct Case
{
    const char* name;
    std::vector<Step> steps;
};

const WindowHandle kA = 0x10040;
const WindowHandle kB = 0x20080;
const PlatformRect kStart{100, 100, 400, 300};

TEST(Win32DragTracker, TurnsNotificationsIntoBeginStepsAndEnd)
{
    using T = Win32DragTracker;
    const Case cases[] = {
        {"a move",
         {{Start, kA, kStart, T::kBegin},
          {Location, kA, {110, 105, 410, 305}, T::kMove},
          {Location, kA, {130, 90, 430, 290}, T::kMove},
          {Finish, kA, {}, T::kEnd}}},
        {"a resize from the bottom right, then from the top left",
         {{Start, kA, kStart, T::kBegin},
          {Location, kA, {100, 100, 450, 300}, T::kResize},
          {Location, kA, {90, 80, 450, 300}, T::kResize},
          {Finish, kA, {}, T::kEnd}}},
        {"a resize back to the starting size counts as a move",
         {{Start, kA, kStart, T::kBegin},
          {Location, kA, {100, 100, 420, 300}, T::kResize},
          {Location, kA, {80, 100, 380, 300}, T::kMove},
          {Finish, kA, {}, T::kEnd}}},
        {"other windows moving during a drag are not part of it",
         {{Start, kA, kStart, T::kBegin},
          {Location, kB, {0, 0, 50, 50}, T::kNone},
          {Finish, kB, {}, T::kNone},
          {Location, kA, {101, 100, 401, 300}, T::kMove},
          {Finish, kA, {}, T::kEnd}}},
        {"an unchanged rectangle is no step",
         {{Start, kA, kStart, T::kBegin},
          {Location, kA, kStart, T::kNone},
          {Location, kA, {105, 100, 405, 300}, T::kMove},
          {Location, kA, {105, 100, 405, 300}, T::kNone},
          {Finish, kA, {}, T::kEnd}}},
        {"nothing outside a drag, and one end only",
         {{Location, kA, kStart, T::kNone},
          {Finish, kA, {}, T::kNone},
          {Start, kA, kStart, T::kBegin},
          {Finish, kA, {}, T::kEnd},
          {Finish, kA, {}, T::kNone},
          {Location, kA, {0, 0, 10, 10}, T::kNone}}},
        {"a new drag replaces one whose end never came",
         {{Start, kA, kStart, T::kBegin},
          {Start, kB, {0, 0, 100, 100}, T::kBegin},
          {Location, kA, {1, 1, 2, 2}, T::kNone},
          {Location, kB, {10, 0, 110, 100}, T::kMove},
          {Finish, kB, {}, T::kEnd}}},
        {"no window", {{Start, 0, kStart, T::kNone}, {Location, 0, kStart, T::kNone}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Win32DragTracker tracker;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            const T::Kind kind = s.event == Start      ? tracker.Begin(s.window, s.rect)
                                 : s.event == Location ? tracker.Step(s.window, s.rect)
                                                       : tracker.End(s.window);
            EXPECT_EQ(kind, s.expected) << "step " << i;
        }
    }
}

} // namespace
