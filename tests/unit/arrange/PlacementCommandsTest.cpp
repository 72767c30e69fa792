// The position commands with their cycles and the next-screen command, on the fake desktop: where
// the selected window's frame ends, and that commands without a live selected window do nothing.
#include "support/ModelFixture.h"

#include "arrange/Position.h"

namespace {

constexpr int kForget = 0; // in a sequence: the user starts dragging the window

/// The frame a window placed on the mapped cell `cell` ends with: one pixel short right and bottom.
QRect FrameOnCell(const QRect& cell)
{
    return QRect(cell.left(), cell.top(), cell.width() - 1, cell.height() - 1);
}

struct CycleCase
{
    const char* name;
    PlatformRect start;      // the window's frame before the first command
    QVector<int> commands;   // positions, or kForget
    QVector<QRect> expected; // the mapped cell after each position command
};

void PrintTo(const CycleCase& c, std::ostream* os)
{
    *os << c.name;
}

class PositionCycles : public ArrangeModelTest, public testing::WithParamInterface<CycleCase>
{
};

TEST_P(PositionCycles, StepThroughTheCellsOfThePosition)
{
    const CycleCase& c = GetParam();
    AddPrimaryScreen();
    AddSecondScreen();
    MakeModel();
    const WindowHandle editor = AddAppWindow(QStringLiteral("Editor"), c.start);
    model->OnForegroundChanged(editor);

    int moves = 0;
    for (int command : c.commands) {
        if (command == kForget) {
            model->ForgetPositionCycle(editor);
            continue;
        }
        desktop.ClearCalls();
        model->MoveSelectedWindow(command);
        const QRect cell = c.expected.at(moves++);
        SCOPED_TRACE(testing::Message() << "command " << moves << ": position " << command);
        EXPECT_EQ(FrameOf(editor), FrameOnCell(cell));
        // Placed on top without activation: one size-and-position call, nothing else.
        EXPECT_EQ(Moves(), QStringList{QStringLiteral("SetWindowPos(0x%1, 0, %2, %3, %4, %5)")
                                           .arg(editor, 0, 16)
                                           .arg(cell.left())
                                           .arg(cell.top())
                                           .arg(cell.width() - 1)
                                           .arg(cell.height() - 1)});
    }
    EXPECT_EQ(moves, c.expected.size());
}

const PlatformRect kOnPrimary{100, 100, 900, 700};

INSTANTIATE_TEST_SUITE_P(
    Cycles, PositionCycles,
    testing::Values(
        CycleCase{"LeftHalfThirdTwoThirdsHalf", kOnPrimary, {Left, Left, Left, Left},
                  {QRect(0, 0, 960, 1040), QRect(0, 0, 640, 1040), QRect(0, 0, 1280, 1040), QRect(0, 0, 960, 1040)}},
        CycleCase{"SwitchingPositionStartsAtItsFirstCell", kOnPrimary, {Left, Right, Left},
                  {QRect(0, 0, 960, 1040), QRect(960, 0, 960, 1040), QRect(0, 0, 960, 1040)}},
        CycleCase{"CenterWholeThenMiddleThirds", kOnPrimary, {Center, Center, Center, Center},
                  {QRect(0, 0, 1920, 1040), QRect(640, 0, 640, 1040), QRect(0, 347, 1920, 347),
                   QRect(0, 0, 1920, 1040)}},
        CycleCase{"UpLeftAlwaysTheQuarter", kOnPrimary, {UpLeft, UpLeft, UpLeft},
                  {QRect(0, 0, 960, 520), QRect(0, 0, 960, 520), QRect(0, 0, 960, 520)}},
        CycleCase{"Up", kOnPrimary, {Up, Up, Up},
                  {QRect(0, 0, 1920, 520), QRect(0, 0, 1920, 347), QRect(0, 0, 1920, 693)}},
        CycleCase{"Down", kOnPrimary, {Down, Down, Down},
                  {QRect(0, 520, 1920, 520), QRect(0, 693, 1920, 347), QRect(0, 347, 1920, 693)}},
        CycleCase{"Right", kOnPrimary, {Right, Right, Right},
                  {QRect(960, 0, 960, 1040), QRect(1280, 0, 640, 1040), QRect(640, 0, 1280, 1040)}},
        CycleCase{"OtherQuarters", kOnPrimary, {UpRight, DownLeft, DownRight},
                  {QRect(960, 0, 960, 520), QRect(0, 520, 960, 520), QRect(960, 520, 960, 520)}},
        CycleCase{"DraggingStartsTheCycleAgain", kOnPrimary, {Left, Left, kForget, Left},
                  {QRect(0, 0, 960, 1040), QRect(0, 0, 640, 1040), QRect(0, 0, 960, 1040)}},
        // The work area of the screen holding the window's top-left corner.
        CycleCase{"OnTheSecondScreen", PlatformRect{2000, 100, 2600, 700}, {Left, Left},
                  {QRect(1920, 0, 640, 1024), QRect(1920, 0, 427, 1024)}}),
    [](const testing::TestParamInfo<CycleCase>& info) { return info.param.name; });

TEST_F(ArrangeModelTest, AMaximisedWindowAskedForUpEndsNormalOnTheTopHalf)
{
    AddPrimaryScreen();
    MakeModel();
    const WindowHandle h = AddMaximisedWindow();
    model->OnForegroundChanged(h);
    desktop.ClearCalls();
    model->MoveSelectedWindow(Up);
    EXPECT_EQ(Moves(), (QStringList{QStringLiteral("ShowWindow(0x%1, 1)").arg(h, 0, 16),
                                    QStringLiteral("SetWindowPos(0x%1, 0, 0, 0, 1919, 519)").arg(h, 0, 16)}));
    EXPECT_EQ(desktop.Find(h)->showState, kShowNormal);
}

TEST_F(ArrangeModelTest, CommandsDoNothingWithoutALiveSelectedWindow)
{
    AddPrimaryScreen();
    AddSecondScreen();
    MakeModel();
    const WindowHandle editor = AddAppWindow(QStringLiteral("Editor"), kOnPrimary);

    // Before any other application has been in the foreground; the program's own window and "no
    // foreground window" never become the selection.
    model->OnForegroundChanged(kMainWindow);
    model->OnForegroundChanged(0);
    EXPECT_EQ(model->GetSelectedWindow(), 0u);
    desktop.ClearCalls();
    for (int position = UpLeft; position <= DownRight; ++position)
        model->MoveSelectedWindow(position);
    model->ChangeScreen();
    model->MoveWindowToPosition(kMainWindow, Left);
    EXPECT_TRUE(Moves().isEmpty()) << Moves().join('\n').toStdString();

    // Selected, then closed before the command: nothing is placed, though the cycle advanced.
    model->OnForegroundChanged(editor);
    model->OnForegroundChanged(kMainWindow);
    EXPECT_EQ(model->GetSelectedWindow(), editor);
    desktop.RemoveWindow(editor);
    model->MoveSelectedWindow(Left);
    model->ChangeScreen();
    EXPECT_TRUE(Moves().isEmpty()) << Moves().join('\n').toStdString();
    QPair<int, int> cycle;
    ASSERT_TRUE(model->PositionCycleOf(editor, cycle));
    EXPECT_EQ(cycle, qMakePair(int(Left), 0));
}

struct ScreenCase
{
    const char* name;
    QVector<ScreenInfo> screens;
    PlatformRect start;
    QVector<QRect> framesAfterEachPress; // (left, top, width, height) of the frame
};

void PrintTo(const ScreenCase& c, std::ostream* os)
{
    *os << c.name;
}

class NextScreen : public ArrangeModelTest, public testing::WithParamInterface<ScreenCase>
{
};

TEST_P(NextScreen, ScalesTheFrameOntoTheNextWorkArea)
{
    const ScreenCase& c = GetParam();
    for (const ScreenInfo& screen : c.screens)
        desktop.AddScreen(screen.geometry, screen.available);
    MakeModel();
    const WindowHandle editor = AddAppWindow(QStringLiteral("Editor"), c.start);
    model->OnForegroundChanged(editor);
    desktop.ClearCalls();
    for (int press = 0; press < c.framesAfterEachPress.size(); ++press) {
        model->ChangeScreen();
        EXPECT_EQ(FrameOf(editor), c.framesAfterEachPress[press]) << "press " << press + 1;
    }
    if (c.screens.size() < 2) {
        EXPECT_TRUE(Moves().isEmpty());
    }
}

const ScreenInfo kPrimary{QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)};
const ScreenInfo kRightOfPrimary{QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024)};
const ScreenInfo kLeftOfPrimary{QRect(-960, 0, 960, 540), QRect(-960, 0, 960, 540)};

INSTANTIATE_TEST_SUITE_P(
    Screens, NextScreen,
    testing::Values(
        // Mapped to 1987, 98, 533 x 591 and back to 101, 100, 798 x 599; each trip loses a pixel.
        ScreenCase{"TwoScreensThereAndBack", {kPrimary, kRightOfPrimary}, {100, 100, 900, 700},
                   {QRect(1987, 98, 532, 590), QRect(101, 100, 797, 598)}},
        ScreenCase{"ThreeScreensInPlatformOrder", {kPrimary, kRightOfPrimary, kLeftOfPrimary}, {101, 100, 901, 700},
                   {QRect(1987, 98, 532, 590), QRect(-910, 52, 398, 310), QRect(100, 100, 795, 596)}},
        // -960 + 101 / 2 = -909.5 rounds up to -909, as the cells round.
        ScreenCase{"NegativeHalfRoundsUp", {kPrimary, kLeftOfPrimary}, {101, 100, 901, 700},
                   {QRect(-909, 52, 399, 311), QRect(102, 100, 797, 598)}},
        ScreenCase{"OneScreenDoesNothing", {kPrimary}, {100, 100, 900, 700}, {QRect(100, 100, 800, 600)}}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return info.param.name; });

TEST_F(ArrangeModelTest, AMaximisedWindowFillsTheNextWorkAreaAsANormalWindow)
{
    AddPrimaryScreen();
    AddSecondScreen();
    MakeModel();
    const WindowHandle h = AddMaximisedWindow();
    model->OnForegroundChanged(h);
    desktop.ClearCalls();
    model->ChangeScreen();
    EXPECT_EQ(Moves(), (QStringList{QStringLiteral("ShowWindow(0x%1, 1)").arg(h, 0, 16),
                                    QStringLiteral("SetWindowPos(0x%1, 0, 1920, 0, 1279, 1023)").arg(h, 0, 16)}));
}

TEST_F(ArrangeModelTest, NextScreenKeepsTheCycleOfThePosition)
{
    AddPrimaryScreen();
    AddSecondScreen();
    MakeModel();
    const WindowHandle editor = AddAppWindow(QStringLiteral("Editor"), kOnPrimary);
    model->OnForegroundChanged(editor);
    model->MoveSelectedWindow(Left);
    model->ChangeScreen();
    model->MoveSelectedWindow(Left);
    // The second Left continues the cycle (left third) on the screen the window is on now.
    EXPECT_EQ(FrameOf(editor), FrameOnCell(QRect(1920, 0, 427, 1024)));
}

} // namespace
