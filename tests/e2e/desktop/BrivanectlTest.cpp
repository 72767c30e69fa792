// brivanectl run as a program against a real desktop: output format, effects and exit codes.
#include "QtPrinters.h"
#include "XTestBed.h"

#include <gtest/gtest.h>

namespace {
class BrivanectlTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
    }
    int Ctl(const QStringList& args, QString* out = nullptr, QString* err = nullptr)
    {
        return bed.Run(XTestBed::BrivanectlPath(), args, out, err);
    }
    static QString Hex(xcb_window_t w) { return QStringLiteral("0x") + QString::number(w, 16); }

    XTestBed bed;
};
} // namespace

TEST_F(BrivanectlTest, WindowsPrintsOneBlockPerManagedWindowTopmostFirst)
{
    const xcb_window_t a = bed.StartTestClient(QStringLiteral("A"), {"--pos", "100,100"});
    const xcb_window_t b = bed.StartTestClient(QStringLiteral("B"));
    ASSERT_TRUE(a && b);
    QString out;
    ASSERT_EQ(Ctl({"windows"}, &out), 0);
    const QStringList lines = out.split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2 * 6 + 2) << out.toStdString(); // two blocks, "end", final line feed
    EXPECT_EQ(lines[0], QStringLiteral("window"));
    EXPECT_EQ(lines[2], Hex(b));
    EXPECT_EQ(lines[3], QStringLiteral("1"));
    EXPECT_EQ(lines[5], XTestBed::TestClientPath());
    EXPECT_EQ(lines[8], Hex(a));
    // Without frame extents (i3) the outer rectangle is the client's own, inside the frame drawn around it.
    const QRect frame = bed.Supports("_NET_FRAME_EXTENTS") ? bed.FrameGeometry(a) : bed.ClientGeometry(a);
    EXPECT_EQ(lines[7], QStringLiteral("%1 %2 %3 %4")
                            .arg(frame.left())
                            .arg(frame.top())
                            .arg(frame.left() + frame.width())
                            .arg(frame.top() + frame.height()));
    EXPECT_EQ(lines[12], QStringLiteral("end"));
}

TEST_F(BrivanectlTest, CommandsActBeforeTheyReturn)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(bed, "there is no placement to check");
    const xcb_window_t w = bed.StartTestClient(QStringLiteral("Driven"));
    ASSERT_NE(w, 0u);
    QString out;
    ASSERT_EQ(Ctl({"place", "active", "200", "150", "1000", "750"}, &out), 0);
    EXPECT_EQ(out, QStringLiteral("true\n"));
    EXPECT_EQ(bed.FrameGeometry(w), QRect(200, 150, 800, 600));

    ASSERT_EQ(Ctl({"minimize", Hex(w)}), 0);
    EXPECT_TRUE(bed.State(w).hidden);
    ASSERT_EQ(Ctl({"restore", QString::number(w)}), 0);
    EXPECT_FALSE(bed.State(w).hidden);
    EXPECT_EQ(bed.FrameGeometry(w), QRect(200, 150, 800, 600));

    // The work area leaves the window manager's own panel (a task bar, a tool bar) its room.
    const QRect free = bed.PanelFreeArea(0);
    ASSERT_EQ(Ctl({"screens"}, &out), 0);
    EXPECT_EQ(out, QStringLiteral("0 0 0 1920 1080 %1 %2 %3 %4\n")
                       .arg(free.x())
                       .arg(free.y())
                       .arg(free.width())
                       .arg(free.height()));
}

// A window the user maximised before brivanectl ever saw it: only the window manager knows the
// frame it returns to, and restore must end there, not on the maximised frame it read first.
TEST_F(BrivanectlTest, RestoreReturnsAWindowMaximisedBeforeToTheFrameItHadThen)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(bed, "there is no maximised state to leave");
    struct Case
    {
        const char* name;
        const char* state; // one state of `_NET_WM_STATE` instead of both maximised ones
        bool minimized;        // minimised while maximised
    };
    const Case cases[] = {
        {"maximised", nullptr, false},
        {"maximised, then minimised", nullptr, true},
        {"maximised vertically", "_NET_WM_STATE_MAXIMIZED_VERT", false},
        {"fullscreen", "_NET_WM_STATE_FULLSCREEN", false},
    };
    const xcb_window_t w = bed.StartTestClient(QStringLiteral("Maximised before"), {"--size", "500x350"});
    ASSERT_NE(w, 0u);
    // Away from where the window manager maximises it, in both directions.
    ASSERT_EQ(Ctl({"place", Hex(w), "300", "200", "900", "650"}), 0);
    const QRect normal = bed.FrameGeometry(w);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.state)
            bed.SetState(w, c.state, true);
        else
            bed.SetMaximized(w, true);
        ASSERT_TRUE(bed.WaitUntil([&] {
            const QRect now = bed.FrameGeometry(w);
            return now.height() > normal.height() && (c.state || bed.State(w).maximized);
        })) << "the window manager did not maximise the window";
        if (c.minimized) {
            ASSERT_EQ(Ctl({"minimize", Hex(w)}), 0);
            ASSERT_TRUE(bed.State(w).hidden);
        }
        QString err;
        ASSERT_EQ(Ctl({"restore", Hex(w)}, nullptr, &err), 0) << err.toStdString();
        EXPECT_FALSE(bed.State(w).hidden);
        EXPECT_FALSE(bed.State(w).maximized);
        if (c.state) {
            EXPECT_FALSE(bed.Cardinals(w, "_NET_WM_STATE").contains(bed.Atom(c.state)));
        }
        EXPECT_EQ(bed.FrameGeometry(w), normal);
        // The next case starts from the normal frame again, whatever this one left.
        ASSERT_EQ(Ctl({"place", Hex(w), "300", "200", "900", "650"}), 0);
    }
}

TEST_F(BrivanectlTest, ExitCodes)
{
    struct Case
    {
        QStringList args;
        int code;
    };
    const Case cases[] = {
        {{}, 2},
        {{"frobnicate"}, 2},
        {{"place", "0x1"}, 2},
        {{"place", "zz", "0", "0", "10", "10"}, 2},
        {{"place", "0x7fffff", "0", "0", "10", "10"}, 1}, // no such window
        {{"minimize", "12345"}, 1},
        {{"launch", "/nonexistent/program"}, 1},
        {{"launch", "/usr/bin/xeyes"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QString err;
        EXPECT_EQ(Ctl(c.args, nullptr, &err), c.code);
        EXPECT_EQ(err.isEmpty(), c.code == 0) << err.toStdString();
    }
}
