// The real program on Xvfb with openbox, with or without a compositing manager (xcompmgr) beneath,
// on a desktop painted one known colour by a window of the test client, with a private session bus
// for brivanectl, and the screen read back from the server.
#pragma once

#include "RunningBrivane.h"
#include "XTestBed.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <gtest/gtest.h>

#include <memory>

class CompositorFixture : public testing::TestWithParam<bool>
{
protected:
    /// The colour of the desktop behind every window of the program.
    static constexpr QRgb kBackdrop = 0xff00ff;

    void SetUp() override;
    void TearDown() override;

    bool WithCompositor() const { return GetParam(); }
    /// "-compositor" or "-plain" after `name`, for pictures kept of the case.
    QString Named(const QString& name) const { return name + (WithCompositor() ? "-compositor" : "-plain"); }
    /// Starts xcompmgr and waits until it owns the compositing selection.
    void StartCompositor();
    /// Ends xcompmgr and waits until the selection has no owner.
    void StopCompositor();
    /// Starts the program and waits for its main window in the middle of the screen and for its
    /// answer on the bus.
    void StartProgram();
    /// Runs brivanectl with `args` to its end; its exit code, with its output in `out`.
    int Ctl(const QStringList& args, QString* out = nullptr);
    /// Part of the screen as the server has it now.
    QImage Grab(const QRect& area);
    /// Whether every pixel of `area` of `picture` is within a small distance of `colour`.
    static bool AllNear(const QImage& picture, const QRect& area, QRgb colour);
    /// Keeps `picture` as NAME.png in the folder BRIVANE_TEST_SCREENSHOTS names, if any, so that a
    /// person can look at what a test looked at.
    void Keep(const QImage& picture, const QString& name) const;

    XTestBed bed;
    std::unique_ptr<RunningBrivane> program;
    xcb_window_t main = 0;
    qint64 compositorPid = 0;
    QProcess bus;
};
