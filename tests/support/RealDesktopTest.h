// Fixture: a real desktop for each test: the test bed (Xvfb, a window manager, clients) started,
// the platform backend connected to it and installed as the window system; torn down in reverse.
#pragma once

#include "XTestBed.h"

#include "desktop/WindowSystem.h"

#include <gtest/gtest.h>

#include <memory>

class RealDesktopTest : public testing::Test
{
protected:
    void SetUp() override { StartDesktop(); }
    void TearDown() override { StopDesktop(); }

    /// Starts a test bed with `options`, connects the backend and installs it; a fatal failure with
    /// the reason otherwise. A desktop already running is stopped first.
    void StartDesktop(const XTestBed::Options& options = {});
    /// Uninstalls the backend, disconnects it and stops the test bed (each only if there).
    void StopDesktop();

    /// Rectangles as the tests compare them: (left, top, width, height).
    static QRect ToQRect(const PlatformRect& r) { return QRect(r.left, r.top, r.Width(), r.Height()); }

    std::unique_ptr<XTestBed> bed;
    std::unique_ptr<WindowSystem> desktop;
};

