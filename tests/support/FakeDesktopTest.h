// Fixture: a fresh fake desktop installed as the window system for each test.
#pragma once

#include "desktop/fake/FakeWindowSystem.h"

#include <gtest/gtest.h>

class FakeDesktopTest : public testing::Test
{
protected:
    FakeDesktopTest() { WindowSystem::SetCurrent(&desktop); }
    ~FakeDesktopTest() override { WindowSystem::SetCurrent(nullptr); }

    /// One 1920x1080 screen whose work area leaves a 40-pixel task bar at the bottom.
    void AddPrimaryScreen() { desktop.AddScreen(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)); }
    /// A second 1280x1024 screen right of the first, work area = geometry.
    void AddSecondScreen() { desktop.AddScreen(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)); }

    /// A normal, resizable, titled window owned by a process of `executable`.
    WindowHandle AddAppWindow(const QString& title, const PlatformRect& rect,
                              const QString& executable = QStringLiteral("/usr/bin/app"))
    {
        const quint32 pid = nextPid++;
        desktop.AddProcess(pid, executable);
        FakeWindow w;
        w.title = title;
        w.rect = rect;
        w.pid = pid;
        return desktop.AddWindow(w);
    }

    /// A maximised window filling the primary work area, whose restored rectangle is `normal`.
    WindowHandle AddMaximisedWindow(const PlatformRect& normal = PlatformRect{100, 100, 900, 700})
    {
        FakeWindow w;
        w.rect = PlatformRect{0, 0, 1920, 1040};
        w.normalRect = normal;
        w.showState = kShowMaximized;
        return desktop.AddWindow(w);
    }

    FakeWindowSystem desktop;
    quint32 nextPid = 100;
};
