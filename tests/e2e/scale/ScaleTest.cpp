// The real program at scale 1 and 2 (Xft.dpi 192 through the X resources, or QT_SCALE_FACTOR=2) on
// Xvfb with openbox and a real dock: where the main window starts, how it docks and folds (and
// unfolds from the keyboard), and where a placement puts another window, all read back from the X
// server in its own pixels.
#include "RunningBrivane.h"
#include "XTestBed.h"

#include <QTemporaryFile>

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <functional>
#include <ostream>

// Rectangles in failure messages.
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

enum class Scaling { None, XResources, QtFactor };

struct ScaleCase
{
    Scaling scaling;
    int factor;
    const char* name;
};

std::ostream& operator<<(std::ostream& os, const ScaleCase& c)
{
    return os << c.name;
}

class ScaleTest : public testing::TestWithParam<ScaleCase>
{
protected:
    void SetUp() override
    {
        XTestBed::Options options;
        options.dock = true; // trayer: the work area ends above it
        bed = std::make_unique<XTestBed>(options);
        QString error;
        ASSERT_TRUE(bed->Start(&error)) << error.toStdString();
        const QVector<quint32> area = bed->Cardinals(bed->Root(), "_NET_WORKAREA");
        ASSERT_GE(area.size(), 4);
        workArea = QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3]));
        ASSERT_LT(workArea.height(), 1080) << "the dock left no mark on the work area";
        f = GetParam().factor;

        if (GetParam().scaling == Scaling::XResources) {
            QTemporaryFile resources;
            ASSERT_TRUE(resources.open());
            resources.write("Xft.dpi: 192\n");
            resources.flush();
            ASSERT_EQ(bed->Run(QStringLiteral("xrdb"), {QStringLiteral("-merge"), resources.fileName()}), 0);
        }
        StartProgram();
    }

    /// Starts the program (ending one that runs) and waits for its full window.
    void StartProgram()
    {
        program.reset();
        if (GetParam().scaling == Scaling::QtFactor)
            qputenv("QT_SCALE_FACTOR", "2");
        program = std::make_unique<RunningBrivane>(*bed);
        QString error;
        const bool started = program->Start(&error);
        qunsetenv("QT_SCALE_FACTOR");
        ASSERT_TRUE(started) << error.toStdString();
        main = bed->FindWindow(QStringLiteral("Brivane"));
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(WaitForGeometry([this](const QRect& g) { return g.size() == QSize(760, 300) * f; }))
            << "the full window did not appear at " << f << " device pixels per pixel";
    }

    /// Waits until the main window's geometry on the server satisfies `condition`.
    bool WaitForGeometry(const std::function<bool(const QRect&)>& condition)
    {
        return bed->WaitUntil([&] { return condition(bed->ClientGeometry(main)); }, 10000);
    }
    void MoveMainWindow(QPoint to)
    {
        ASSERT_TRUE(bed->Xdotool({QStringLiteral("windowmove"), QString::number(main), QString::number(to.x()),
                                  QString::number(to.y())}));
    }
    /// The pointer enters the main window and leaves it again, to the work area's bottom-left
    /// corner (away from the window wherever it is docked here): a docked window folds.
    void PassThePointerOver()
    {
        const QRect g = bed->ClientGeometry(main);
        ASSERT_TRUE(bed->MoveMouse(g.center()));
        ASSERT_TRUE(bed->MoveMouse(workArea.bottomLeft() + QPoint(10, -10)));
    }
    /// The last column of the work area a docked window may reach: one widget pixel short.
    int RightLimit() const { return workArea.right() - f; }

    std::unique_ptr<XTestBed> bed;
    std::unique_ptr<RunningBrivane> program;
    QRect workArea;
    int f = 1;
    xcb_window_t main = 0;
};

TEST_P(ScaleTest, TheMainWindowStartsInTheMiddleOfTheWorkArea)
{
    const QRect g = bed->ClientGeometry(main);
    EXPECT_TRUE(workArea.contains(g)) << testing::PrintToString(g);
    EXPECT_LE((g.center() - workArea.center()).manhattanLength(), 2 * f) << testing::PrintToString(g);
}

TEST_P(ScaleTest, DockedAtTheRightOrTopTheWindowFoldsIntoATabOnTheScreen)
{
    const QSize full = QSize(760, 300) * f;
    const struct
    {
        const char* edge;
        QPoint letGo; // near the edge
        QPoint docked;
        QSize tab;
        QPoint tabAt;
    } cases[] = {
        // At the right the window ends one pixel of its own short of the border.
        {"right", QPoint(RightLimit() - full.width() - 20 * f, 300), QPoint(RightLimit() + 1 - full.width(), 300),
         QSize(20, 100) * f, QPoint(RightLimit() + 1 - 20 * f, 300)},
        {"top", QPoint(100 * f, 30 * f), QPoint(100 * f, workArea.top()), QSize(100, 20) * f,
         QPoint(100 * f, workArea.top())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edge);
        if (&c != cases)
            StartProgram(); // the window of the case before stays docked
        // The pointer first goes where no window of these cases lies: a window moved away from
        // under it could fold at the place it leaves.
        const QPoint away = workArea.bottomLeft() + QPoint(10, -10);
        ASSERT_TRUE(bed->MoveMouse(away));
        MoveMainWindow(c.letGo);
        ASSERT_TRUE(WaitForGeometry([&](const QRect& g) { return g.topLeft() == c.docked; }))
            << testing::PrintToString(bed->ClientGeometry(main));

        const QRect before = bed->ClientGeometry(main);
        ASSERT_TRUE(bed->MoveMouse(before.center()));
        ASSERT_TRUE(bed->MoveMouse(away));
        // The window shrinks first and then moves to the edge: the place counts once both are done.
        const QRect tab(c.tabAt, c.tab);
        ASSERT_TRUE(WaitForGeometry([&](const QRect& g) { return g == tab; }))
            << testing::PrintToString(bed->ClientGeometry(main)) << " instead of " << testing::PrintToString(tab);
        EXPECT_TRUE(workArea.contains(tab));

        // The pointer on the tab unfolds the window where it was.
        ASSERT_TRUE(bed->MoveMouse(tab.center()));
        EXPECT_TRUE(WaitForGeometry([&](const QRect& g) { return g == before; }))
            << testing::PrintToString(bed->ClientGeometry(main));
    }
}

// Reached with the window manager's keys (here activated as a pager does), a folded tab unfolds
// with Enter: the keyboard alone gets the window back.
TEST_P(ScaleTest, AFoldedTabUnfoldsFromTheKeyboard)
{
    const QPoint away = workArea.bottomLeft() + QPoint(10, -10);
    ASSERT_TRUE(bed->MoveMouse(away));
    MoveMainWindow(QPoint(100 * f, 30 * f));
    const QRect full(QPoint(100 * f, workArea.top()), QSize(760, 300) * f);
    ASSERT_TRUE(WaitForGeometry([&](const QRect& g) { return g == full; }))
        << testing::PrintToString(bed->ClientGeometry(main));
    ASSERT_TRUE(bed->MoveMouse(full.center()));
    ASSERT_TRUE(bed->MoveMouse(away));
    ASSERT_TRUE(WaitForGeometry([&](const QRect& g) { return g.size() == QSize(100, 20) * f; }))
        << testing::PrintToString(bed->ClientGeometry(main));

    bed->Activate(main);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->ActiveWindow() == main; }, 10000));
    ASSERT_TRUE(bed->Key(QStringLiteral("Return")));
    EXPECT_TRUE(WaitForGeometry([&](const QRect& g) { return g == full; }))
        << testing::PrintToString(bed->ClientGeometry(main));
}

// The placement commands work in the desktop's own pixels whatever the widgets' scale.
TEST_P(ScaleTest, AHotkeySendsAnotherWindowToTheLeftHalfInDevicePixels)
{
    const xcb_window_t subject = bed->StartTestClient(
        QStringLiteral("Subject"), {QStringLiteral("--pos"), QStringLiteral("600,150"), QStringLiteral("--size"),
                                    QStringLiteral("500x400")});
    ASSERT_NE(subject, 0u);
    bed->Activate(subject);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->ActiveWindow() == subject; }, 10000));
    ASSERT_TRUE(program->PressUntilGrabbed(subject, QStringLiteral("ctrl+alt+KP_4"), XK_KP_4));
    // The left half of the work area, ending one pixel short of its cell on the right and at the bottom.
    const QRect leftHalf(workArea.topLeft(), QSize(workArea.width() / 2 - 1, workArea.height() - 1));
    EXPECT_TRUE(bed->WaitUntil([&] { return bed->FrameGeometry(subject) == leftHalf; }, 10000))
        << testing::PrintToString(bed->FrameGeometry(subject)) << " instead of " << testing::PrintToString(leftHalf);
}

INSTANTIATE_TEST_SUITE_P(Scales, ScaleTest,
                         testing::Values(ScaleCase{Scaling::None, 1, "One"}, ScaleCase{Scaling::XResources, 2, "XftDpi192"},
                                         ScaleCase{Scaling::QtFactor, 2, "QtScaleFactor2"}),
                         [](const testing::TestParamInfo<ScaleCase>& info) { return std::string(info.param.name); });

} // namespace
