// The placement commands in-process on a real X server: the Model follows the foreground window
// the backend reports, cycles its cells on the real frame, and shrugs off a window that is gone.
#include "RealDesktopTest.h"

#include "arrange/Position.h"
#include "snapshots/Model.h"

#include <memory>

namespace {

class ModelOnRealDesktop : public RealDesktopTest
{
protected:
    void SetUp() override
    {
        XTestBed::Options options;
        options.dock = true; // the work area is 1920 x 1048, above a 32-pixel dock
        SKIP_WHERE_THE_WINDOW_MANAGER_TILES(XTestBed(options), "there is no placement to check");
        ASSERT_NO_FATAL_FAILURE(StartDesktop(options));
        model = std::make_unique<Model>();
        QObject::connect(desktop.get(), &WindowSystem::ForegroundChanged, model.get(), &Model::OnForegroundChanged);
    }
    void TearDown() override
    {
        model.reset();
        StopDesktop();
    }

    /// Activates `window` as the user would and waits until the Model has selected it.
    bool Select(xcb_window_t window)
    {
        bed->Activate(window);
        return bed->WaitUntil([&] { return model->GetSelectedWindow() == window; });
    }

    /// Waits until the frame is `expected`; the frame seen last otherwise.
    QRect WaitForFrame(xcb_window_t window, const QRect& expected)
    {
        QRect frame;
        bed->WaitUntil([&] { return (frame = bed->FrameGeometry(window)) == expected; });
        return frame;
    }

    std::unique_ptr<Model> model;
};

TEST_F(ModelOnRealDesktop, RepeatedLeftCyclesHalfThirdTwoThirdsOnTheSelectedWindow)
{
    const xcb_window_t window = bed->StartTestClient(QStringLiteral("Cycling"), {"--size", "500x400"});
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(Select(window));
    // Frames: the mapped cell less one pixel right and bottom.
    const QRect frames[] = {QRect(0, 0, 959, 1047), QRect(0, 0, 639, 1047), QRect(0, 0, 1279, 1047),
                            QRect(0, 0, 959, 1047)};
    for (const QRect& expected : frames) {
        model->MoveSelectedWindow(Left);
        EXPECT_EQ(WaitForFrame(window, expected), expected);
    }
}

TEST_F(ModelOnRealDesktop, AMaximisedWindowAskedForUpEndsNormalOnTheTopHalf)
{
    const xcb_window_t window = bed->StartTestClient(QStringLiteral("Maximised"));
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(Select(window));
    bed->SetMaximized(window, true);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->State(window).maximized; }));
    model->MoveSelectedWindow(Up);
    EXPECT_EQ(WaitForFrame(window, QRect(0, 0, 1919, 523)), QRect(0, 0, 1919, 523));
    EXPECT_FALSE(bed->State(window).maximized);
}

TEST_F(ModelOnRealDesktop, AWindowClosedAfterBeingSelectedIsLeftAlone)
{
    const xcb_window_t other = bed->StartTestClient(QStringLiteral("Bystander"), {"--size", "300x200"});
    ASSERT_NE(other, 0u);
    const qint64 pid = bed->Launch(XTestBed::TestClientPath(), {"--title", "Doomed"});
    xcb_window_t doomed = 0;
    ASSERT_TRUE(bed->WaitUntil([&] { return (doomed = bed->FindWindow(QStringLiteral("Doomed"))) != 0; }, 10000));
    ASSERT_TRUE(Select(doomed));
    // Openbox gives the focus to the bystander once the selected window is gone; the command must
    // come first, so stop following the foreground here.
    QObject::disconnect(desktop.get(), nullptr, model.get(), nullptr);
    const QRect before = bed->FrameGeometry(other);

    bed->Kill(pid);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->FindWindow(QStringLiteral("Doomed")) == 0; }));
    model->MoveSelectedWindow(Left);
    model->ChangeScreen();
    bed->Sync();
    EXPECT_EQ(model->GetSelectedWindow(), doomed);
    EXPECT_EQ(bed->FrameGeometry(other), before);
}

} // namespace
