// Capturing the desktop: which windows, in which order, what is read from each, and the picture.
#include "snapshots/Model.h"
#include "snapshots/Snapshot.h"

#include "support/FakeDesktopTest.h"

namespace {

// Each case builds its desktop on the fake window system and then calls Capture on a fresh
// Snapshot, so what a snapshot holds comes only from the fake's windows, screens and desktop
// picture.
class CaptureTest : public FakeDesktopTest
{
protected:
    // Gives the recorded handles in the snapshot's own order, so that one comparison checks both
    // which windows were kept and how they were ordered.
    QVector<WindowHandle> Handles(const Snapshot& snapshot) const
    {
        QVector<WindowHandle> handles;
        for (const Window& w : snapshot.GetWindows())
            handles.append(w.GetHwnd());
        return handles;
    }
};

TEST_F(CaptureTest, RecordsManagedWindowsTopmostFirstWithTheirState)
{
    AddPrimaryScreen();
    AddSecondScreen();
    // Added first, so it ends up bottommost. Its rectangle lies at negative x and is expected back
    // unchanged, with no clipping to a screen.
    const WindowHandle bottom = AddAppWindow(QStringLiteral("Terminal"), PlatformRect{-1200, 10, -200, 710},
                                             QStringLiteral("/usr/bin/xterm"));
    // The hidden window, the untitled one and the one with the PROGMAN class are all absent from
    // the expected list, so capture skips each of them.
    FakeWindow hidden;
    hidden.title = QStringLiteral("Parked in the tray");
    hidden.visible = false;
    desktop.AddWindow(hidden);
    FakeWindow untitled;
    untitled.rect = PlatformRect{0, 0, 50, 50};
    desktop.AddWindow(untitled);
    FakeWindow shell;
    shell.title = QStringLiteral("Desktop");
    shell.className = QStringLiteral("PROGMAN");
    desktop.AddWindow(shell);
    const WindowHandle middle = AddAppWindow(QStringLiteral("Clock"), PlatformRect{2000, 100, 2200, 300},
                                             QStringLiteral("/usr/bin/xclock"));
    // Minimised after it was added: the snapshot must then report the fake's parking rectangle as
    // its rect and keep the 2000,100 to 2200,300 rectangle in the placement's normal position.
    desktop.ShowWindow(middle, kShowMinimized);
    // Pid 999 is never registered with the fake, so no executable path can be read. The window is
    // still recorded, only with an empty path.
    FakeWindow orphanProcess; // a process that cannot be inspected
    orphanProcess.title = QStringLiteral("Unknown");
    orphanProcess.rect = PlatformRect{5, 5, 105, 105};
    orphanProcess.pid = 999;
    // Added last, so it is the topmost window and the first entry of the snapshot.
    const WindowHandle top = desktop.AddWindow(orphanProcess);

    Snapshot snapshot;
    snapshot.Capture(QSize(533, 180));

    ASSERT_EQ(Handles(snapshot), (QVector<WindowHandle>{top, middle, bottom}));
    const Window& minimised = snapshot.GetWindows()[1];
    EXPECT_EQ(minimised.GetShowState(), kShowMinimized);
    EXPECT_EQ(minimised.GetRect(), FakeWindowSystem::kParking);
    EXPECT_EQ(minimised.GetPlacement().rcNormalPosition, (PlatformRect{2000, 100, 2200, 300}));
    EXPECT_EQ(minimised.GetExecutablePath(), QStringLiteral("/usr/bin/xclock"));
    EXPECT_EQ(snapshot.GetWindows()[2].GetRect(), (PlatformRect{-1200, 10, -200, 710}));
    EXPECT_TRUE(snapshot.GetWindows()[0].GetExecutablePath().isEmpty());
    EXPECT_EQ(snapshot.GetThumbnail().size(), QSize(533, 180));
}

TEST_F(CaptureTest, TakesTheListBeforeOnePictureOfTheWholeVirtualDesktop)
{
    AddPrimaryScreen();
    AddSecondScreen();
    AddAppWindow(QStringLiteral("Editor"), PlatformRect{0, 0, 800, 600});
    Snapshot snapshot;
    snapshot.Capture(QSize(533, 180));

    const QStringList calls = desktop.Calls();
    const QStringList grabs = desktop.CallsMatching({QStringLiteral("GrabDesktop")});
    // One grab spans the whole virtual desktop of both screens, not one grab per screen.
    EXPECT_EQ(grabs, QStringList{QStringLiteral("GrabDesktop(0, 0, 3200, 1080)")});
    // The grab is the last call of the capture, so every window property was read before the
    // picture was taken.
    EXPECT_EQ(calls.last(), grabs.first()); // nothing is read from the windows after the picture
}

TEST_F(CaptureTest, EmptyDesktopGivesNoWindowsAndAPicture)
{
    AddPrimaryScreen();
    Snapshot snapshot;
    snapshot.Capture(QSize(320, 180));
    EXPECT_EQ(snapshot.WindowCount(), 0);
    EXPECT_EQ(snapshot.GetThumbnail().size(), QSize(320, 180));
}

// A window is listed without any screen, so the window list and the picture can fail separately.
TEST_F(CaptureTest, FailedGrabLeavesANullPicture)
{
    // No screens: the virtual desktop is empty and the grab yields nothing.
    AddAppWindow(QStringLiteral("Editor"), PlatformRect{0, 0, 800, 600});
    Snapshot snapshot;
    snapshot.Capture(QSize(320, 180));
    EXPECT_EQ(snapshot.WindowCount(), 1);
    EXPECT_TRUE(snapshot.GetThumbnail().isNull());
}

TEST_F(CaptureTest, PictureIsScaledWithoutKeepingTheAspectRatio)
{
    AddPrimaryScreen();
    // Red left of x = 962, blue from there: a squeeze keeps the split near the middle.
    QImage picture(1920, 1080, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (int y = 0; y < 1080; ++y)
        for (int x = 962; x < 1920; ++x)
            picture.setPixel(x, y, qRgb(0, 0, 255));
    desktop.SetDesktopPicture(picture);
    Snapshot snapshot;
    snapshot.Capture(QSize(400, 100));
    const QImage& thumb = snapshot.GetThumbnail();
    ASSERT_EQ(thumb.size(), QSize(400, 100));
    EXPECT_EQ(QColor(thumb.pixel(10, 50)), QColor(Qt::red));
    EXPECT_EQ(QColor(thumb.pixel(390, 50)), QColor(Qt::blue));
    // Smooth filtering blends the two colours in the thumbnail pixel that spans the seam.
    const QColor seam(thumb.pixel(200, 50));
    EXPECT_GT(seam.red(), 0);
    EXPECT_GT(seam.blue(), 0);
}

TEST_F(CaptureTest, AddWindowRefusesASecondRecordOfOneHandle)
{
    Snapshot snapshot;
    Window first;
    first.SetHwnd(0x42);
    first.SetExecutablePath(QStringLiteral("/usr/bin/a"));
    // Copies of one record that differ only in their rectangle: a handle already present is enough
    // to refuse the record.
    Window sameHandle = first;
    sameHandle.SetRect(PlatformRect{1, 2, 3, 4});
    Window otherHandle = first;
    otherHandle.SetHwnd(0x43);

    EXPECT_TRUE(snapshot.AddWindow(first));
    EXPECT_FALSE(snapshot.AddWindow(sameHandle));
    EXPECT_TRUE(snapshot.AddWindow(otherHandle));
    ASSERT_EQ(snapshot.WindowCount(), 2);
    // The refused copy carried the rectangle 1,2,3,4. The empty rectangle here shows that the
    // first record stayed and was not overwritten.
    EXPECT_EQ(snapshot.GetWindows()[0].GetRect(), PlatformRect{});
}

TEST_F(CaptureTest, CopiesAreIndependent)
{
    Snapshot original;
    Window w;
    w.SetHwnd(0x10);
    original.AddWindow(w);
    // Changing the copy's window must leave the original's handle at 0x10, so the copy owns its
    // window list.
    Snapshot copy = original;
    copy.GetWindows()[0].SetHwnd(0x20);
    EXPECT_EQ(original.GetWindows()[0].GetHwnd(), 0x10u);
}

// The Model fixes the picture size from the virtual desktop when it is built.
struct ThumbnailCase
{
    QVector<QRect> screens;
    QSize expected;
};

// Used by googletest to name a parameter in failure output, by the expected size alone.
void PrintTo(const ThumbnailCase& c, std::ostream* os)
{
    *os << c.expected.width() << "x" << c.expected.height();
}

class ThumbnailSizeTest : public FakeDesktopTest, public testing::WithParamInterface<ThumbnailCase>
{
};

TEST_P(ThumbnailSizeTest, FollowsTheVirtualDesktop)
{
    for (const QRect& screen : GetParam().screens)
        desktop.AddScreen(screen, screen);
    // Built after the screens were added, because the size is fixed when the Model is built.
    Model model;
    EXPECT_EQ(model.GetThumbnailSize(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Desktops, ThumbnailSizeTest,
    testing::Values(ThumbnailCase{{QRect(0, 0, 1920, 1080)}, QSize(320, 180)},
                    ThumbnailCase{{QRect(0, 0, 1366, 768)}, QSize(341, 180)},
                    ThumbnailCase{{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}, QSize(640, 180)},
                    ThumbnailCase{{QRect(0, 0, 2560, 1440)}, QSize(320, 180)},
                    ThumbnailCase{{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)}, QSize(533, 180)},
                    // Lower than the picture: the aspect ratio is kept at the usual height.
                    ThumbnailCase{{QRect(0, 0, 320, 100)}, QSize(576, 180)},
                    ThumbnailCase{{}, QSize(320, 180)}));

} // namespace
