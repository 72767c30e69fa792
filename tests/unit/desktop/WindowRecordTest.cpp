// The window record, the managed-window filter and the owning-executable lookup.
#include "desktop/DesktopWindows.h"
#include "desktop/Window.h"

#include "support/FakeDesktopTest.h"

namespace {

class WindowRecordTest : public FakeDesktopTest
{
protected:
    // Each test starts from a fake desktop with one primary screen, added before the test body
    // runs.
    void SetUp() override { AddPrimaryScreen(); }
};

TEST_F(WindowRecordTest, ReadsRectanglePlacementAndShowStateButNotThePath)
{
    const WindowHandle w = AddAppWindow(QStringLiteral("Editor"), PlatformRect{100, 50, 900, 650});
    // Minimising the window before the record is read is what separates the live rectangle from
    // the placement's normal position checked below.
    desktop.ShowWindow(w, kShowMinimized);

    const Window record(w);
    EXPECT_EQ(record.GetHwnd(), w);
    // While the window is minimised, its live rectangle is the fake system's parking rectangle,
    // not the 100,50 to 900,650 it was added with. That rectangle survives only as the placement's
    // normal position.
    EXPECT_EQ(record.GetRect(), FakeWindowSystem::kParking);
    EXPECT_EQ(record.GetShowState(), kShowMinimized);
    EXPECT_EQ(record.GetPlacement().showCmd, kShowMinimized);
    EXPECT_EQ(record.GetPlacement().length, 44u);
    EXPECT_EQ(record.GetPlacement().rcNormalPosition, (PlatformRect{100, 50, 900, 650}));
    // Constructing from a handle reads the rectangle, show state and placement but leaves the
    // executable path empty. ExecutablePathOf is the separate lookup for it.
    EXPECT_TRUE(record.GetExecutablePath().isEmpty());
}

TEST_F(WindowRecordTest, AGoneHandleGivesZeros)
{
    // No window on the fake desktop has this handle, so the reads fail quietly: the record keeps
    // the handle but holds an empty rectangle and show state 0.
    const Window record(0x4242);
    EXPECT_EQ(record.GetHwnd(), 0x4242u);
    EXPECT_EQ(record.GetRect(), PlatformRect{});
    EXPECT_EQ(record.GetShowState(), 0u);
}

TEST_F(WindowRecordTest, EqualityIsEqualityOfHandlesAlone)
{
    Window a;
    a.SetHwnd(0x294);
    a.SetRect(PlatformRect{0, 0, 10, 10});
    a.SetExecutablePath(QStringLiteral("/usr/bin/a"));
    Window b;
    b.SetHwnd(0x294);
    b.SetRect(PlatformRect{5, 5, 50, 50});
    b.SetExecutablePath(QStringLiteral("/usr/bin/b"));
    // a and b differ in rectangle and path, yet they compare equal because only the handles are
    // compared.
    EXPECT_TRUE(a == b);

    Window c = a;
    // Changing only the copy's handle is enough to make it unequal.
    c.SetHwnd(0x295);
    EXPECT_FALSE(a == c);
    EXPECT_EQ(a.GetHwnd(), 0x294u); // the copy is independent
}

TEST_F(WindowRecordTest, ManagedFilter)
{
    struct Case
    {
        const char* what;
        QString title;
        QString className;
        bool visible;
        quint32 state;
        bool managed;
    };
    const Case cases[] = {
        {"ordinary window", "Editor", "FakeClass", true, kShowNormal, true},
        {"minimised but visible", "Editor", "FakeClass", true, kShowMinimized, true},
        {"hidden", "Tray app", "FakeClass", false, kShowNormal, false},
        {"no title", "", "FakeClass", true, kShowNormal, false},
        {"task bar", "Task bar", "Shell_TrayWnd", true, kShowNormal, false},
        {"task bar, other case", "Task bar", "SHELL_TRAYWND", true, kShowNormal, false},
        {"desktop", "Desktop", "Progman", true, kShowNormal, false},
        {"desktop, lower case", "Desktop", "progman", true, kShowNormal, false},
    };
    // Each case adds a fresh 100 x 100 window, so the outcome depends only on title, class name,
    // visibility and show state. Hidden or untitled windows are left out, and so are the two shell
    // class names in any letter case. A minimised window that is still visible stays managed.
    for (const Case& c : cases) {
        FakeWindow w;
        w.title = c.title;
        w.className = c.className;
        w.visible = c.visible;
        w.rect = PlatformRect{0, 0, 100, 100};
        w.showState = c.state;
        EXPECT_EQ(IsManagedWindow(desktop.AddWindow(w)), c.managed) << c.what;
    }
    // Handle 0 and a handle that no window answers to are both reported as unmanaged.
    EXPECT_FALSE(IsManagedWindow(0));
    EXPECT_FALSE(IsManagedWindow(0x999999)); // names no window
}

TEST_F(WindowRecordTest, GivingATitleMakesAWindowManaged)
{
    FakeWindow untitled;
    untitled.rect = PlatformRect{0, 0, 100, 100};
    const WindowHandle w = desktop.AddWindow(untitled);
    EXPECT_FALSE(IsManagedWindow(w));
    // The title is changed on the live fake window after it was added, so the filter must read the
    // title on every call rather than remember it.
    desktop.Find(w)->title = QStringLiteral("Now titled");
    EXPECT_TRUE(IsManagedWindow(w));
}

TEST_F(WindowRecordTest, ManagedWindowsKeepsZOrderAndVisitsEveryWindow)
{
    const WindowHandle bottom = AddAppWindow(QStringLiteral("Bottom"), PlatformRect{0, 0, 10, 10});
    FakeWindow dock;
    dock.title = QStringLiteral("Panel");
    dock.className = QStringLiteral("Shell_TrayWnd");
    desktop.AddWindow(dock);
    const WindowHandle top = AddAppWindow(QStringLiteral("Top"), PlatformRect{0, 0, 10, 10});
    // Later additions sit higher, so the list runs from top to bottom. The Shell_TrayWnd panel
    // between them is skipped without ending the walk, because the bottom window still appears
    // after it.
    EXPECT_EQ(ManagedWindows(), (QVector<WindowHandle>{top, bottom}));
}

TEST_F(WindowRecordTest, ExecutablePathOf)
{
    const WindowHandle owned = AddAppWindow(QStringLiteral("Term"), PlatformRect{0, 0, 10, 10},
                                            QStringLiteral("/usr/bin/xterm"));
    EXPECT_EQ(ExecutablePathOf(owned), QStringLiteral("/usr/bin/xterm"));

    FakeWindow orphan; // no owning process known
    orphan.title = QStringLiteral("Orphan");
    EXPECT_TRUE(ExecutablePathOf(desktop.AddWindow(orphan)).isEmpty());

    FakeWindow sealed; // a process that cannot be inspected
    sealed.title = QStringLiteral("Sealed");
    // Pid 77 is registered with an empty path, and ExecutablePathOf passes that emptiness through
    // instead of finding a path some other way.
    sealed.pid = 77;
    desktop.AddProcess(77, QString());
    EXPECT_TRUE(ExecutablePathOf(desktop.AddWindow(sealed)).isEmpty());

    // Handle 0 and an unknown handle also give an empty path.
    EXPECT_TRUE(ExecutablePathOf(0).isEmpty());
    EXPECT_TRUE(ExecutablePathOf(0x999999).isEmpty());
}

TEST_F(WindowRecordTest, OwnExecutableNameIsComputedOnce)
{
    desktop.SetOwnExecutablePath(QStringLiteral("C:\\Tools\\Brivane.exe"));
    // Only the last component after the backslash is kept, which gives the bare file name.
    InitOwnExecutableName();
    EXPECT_EQ(OwnExecutableName(), QStringLiteral("Brivane.exe"));

    desktop.SetOwnExecutablePath(QStringLiteral("/opt/other/brivane"));
    // A second call after the path changed leaves the first result in place, so only the first
    // InitOwnExecutableName counts.
    InitOwnExecutableName();
    EXPECT_EQ(OwnExecutableName(), QStringLiteral("Brivane.exe"));
}

} // namespace
