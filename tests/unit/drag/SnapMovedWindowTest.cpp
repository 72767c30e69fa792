// Snapping a window the user has just moved, on the fake desktop: it lands on the nearest cell
// under the pointer of the screen the pointer is on, and only in pool arranging, only when it can
// be resized, and only when a cell contains the pointer.
#include "support/ModelFixture.h"

namespace {

const PlatformRect kStart{300, 200, 1100, 800};

struct SnapCase
{
    const char* name;
    QPoint pointer;
    bool pool = true;
    bool resizable = true;
    QRect frame; // where the window's frame ends; null: it stays where it was, untouched
};

void PrintTo(const SnapCase& c, std::ostream* os)
{
    *os << c.name;
}

class SnapMovedWindow : public ArrangeModelTest, public testing::WithParamInterface<SnapCase>
{
};

TEST_P(SnapMovedWindow, LandsOnTheCellUnderThePointer)
{
    const SnapCase& c = GetParam();
    AddPrimaryScreen();
    AddSecondScreen();
    MakeModel();
    FakeWindow w;
    w.title = QStringLiteral("Moved");
    w.rect = kStart;
    w.resizable = c.resizable;
    const WindowHandle moved = desktop.AddWindow(w);
    model->SetPoolArranging(c.pool);
    desktop.SetCursorPosition(c.pointer);
    desktop.ClearCalls();

    model->SnapMovedWindow(moved);

    if (c.frame.isNull()) {
        EXPECT_EQ(Moves(), QStringList());
        EXPECT_EQ(FrameOf(moved), QRect(300, 200, 800, 600));
    } else {
        // One pixel short of the cell, placed on top without activation.
        EXPECT_EQ(FrameOf(moved), c.frame);
        EXPECT_EQ(Moves().size(), 1) << Moves().join(QLatin1Char('\n')).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Points, SnapMovedWindow,
    testing::Values(
        SnapCase{"TopLeftQuarter", {100, 100}, true, true, QRect(0, 0, 959, 519)},
        SnapCase{"LeftThirdNearTheEdge", {300, 520}, true, true, QRect(0, 0, 639, 1039)},
        SnapCase{"LeftTwoThirdsFurtherIn", {700, 520}, true, true, QRect(0, 0, 1279, 1039)},
        SnapCase{"MiddleVerticalThirdAtTheCentre", {960, 520}, true, true, QRect(640, 0, 639, 1039)},
        // The pointer's screen decides, not the one the window was on.
        SnapCase{"QuarterOfTheSecondScreen", {2000, 100}, true, true, QRect(1920, 0, 639, 511)},
        SnapCase{"OverTheTaskBar", {500, 1060}, true, true, QRect()},
        SnapCase{"FixedSizeWindow", {100, 100}, true, false, QRect()},
        SnapCase{"NotInPoolArranging", {100, 100}, false, true, QRect()}),
    [](const testing::TestParamInfo<SnapCase>& info) { return std::string(info.param.name); });

TEST_F(ArrangeModelTest, SnapOfAWindowThatIsGoneDoesNothing)
{
    AddPrimaryScreen();
    MakeModel();
    const WindowHandle gone = AddAppWindow(QStringLiteral("Gone"), kStart);
    desktop.RemoveWindow(gone);
    model->SetPoolArranging(true);
    desktop.SetCursorPosition({100, 100});
    desktop.ClearCalls();

    model->SnapMovedWindow(gone);

    EXPECT_EQ(Moves(), QStringList());
}

TEST_F(ArrangeModelTest, SnapRestoresAMaximisedWindowOntoTheCell)
{
    AddPrimaryScreen();
    MakeModel();
    FakeWindow w;
    w.rect = PlatformRect{0, 0, 1920, 1040};
    w.normalRect = kStart;
    w.showState = kShowMaximized;
    const WindowHandle maximised = desktop.AddWindow(w);
    model->SetPoolArranging(true);
    desktop.SetCursorPosition({100, 100});

    model->SnapMovedWindow(maximised);

    EXPECT_EQ(desktop.Find(maximised)->showState, quint32(kShowNormal));
    EXPECT_EQ(FrameOf(maximised), QRect(0, 0, 959, 519));
}

} // namespace
