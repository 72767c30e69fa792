// PlaceWindow's branches and Window::Restore's call order, checked on the fake desktop's call log.
#include "desktop/Placement.h"
#include "desktop/Window.h"

#include "support/FakeDesktopTest.h"

namespace {

// These two calls are the ones that change a window's frame or show state; filtering the log to
// them leaves out every other call the fake records.
const QStringList kActing = {QStringLiteral("SetWindowPos"), QStringLiteral("ShowWindow")};

class PlacementTest : public FakeDesktopTest
{
protected:
    void SetUp() override { AddPrimaryScreen(); }

    // Builds an 800 x 600 window at 100, 100, puts it in `state`, then clears the log so checks
    // see only calls made by the code under test.
    WindowHandle AddWindowInState(quint32 state)
    {
        const WindowHandle w = AddAppWindow(QStringLiteral("Editor"), PlatformRect{100, 100, 900, 700});
        if (state != kShowNormal)
            desktop.ShowWindow(w, state);
        desktop.ClearCalls();
        return w;
    }

    // Writes a handle as the fake logs it: "0x" and lower-case hex.
    QString H(WindowHandle w) const { return QStringLiteral("0x") + QString::number(w, 16); }
};

TEST_F(PlacementTest, PlacesANormalWindowWithoutActivatingIt)
{
    const WindowHandle w = AddWindowInState(kShowNormal);
    // The platform form passes through unchanged; the logged call shows width and height, here
    // equal to right and bottom because the left and top are 0.
    EXPECT_TRUE(PlaceWindow(w, PlatformRect{0, 0, 960, 1040}, kInsertAfterTop));
    EXPECT_EQ(desktop.CallsMatching(kActing), QStringList{QStringLiteral("SetWindowPos(%1, 0, 0, 0, 960, 1040)").arg(H(w))});
    EXPECT_EQ(desktop.Find(w)->rect, (PlatformRect{0, 0, 960, 1040}));
}

TEST_F(PlacementTest, QRectFormEndsOnePixelShortRightAndBottom)
{
    const WindowHandle w = AddWindowInState(kShowNormal);
    // The 960 x 1040 QRect has inclusive right 959, stored as the exclusive right, so the window
    // ends 959 wide.
    EXPECT_TRUE(PlaceWindow(w, QRect(0, 0, 960, 1040), kInsertAfterTop));
    EXPECT_EQ(desktop.Find(w)->rect, (PlatformRect{0, 0, 959, 1039}));
}

TEST_F(PlacementTest, TargetsBelowTwoPixelsMinimiseANormalWindow)
{
    // Each target is under 2 pixels wide or high, or inverted as in {50, 50, 10, 10}, which is -40
    // wide.
    const PlatformRect tooSmall[] = {{0, 0, 0, 0}, {10, 10, 11, 500}, {10, 10, 500, 11}, {50, 50, 10, 10}};
    for (const PlatformRect& target : tooSmall) {
        // A fresh window per target, because the previous one is left minimised.
        const WindowHandle w = AddWindowInState(kShowNormal);
        EXPECT_FALSE(PlaceWindow(w, target, kInsertAfterTop));
        EXPECT_EQ(desktop.CallsMatching(kActing), QStringList{QStringLiteral("ShowWindow(%1, 6)").arg(H(w))});
        EXPECT_EQ(desktop.Find(w)->showState, kShowMinimized);
    }
}

// A maximised window is shown normally (command 1) before sizing, so even the empty target sizes
// it instead of minimising it.
TEST_F(PlacementTest, MaximisedWindowIsRestoredThenPlacedEvenOnAnEmptyTarget)
{
    for (const PlatformRect& target : {PlatformRect{0, 0, 0, 0}, PlatformRect{0, 0, 960, 1040}}) {
        const WindowHandle w = AddWindowInState(kShowMaximized);
        EXPECT_TRUE(PlaceWindow(w, target, kInsertAfterTop));
        EXPECT_EQ(desktop.CallsMatching(kActing),
                  (QStringList{QStringLiteral("ShowWindow(%1, 1)").arg(H(w)),
                               QStringLiteral("SetWindowPos(%1, 0, %2, %3, %4, %5)")
                                   .arg(H(w))
                                   .arg(target.left)
                                   .arg(target.top)
                                   .arg(target.Width())
                                   .arg(target.Height())}));
        EXPECT_EQ(desktop.Find(w)->showState, kShowNormal);
    }
}

TEST_F(PlacementTest, MinimisedWindowIsPlacedLikeANormalOne)
{
    // A live minimised window reports 2, which is not the minimise command 6.
    const WindowHandle w = AddWindowInState(kShowMinimized);
    // The logged second argument is 1 for kInsertAfterBottom and 0 for kInsertAfterTop.
    EXPECT_TRUE(PlaceWindow(w, PlatformRect{0, 0, 960, 1040}, kInsertAfterBottom));
    EXPECT_EQ(desktop.CallsMatching(kActing),
              QStringList{QStringLiteral("SetWindowPos(%1, 1, 0, 0, 960, 1040)").arg(H(w))});
}

TEST_F(PlacementTest, GoneWindowChangesNothing)
{
    const WindowHandle w = AddWindowInState(kShowNormal);
    desktop.RemoveWindow(w);
    // Calls on a removed handle must not bring any window back into the fake's stacking order.
    PlaceWindow(w, PlatformRect{0, 0, 960, 1040}, kInsertAfterTop);
    PlaceWindow(w, PlatformRect{0, 0, 0, 0}, kInsertAfterTop);
    MinimizeWindow(w);
    EXPECT_TRUE(desktop.ZOrder().isEmpty());
}

// A maximised record is sized, shown with command 3, then sized again; other states are shown
// first and sized once. The record's {10, 20, 510, 420} is logged as 500 x 400, and the window
// ends in the recorded state.
TEST_F(PlacementTest, RestoreSizesAMaximisedRecordTwiceAroundTheShowCall)
{
    struct Case
    {
        quint32 recordedState;
        QStringList expected; // %1 = handle
    };
    const Case cases[] = {
        {kShowMaximized,
         {"SetWindowPos(%1, 1, 10, 20, 500, 400)", "ShowWindow(%1, 3)", "SetWindowPos(%1, 1, 10, 20, 500, 400)"}},
        {kShowNormal, {"ShowWindow(%1, 1)", "SetWindowPos(%1, 1, 10, 20, 500, 400)"}},
        {kShowMinimized, {"ShowWindow(%1, 2)", "SetWindowPos(%1, 1, 10, 20, 500, 400)"}},
    };
    for (const Case& c : cases) {
        const WindowHandle w = AddWindowInState(kShowNormal);
        Window record(w);
        record.SetRect(PlatformRect{10, 20, 510, 420});
        record.SetShowState(c.recordedState);
        EXPECT_TRUE(record.Restore(kInsertAfterBottom));
        QStringList expected;
        for (const QString& call : c.expected)
            expected.append(call.arg(H(w)));
        EXPECT_EQ(desktop.CallsMatching(kActing), expected) << "state " << c.recordedState;
        EXPECT_EQ(desktop.Find(w)->showState, c.recordedState);
    }
}

TEST_F(PlacementTest, RestoreOfAHiddenOrGoneWindowStopsAfterTheShowCall)
{
    FakeWindow hidden;
    hidden.title = QStringLiteral("Hidden");
    hidden.rect = PlatformRect{0, 0, 100, 100};
    hidden.visible = false;
    const WindowHandle h = desktop.AddWindow(hidden);
    desktop.ClearCalls();
    Window record(h);
    // Only the show call is logged for the hidden window, and Restore returns false.
    EXPECT_FALSE(record.Restore(kInsertAfterBottom));
    EXPECT_EQ(desktop.CallsMatching(kActing), QStringList{QStringLiteral("ShowWindow(%1, 1)").arg(H(h))});

    Window gone;
    // 0x7777 was never added to the fake, so no window answers to it.
    gone.SetHwnd(0x7777);
    gone.SetShowState(kShowMaximized);
    desktop.ClearCalls();
    EXPECT_FALSE(gone.Restore(kInsertAfterBottom));
    EXPECT_EQ(desktop.CallsMatching(kActing).size(), 1); // the first sizing fails, nothing follows
}

TEST_F(PlacementTest, RestoreRebuildsStackingWhenSentToTheBottomInOrder)
{
    const WindowHandle a = AddAppWindow(QStringLiteral("A"), PlatformRect{0, 0, 10, 10});
    const WindowHandle b = AddAppWindow(QStringLiteral("B"), PlatformRect{0, 0, 10, 10});
    const WindowHandle c = AddAppWindow(QStringLiteral("C"), PlatformRect{0, 0, 10, 10});
    // Recorded order, topmost first: a, c, b.
    for (WindowHandle w : {a, c, b}) {
        Window record(w);
        record.Restore(kInsertAfterBottom);
    }
    EXPECT_EQ(desktop.ZOrder(), (QVector<WindowHandle>{a, c, b}));
}

} // namespace
