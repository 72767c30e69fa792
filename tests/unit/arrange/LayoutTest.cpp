// The default cell catalogue (cells, anchors, positions and their order), the index operations,
// and the mapping of the cells onto work areas with its rounding.
#include "arrange/Layout.h"
#include "arrange/Position.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

struct DefaultCell
{
    QRect rect;
    QPoint anchor;
    int position;
};

QRect Corners(int l, int t, int r, int b)
{
    return QRect(QPoint(l, t), QPoint(r, b));
}

// The nineteen cells in definition order; the anchors of the three cells centred on the middle
// are spread on a circle, every other anchor is the cell's centre.
const DefaultCell kDefaultCells[] = {
    {Corners(0, 0, 10000, 10000), {5500, 5000}, Center},        // 1 whole area
    {Corners(0, 0, 5000, 10000), {2500, 5000}, Left},           // 2 left half
    {Corners(5000, 0, 10000, 10000), {7500, 5000}, Right},      // 3 right half
    {Corners(0, 0, 10000, 5000), {5000, 2500}, Up},             // 4 top half
    {Corners(0, 5000, 10000, 10000), {5000, 7500}, Down},       // 5 bottom half
    {Corners(0, 0, 3334, 10000), {1667, 5000}, Left},           // 6 left third
    {Corners(3334, 0, 6666, 10000), {4750, 5433}, Center},      // 7 middle vertical third
    {Corners(6666, 0, 10000, 10000), {8333, 5000}, Right},      // 8 right third
    {Corners(0, 0, 10000, 3334), {5000, 1667}, Up},             // 9 top third
    {Corners(0, 3334, 10000, 6666), {4750, 4567}, Center},      // 10 middle horizontal third
    {Corners(0, 6666, 10000, 10000), {5000, 8333}, Down},       // 11 bottom third
    {Corners(0, 0, 5000, 5000), {2500, 2500}, UpLeft},          // 12
    {Corners(5000, 0, 10000, 5000), {7500, 2500}, UpRight},     // 13
    {Corners(0, 5000, 5000, 10000), {2500, 7500}, DownLeft},    // 14
    {Corners(5000, 5000, 10000, 10000), {7500, 7500}, DownRight}, // 15
    {Corners(0, 0, 10000, 6666), {5000, 3333}, Up},             // 16 top two-thirds
    {Corners(0, 3334, 10000, 10000), {5000, 6667}, Down},       // 17 bottom two-thirds
    {Corners(0, 0, 6666, 10000), {3333, 5000}, Left},           // 18 left two-thirds
    {Corners(3334, 0, 10000, 10000), {6667, 5000}, Right},      // 19 right two-thirds
};

TEST(DefaultLayout, HoldsTheNineteenCellsWithTheirAnchorsAndPositions)
{
    const Layout layout = Layout::BuildDefault();
    EXPECT_EQ(layout.GetRect(), Corners(0, 0, 10000, 10000));
    const QVector<LayoutCell> cells = layout.GetCells();
    ASSERT_EQ(cells.size(), 19);
    for (int i = 0; i < 19; ++i) {
        SCOPED_TRACE(testing::Message() << "cell " << i + 1);
        EXPECT_EQ(cells[i].rect, kDefaultCells[i].rect);
        EXPECT_EQ(cells[i].anchor, kDefaultCells[i].anchor);
        EXPECT_EQ(cells[i].position, kDefaultCells[i].position);
    }
}

TEST(DefaultLayout, FilesEachPositionsCellsInCyclingOrder)
{
    // Cell numbers (1-based, definition order) per position, in the order the commands step through.
    const QVector<QVector<int>> expected = {
        {},            // unclassified: emptied while the layout was built
        {12},          // UpLeft
        {4, 9, 16},    // Up: half, third, two-thirds
        {13},          // UpRight
        {2, 6, 18},    // Left
        {1, 7, 10},    // Center: whole, middle vertical third, middle horizontal third
        {3, 8, 19},    // Right
        {14},          // DownLeft
        {5, 11, 17},   // Down
        {15},          // DownRight
    };
    const Layout layout = Layout::BuildDefault();
    for (int position = PositionNone; position <= DownRight; ++position) {
        SCOPED_TRACE(testing::Message() << "position " << position);
        ASSERT_EQ(layout.CellCount(position), expected[position].size());
        for (int n = 0; n < expected[position].size(); ++n) {
            LayoutCell cell;
            ASSERT_TRUE(layout.CellAt(n, position, cell));
            EXPECT_EQ(cell.rect, kDefaultCells[expected[position][n] - 1].rect);
        }
        LayoutCell untouched{QRect(1, 2, 3, 4), QPoint(5, 6), 7};
        EXPECT_FALSE(layout.CellAt(expected[position].size(), position, untouched));
        EXPECT_FALSE(layout.CellAt(-1, position, untouched));
        EXPECT_EQ(untouched.rect, QRect(1, 2, 3, 4));
    }
    LayoutCell cell;
    EXPECT_FALSE(layout.CellAt(0, 10, cell));
    EXPECT_EQ(layout.CellCount(10), 0);
}

TEST(LayoutIndex, SetCellRefilesTheIndexAndRejectsBadIndices)
{
    Layout layout;
    layout.SetRect(Corners(0, 0, 99, 99));
    layout.AddCell(Corners(0, 0, 49, 99), QPoint(25, 50), Left);
    layout.AddCell(Corners(50, 0, 99, 99), QPoint(75, 50), Left);
    ASSERT_EQ(layout.CellCount(Left), 2);

    EXPECT_TRUE(layout.SetCell(0, LayoutCell{Corners(0, 0, 49, 99), QPoint(25, 50), Right}));
    EXPECT_EQ(layout.CellCount(Left), 1);
    EXPECT_EQ(layout.CellCount(Right), 1);
    LayoutCell cell;
    ASSERT_TRUE(layout.CellAt(0, Left, cell));
    EXPECT_EQ(cell.anchor, QPoint(75, 50));
    // Moving the remaining cell back files it after the one already there.
    EXPECT_TRUE(layout.SetCell(1, LayoutCell{Corners(50, 0, 99, 99), QPoint(75, 50), Right}));
    EXPECT_EQ(layout.CellCount(Left), 0);
    ASSERT_TRUE(layout.CellAt(1, Right, cell));
    EXPECT_EQ(cell.anchor, QPoint(75, 50));

    const LayoutCell replacement{Corners(0, 0, 9, 9), QPoint(5, 5), Up};
    EXPECT_FALSE(layout.SetCell(-1, replacement));
    EXPECT_FALSE(layout.SetCell(2, replacement));
    EXPECT_EQ(layout.CellCount(Up), 0);
    EXPECT_EQ(layout.GetCells().size(), 2);
}

TEST(LayoutIndex, SetCellFailsWhenTheCurrentPositionHasNoList)
{
    Layout layout;
    layout.AddCell(Corners(0, 0, 9, 9), QPoint(5, 5), Up);
    QVector<LayoutCell> cells = layout.GetCells();
    cells[0].position = Down; // cells replaced behind the index's back, as CellsAtPoint results are
    layout.SetCells(cells);
    EXPECT_FALSE(layout.SetCell(0, LayoutCell{Corners(0, 0, 9, 9), QPoint(5, 5), Left}));
    EXPECT_EQ(layout.CellCount(Left), 0);
    EXPECT_EQ(layout.GetCells()[0].position, Down);
}

TEST(CellsContaining, APointOnASharedBoundaryLiesInBothCellsAndTiesKeepLayoutOrder)
{
    const Layout layout = Layout::BuildDefault();
    // x = 5000 is the right edge of the left half and the left edge of the right half (reference
    // units, where cells share their boundary coordinate).
    const Layout hits = layout.CellsContaining(QPoint(5000, 2000), layout.GetRect());
    EXPECT_EQ(hits.GetRect(), layout.GetRect());
    QVector<QRect> rects;
    for (const LayoutCell& cell : hits.GetCells())
        rects.append(cell.rect);
    // Distances: top third 333, top half 500, top two-thirds 1333, both top quarters 3000, whole
    // area 3500, middle third 3683, both two-thirds 4667, both halves 5500; ties in layout order.
    const QVector<QRect> expected = {kDefaultCells[8].rect,  kDefaultCells[3].rect,  kDefaultCells[15].rect,
                                     kDefaultCells[11].rect, kDefaultCells[12].rect, kDefaultCells[0].rect,
                                     kDefaultCells[6].rect,  kDefaultCells[17].rect, kDefaultCells[18].rect,
                                     kDefaultCells[1].rect,  kDefaultCells[2].rect};
    EXPECT_EQ(rects, expected);
}

// Mapped rectangles as (left, top, width, height), per cell in definition order.
struct MappingCase
{
    const char* name;
    QRect workArea;
    QVector<QRect> expected;
};

void PrintTo(const MappingCase& c, std::ostream* os)
{
    *os << c.name;
}

class CellMapping : public testing::TestWithParam<MappingCase>
{
};

TEST_P(CellMapping, RescaleRoundsEveryCellOntoTheWorkArea)
{
    const MappingCase& c = GetParam();
    Layout layout = Layout::BuildDefault();
    const Layout reference = layout;
    layout.Rescale(c.workArea);
    EXPECT_EQ(layout.GetRect(), c.workArea);
    const QVector<LayoutCell> cells = layout.GetCells();
    ASSERT_EQ(cells.size(), c.expected.size());
    for (int i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "cell " << i + 1);
        EXPECT_EQ(cells[i].rect, c.expected[i]);
        EXPECT_EQ(cells[i].position, kDefaultCells[i].position);
        // MapCell gives the same cell and leaves the layout alone.
        EXPECT_EQ(reference.MapCell(reference.GetCells()[i], c.workArea).rect, c.expected[i]);
    }
    EXPECT_EQ(reference.GetRect(), Corners(0, 0, 10000, 10000));
}

INSTANTIATE_TEST_SUITE_P(
    WorkAreas, CellMapping,
    testing::Values(
        MappingCase{"Primary1920x1040",
                    QRect(0, 0, 1920, 1040),
                    {QRect(0, 0, 1920, 1040), QRect(0, 0, 960, 1040), QRect(960, 0, 960, 1040),
                     QRect(0, 0, 1920, 520), QRect(0, 520, 1920, 520), QRect(0, 0, 640, 1040),
                     QRect(640, 0, 640, 1040), QRect(1280, 0, 640, 1040), QRect(0, 0, 1920, 347),
                     QRect(0, 347, 1920, 347), QRect(0, 693, 1920, 347), QRect(0, 0, 960, 520),
                     QRect(960, 0, 960, 520), QRect(0, 520, 960, 520), QRect(960, 520, 960, 520),
                     QRect(0, 0, 1920, 693), QRect(0, 347, 1920, 693), QRect(0, 0, 1280, 1040),
                     QRect(640, 0, 1280, 1040)}},
        // Left of the primary screen: the same rounding (floor(v + 0.5)) on negative coordinates.
        MappingCase{"LeftOfPrimary1280x984",
                    QRect(-1280, 0, 1280, 984),
                    {QRect(-1280, 0, 1280, 984), QRect(-1280, 0, 640, 984), QRect(-640, 0, 640, 984),
                     QRect(-1280, 0, 1280, 492), QRect(-1280, 492, 1280, 492), QRect(-1280, 0, 427, 984),
                     QRect(-853, 0, 427, 984), QRect(-427, 0, 427, 984), QRect(-1280, 0, 1280, 328),
                     QRect(-1280, 328, 1280, 328), QRect(-1280, 656, 1280, 328), QRect(-1280, 0, 640, 492),
                     QRect(-640, 0, 640, 492), QRect(-1280, 492, 640, 492), QRect(-640, 492, 640, 492),
                     QRect(-1280, 0, 1280, 656), QRect(-1280, 328, 1280, 656), QRect(-1280, 0, 853, 984),
                     QRect(-853, 0, 853, 984)}}),
    [](const testing::TestParamInfo<MappingCase>& info) { return info.param.name; });

TEST(RectMapping, RoundsHalvesUpOnBothSidesOfZero)
{
    // Halving: (1, 3) lands on (-1.5, -0.5) and (3, 1) on (-0.5, -1.5); halves round up, towards
    // +infinity, so a window moved to a screen left of the primary one lands where the cells do.
    const QRect from(0, 0, 2, 2);
    const QRect to(-2, -2, 1, 1);
    EXPECT_EQ(Layout::MapPoint(QPoint(1, 3), from, to), QPoint(-1, 0));
    EXPECT_EQ(Layout::MapPoint(QPoint(3, 1), from, to), QPoint(0, -1));
    EXPECT_EQ(Layout::MapRect(QRect(1, 3, 3, 5), from, to), QRect(-1, 0, 2, 3));
}

TEST(RectMapping, AnEmptySourceTranslatesWithoutScaling)
{
    EXPECT_EQ(Layout::MapRect(QRect(10, 20, 30, 40), QRect(), QRect(100, 200, 50, 50)), QRect(110, 220, 30, 40));
}

} // namespace
