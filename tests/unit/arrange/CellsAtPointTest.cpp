// The cells under a screen point, mapped onto that screen's work area and ordered nearest anchor
// first, on a desktop with a second screen left of the primary one.
#include "support/ModelFixture.h"

namespace {

struct PointCase
{
    const char* name;
    QPoint point;
    QVector<int> leadingCells; // 1-based numbers in the default layout, nearest first
    int count;                 // how many cells contain the point; -1 to skip
};

void PrintTo(const PointCase& c, std::ostream* os)
{
    *os << c.name;
}

class CellsAtPoint : public ArrangeModelTest, public testing::WithParamInterface<PointCase>
{
protected:
    void SetUp() override
    {
        AddPrimaryScreen();
        desktop.AddScreen(QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 984));
        MakeModel();
    }

    /// Number (1-based) of the default cell that maps onto `cell` on `area`; 0 when none does.
    int CellNumber(const LayoutCell& cell, const QRect& area) const
    {
        Layout mapped = model->GetLayout();
        mapped.Rescale(area);
        const QVector<LayoutCell> cells = mapped.GetCells();
        for (int i = 0; i < cells.size(); ++i) {
            if (cells[i].rect == cell.rect && cells[i].anchor == cell.anchor)
                return i + 1;
        }
        return 0;
    }
};

TEST_P(CellsAtPoint, ListsTheContainingCellsNearestAnchorFirst)
{
    const PointCase& c = GetParam();
    const Layout result = model->CellsAtPoint(c.point.x(), c.point.y());
    const QRect area = result.GetRect();
    QVector<int> numbers;
    for (const LayoutCell& cell : result.GetCells()) {
        EXPECT_TRUE(cell.rect.contains(c.point));
        numbers.append(CellNumber(cell, area));
    }
    if (c.count >= 0) {
        EXPECT_EQ(numbers.size(), c.count);
    }
    EXPECT_EQ(numbers.mid(0, c.leadingCells.size()), c.leadingCells);
}

INSTANTIATE_TEST_SUITE_P(
    Points, CellsAtPoint,
    testing::Values(
        // Cells 7 and 10 are both 93 away: layout order decides.
        PointCase{"ScreenCentre", {960, 520}, {7, 10, 1, 16, 17, 5, 18, 19, 3, 15}, -1},
        PointCase{"RightOfCentre", {980, 520}, {1}, -1},
        PointCase{"BelowLeftOfCentre", {940, 560}, {7}, -1},
        PointCase{"AboveLeftOfCentre", {940, 480}, {10}, -1},
        PointCase{"TopLeft", {100, 100}, {12}, -1},
        PointCase{"BottomRight", {1900, 1000}, {15}, -1},
        PointCase{"LeftThird", {300, 520}, {6}, -1},
        PointCase{"LeftTwoThirds", {700, 520}, {18}, -1},
        // On the first column of the right half: mapped cells abut without sharing pixels.
        PointCase{"FirstColumnOfRightHalf", {960, 100}, {9, 4, 16, 7, 1, 13, 18, 19, 3}, 9},
        // In the task bar: on the screen but outside its work area.
        PointCase{"TaskBar", {100, 1060}, {}, 0},
        // Outside every screen: the primary work area, which does not contain it.
        PointCase{"OutsideEveryScreen", {5000, 5000}, {}, 0},
        // On the screen left of the primary one, mapped with the same rounding.
        PointCase{"NegativeScreen", {-1000, 500}, {2, 6, 18, 14, 10, 1, 17, 16, 5}, 9}),
    [](const testing::TestParamInfo<PointCase>& info) { return info.param.name; });

TEST_F(ArrangeModelTest, CellsAtPointMapsOntoTheWorkAreaOfTheScreenUnderThePoint)
{
    AddPrimaryScreen();
    desktop.AddScreen(QRect(-1280, 0, 1280, 1024), QRect(-1280, 0, 1280, 984));
    MakeModel();
    const Layout onLeft = model->CellsAtPoint(-1000, 500);
    EXPECT_EQ(onLeft.GetRect(), QRect(-1280, 0, 1280, 984));
    ASSERT_GE(onLeft.GetCells().size(), 2);
    EXPECT_EQ(onLeft.GetCells()[0].rect, QRect(-1280, 0, 640, 984));
    EXPECT_EQ(onLeft.GetCells()[1].rect, QRect(-1280, 0, 427, 984));
    // The Model's own layout stays in reference units.
    EXPECT_EQ(model->GetLayout().GetRect(), QRect(QPoint(0, 0), QPoint(10000, 10000)));
    EXPECT_EQ(model->CellsAtPoint(5000, 5000).GetRect(), QRect(0, 0, 1920, 1040));
}

} // namespace
