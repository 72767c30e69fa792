// Arranging a captured desktop: which windows are tiled, minimised or left alone, with which calls
// and in which stacking order.
#include "support/ModelFixture.h"

#include "arrange/Position.h"

#include <functional>

namespace {

// Adds three helpers to ArrangeModelTest: the application's own window under the kMainWindow
// handle, a snapshot built from handles, and expected call strings that carry a handle.
class ArrangeWindows : public ArrangeModelTest
{
protected:
    WindowHandle AddMainWindow()
    {
        FakeWindow own;
        own.hwnd = kMainWindow;
        own.title = QStringLiteral("Brivane");
        // PlatformRect takes left, top, right and bottom, so this own window is 760 by 300 pixels.
        own.rect = PlatformRect{600, 300, 1360, 600};
        return desktop.AddWindow(own);
    }

    /// The windows in `handles` recorded in that order.
    static Snapshot Recorded(const QVector<WindowHandle>& handles)
    {
        Snapshot snapshot;
        // The order of `handles` is the recorded order, and ArrangeWindows deals windows to the
        // screens in that order rather than in the desktop's order.
        for (WindowHandle h : handles)
            snapshot.AddWindow(Window(h));
        return snapshot;
    }

    QString Call(const char* format, WindowHandle h) const
    {
        // The handle is formatted in base 16 with no padding, to match the hexadecimal text that
        // follows "0x" in the recorded calls.
        return QString::fromLatin1(format).arg(h, 0, 16);
    }
};

TEST_F(ArrangeWindows, TilesResizableWindowsInTurnOverTheScreensAndMinimisesFixedOnes)
{
    AddPrimaryScreen();
    AddSecondScreen();
    MakeModel();
    const WindowHandle a = AddAppWindow(QStringLiteral("A"), PlatformRect{10, 10, 810, 610});
    const WindowHandle b = AddAppWindow(QStringLiteral("B"), PlatformRect{20, 20, 820, 620});
    FakeWindow fixed;
    fixed.title = QStringLiteral("Calculator");
    fixed.rect = PlatformRect{40, 40, 340, 440};
    fixed.resizable = false;
    const WindowHandle f = desktop.AddWindow(fixed);
    // With the recorded order a, own, b, f, c, d, the own window is skipped and the fixed f is
    // minimised. Then a, b, c and d are dealt alternately: a and c go to screen 0, where 1920 / 2
    // gives 960-wide columns, and b and d go to screen 1, where 1280 / 2 gives 640-wide columns at
    // 1920 and 2560.
    const WindowHandle c = AddAppWindow(QStringLiteral("C"), PlatformRect{30, 30, 830, 630});
    const WindowHandle d = AddAppWindow(QStringLiteral("D"), PlatformRect{2000, 30, 2800, 630});
    const WindowHandle own = AddMainWindow();

    desktop.ClearCalls();
    model->ArrangeWindows(Recorded({a, own, b, f, c, d}));

    // a, c on screen 0 and b, d on screen 1; each frame covers its tile exactly.
    EXPECT_EQ(Moves(), (QStringList{Call("SetWindowPos(0x%1, 0, 0, 0, 960, 1040)", a),
                                    Call("SetWindowPos(0x%1, 0, 960, 0, 960, 1040)", c),
                                    Call("SetWindowPos(0x%1, 0, 1920, 0, 640, 1024)", b),
                                    Call("SetWindowPos(0x%1, 0, 2560, 0, 640, 1024)", d),
                                    Call("ShowWindow(0x%1, 6)", f), Call("BringToFront(0x%1)", own)}));
    // The stacking order is the reverse of the placement order a, c, b, d, because each placed
    // window goes on top and the own window is brought to the front last.
    EXPECT_EQ(desktop.ZOrder().mid(0, 5), (QVector<WindowHandle>{own, d, b, c, a}));
    EXPECT_EQ(desktop.Find(f)->showState, kShowMinimized);
}

TEST_F(ArrangeWindows, MaximisedAndMinimisedWindowsTakePartWithTheirCurrentRectangles)
{
    AddPrimaryScreen();
    MakeModel();
    const WindowHandle big = AddMaximisedWindow();
    const WindowHandle normal = AddAppWindow(QStringLiteral("Normal"), PlatformRect{100, 100, 900, 700});
    FakeWindow minimised;
    minimised.normalRect = PlatformRect{200, 200, 1000, 800};
    // A minimised window has only its restored rectangle set, and that rectangle is what it brings
    // to the arrangement.
    minimised.showState = kShowMinimized;
    const WindowHandle icon = desktop.AddWindow(minimised);

    desktop.ClearCalls();
    model->ArrangeWindows(Recorded({big, normal, icon}));

    // The parked icon weighs least and is placed first; the maximised window weighs most, is placed
    // last (on top) and is made normal before it is placed.
    const QStringList moves = Moves();
    // Five calls in all: three placements, one ShowWindow for the maximised window and the final
    // BringToFront.
    ASSERT_EQ(moves.size(), 5) << moves.join('\n').toStdString();
    EXPECT_TRUE(moves[0].startsWith(Call("SetWindowPos(0x%1, 0, ", icon))) << moves[0].toStdString();
    EXPECT_TRUE(moves[1].startsWith(Call("SetWindowPos(0x%1, 0, ", normal))) << moves[1].toStdString();
    // This ShowWindow comes between the normal window's placement and the maximised window's own
    // placement, so the window is already normal when it is sized, as the check of showState
    // confirms.
    EXPECT_EQ(moves[2], Call("ShowWindow(0x%1, 1)", big));
    EXPECT_TRUE(moves[3].startsWith(Call("SetWindowPos(0x%1, 0, ", big))) << moves[3].toStdString();
    EXPECT_EQ(moves[4], Call("BringToFront(0x%1)", kMainWindow));
    EXPECT_EQ(desktop.Find(big)->showState, kShowNormal);
    const QRect bigFrame = FrameOf(big);
    const QRect normalFrame = FrameOf(normal);
    // The heavier maximised window gets the larger tile, the two tiles do not overlap, and both
    // lie inside the 1920 by 1040 work area.
    EXPECT_GT(bigFrame.width() * bigFrame.height(), normalFrame.width() * normalFrame.height());
    EXPECT_FALSE(bigFrame.intersects(normalFrame));
    EXPECT_TRUE(QRect(0, 0, 1920, 1040).contains(bigFrame));
    EXPECT_TRUE(QRect(0, 0, 1920, 1040).contains(normalFrame));
}

TEST_F(ArrangeWindows, AWindowWhoseMinimumSizeExceedsItsTileIsMinimisedInsteadOfSpillingOver)
{
    AddPrimaryScreen();
    MakeModel();
    const WindowHandle a = AddAppWindow(QStringLiteral("A"), PlatformRect{10, 10, 810, 610});
    const WindowHandle wide = AddAppWindow(QStringLiteral("Wide"), PlatformRect{20, 20, 1420, 820});
    // A minimum width of 1366 is more than the 960 of half the 1920-wide work area.
    desktop.Find(wide)->minimumWidth = 1366; // more than half the work area
    const WindowHandle tall = AddAppWindow(QStringLiteral("Tall"), PlatformRect{30, 30, 430, 530});
    desktop.Find(tall)->minimumHeight = 1040; // a tile the work area's height still fits it

    const PlacementCommands::TileResult result = model->ArrangeWindows(Recorded({a, wide, tall}));

    EXPECT_EQ(desktop.Find(wide)->showState, kShowMinimized);
    EXPECT_EQ(desktop.Find(a)->showState, kShowNormal);
    EXPECT_TRUE(QRect(0, 0, 1920, 1040).contains(FrameOf(a)));
    // Whatever the tall window got, it is either wholly on the work area or out of the way.
    const FakeWindow* t = desktop.Find(tall);
    EXPECT_TRUE(t->showState == kShowMinimized || QRect(0, 0, 1920, 1040).contains(FrameOf(tall)));
    // Each of the three windows is counted exactly once, as either tiled or minimised.
    EXPECT_EQ(result.tiled + result.minimized, 3);
    EXPECT_GE(result.minimized, 1);
}

TEST_F(ArrangeWindows, NothingMovesWithOnlyTheOwnWindowOrWithoutScreens)
{
    // No screen has been added yet, so even a recorded application window gets no SetWindowPos or
    // ShowWindow.
    MakeModel();
    const WindowHandle lonely = AddAppWindow(QStringLiteral("A"), PlatformRect{10, 10, 810, 610});
    desktop.ClearCalls();
    model->ArrangeWindows(Recorded({lonely}));
    EXPECT_TRUE(desktop.CallsMatching({QStringLiteral("SetWindowPos"), QStringLiteral("ShowWindow")}).isEmpty());

    AddPrimaryScreen();
    desktop.RemoveWindow(lonely);
    const WindowHandle own = AddMainWindow();
    desktop.ClearCalls();
    model->ArrangeWindows(Recorded({own}));
    // With a screen but nothing to tile except the own window, the only call is bringing that
    // window to the front.
    EXPECT_EQ(Moves(), QStringList{Call("BringToFront(0x%1)", own)});
}

TEST_F(ArrangeWindows, ATilingWindowManagerKeepsEveryWindowToItself)
{
    AddPrimaryScreen();
    AddSecondScreen();
    MakeModel();
    // The fake desktop now reports a tiling window manager, and every command below must leave the
    // windows where that manager put them.
    desktop.SetTiling(true);
    const WindowHandle a = AddAppWindow(QStringLiteral("A"), PlatformRect{0, 0, 960, 1040});
    const WindowHandle b = AddAppWindow(QStringLiteral("B"), PlatformRect{960, 0, 1920, 1040});
    // The foreground window, pool arranging and cursor position give the commands below their
    // inputs, so that a missing move is not just the result of a missing target.
    model->OnForegroundChanged(a);
    model->SetPoolArranging(true);
    desktop.SetCursorPosition(QPoint(100, 100));
    const struct
    {
        const char* what;
        std::function<void()> act;
    } commands[] = {
        {"arrange", [&] { EXPECT_EQ(model->Arrange().tiled, 0); }},
        {"arrange the recorded windows", [&] { EXPECT_EQ(model->ArrangeWindows(Recorded({a, b})).tiled, 0); }},
        {"a position", [&] { model->MoveSelectedWindow(UpLeft); }},
        {"a position for a named window", [&] { model->MoveWindowToPosition(b, Right); }},
        {"the next screen", [&] { EXPECT_FALSE(model->SendWindowToNextScreen(b)); }},
        {"a snap", [&] { model->SnapMovedWindow(a); }},
    };
    for (const auto& command : commands) {
        // The command's name is attached to any failure inside this iteration.
        SCOPED_TRACE(command.what);
        // Calls are cleared before each command so that CallsMatching sees only that command's
        // calls.
        desktop.ClearCalls();
        command.act();
        EXPECT_EQ(desktop.CallsMatching({QStringLiteral("SetWindowPos"), QStringLiteral("ShowWindow")}), QStringList());
    }
    EXPECT_EQ(model->UndoDepth(), 0); // nothing that an undo would move back
    EXPECT_EQ(FrameOf(a), QRect(0, 0, 960, 1040));
    // FrameOf gives left, top, width and height, so the PlatformRect {960, 0, 1920, 1040} given at
    // creation reads as QRect(960, 0, 960, 1040).
    EXPECT_EQ(FrameOf(b), QRect(960, 0, 960, 1040));
}

} // namespace
