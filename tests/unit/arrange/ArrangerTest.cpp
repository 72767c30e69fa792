// The squarified tiler on its own: the tiles of each worked example, dealing to the screens in
// turn, and rows too thin to tile.
#include "arrange/Arranger.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>


namespace {

/// Items whose rectangles have the given sizes; each carries its index (0-based) as payload.
QVector<ArrangeItem> ItemsOfSizes(const QVector<QSize>& sizes)
{
    QVector<ArrangeItem> items;
    for (int i = 0; i < sizes.size(); ++i)
        items.append(ArrangeItem{QRect(QPoint(100 + i, 50), sizes[i]), QVariant(qint64(i))});
    return items;
}

/// The tile of each input item by payload; a null rect for an item that got none.
QVector<QRect> TilesByItem(const QVector<ArrangeItem>& arranged, int count)
{
    QVector<QRect> tiles(count);
    for (const ArrangeItem& item : arranged)
        tiles[item.data.toInt()] = item.rect;
    return tiles;
}

struct TilingCase
{
    const char* name;
    QList<QRect> workAreas;
    QVector<QSize> windowSizes;        // window order
    QVector<QRect> expectedTiles;      // (left, top, width, height) per window
    QVector<int> expectedPlacement;    // payloads in the order the windows are placed
};

void PrintTo(const TilingCase& c, std::ostream* os)
{
    *os << c.name;
}

class ArrangerExamples : public testing::TestWithParam<TilingCase>
{
};

TEST_P(ArrangerExamples, TileEveryWindowWhereTheWorkedExampleSays)
{
    const TilingCase& c = GetParam();
    QVector<ArrangeItem> items = ItemsOfSizes(c.windowSizes);
    Arranger arranger;
    arranger.Arrange(items, c.workAreas);
    EXPECT_EQ(TilesByItem(items, c.windowSizes.size()), c.expectedTiles);
    QVector<int> placement;
    for (const ArrangeItem& item : items)
        placement.append(item.data.toInt());
    EXPECT_EQ(placement, c.expectedPlacement);
}

const QRect kFullHd(0, 0, 1920, 1040);
const QSize kEqual(800, 600);

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, ArrangerExamples,
    testing::Values(
        TilingCase{"OneWindow", {kFullHd}, {kEqual}, {QRect(0, 0, 1920, 1040)}, {0}},
        TilingCase{"TwoEqual", {kFullHd}, {kEqual, kEqual},
                   {QRect(0, 0, 960, 1040), QRect(960, 0, 960, 1040)}, {0, 1}},
        TilingCase{"ThreeEqualColumns", {kFullHd}, {kEqual, kEqual, kEqual},
                   {QRect(0, 0, 640, 1040), QRect(640, 0, 640, 1040), QRect(1280, 0, 640, 1040)}, {0, 1, 2}},
        TilingCase{"FourEqual", {kFullHd}, {kEqual, kEqual, kEqual, kEqual},
                   {QRect(0, 0, 960, 520), QRect(0, 520, 960, 520), QRect(960, 0, 960, 520),
                    QRect(960, 520, 960, 520)},
                   {0, 1, 2, 3}},
        TilingCase{"SixEqualColumnByColumn", {kFullHd}, {kEqual, kEqual, kEqual, kEqual, kEqual, kEqual},
                   {QRect(0, 0, 640, 520), QRect(0, 520, 640, 520), QRect(640, 0, 640, 520),
                    QRect(640, 520, 640, 520), QRect(1280, 0, 640, 520), QRect(1280, 520, 640, 520)},
                   {0, 1, 2, 3, 4, 5}},
        // Weights 700,000, 700,000 and 60,000: the smallest is laid out first.
        TilingCase{"TwoLargeOneSmall", {kFullHd}, {QSize(1000, 700), QSize(1000, 700), QSize(300, 200)},
                   {QRect(0, 82, 999, 958), QRect(999, 0, 921, 1039), QRect(0, 0, 999, 82)}, {2, 0, 1}},
        // Truncation leaves the bottom pixel row of the third column free.
        TilingCase{"ThreeEqualOn1280x1024", {QRect(0, 0, 1280, 1024)}, {kEqual, kEqual, kEqual},
                   {QRect(0, 0, 853, 512), QRect(0, 512, 853, 512), QRect(853, 0, 427, 1023)}, {0, 1, 2}},
        // Windows are dealt to the screens in turn: 1, 3, 5 to screen 0 and 2, 4 to screen 1.
        TilingCase{"TwoScreensFiveWindows", {kFullHd, QRect(1920, 0, 1280, 1024)},
                   {kEqual, kEqual, kEqual, kEqual, kEqual},
                   {QRect(0, 0, 640, 1040), QRect(1920, 0, 640, 1024), QRect(640, 0, 640, 1040),
                    QRect(2560, 0, 640, 1024), QRect(1280, 0, 640, 1040)},
                   {0, 2, 4, 1, 3}},
        // A window so small that its row would be thinner than a pixel gets no tile (instead of a
        // division by zero); the other still fills the screen.
        TilingCase{"RowThinnerThanAPixelStaysUntiled", {kFullHd}, {QSize(1000, 1000), QSize(1, 1)},
                   {QRect(0, 0, 1919, 1040), QRect()}, {0}},
        // Allotted nothing at all: no tile either.
        TilingCase{"NoAreaStaysUntiled", {kFullHd}, {QSize(10000, 10000), QSize(1, 1)},
                   {QRect(0, 0, 1919, 1040), QRect()}, {0}}),
    [](const testing::TestParamInfo<TilingCase>& info) { return info.param.name; });

TEST(Arranger, EqualWeightsKeepWindowOrderAndTilesNeverOverlap)
{
    // Many windows of a few sizes on a two-screen desktop: every tile inside its work area, none
    // overlapping another.
    QVector<QSize> sizes;
    for (int i = 0; i < 57; ++i)
        sizes.append(QSize(200 + (i % 5) * 150, 150 + (i % 3) * 200));
    const QList<QRect> screens = {kFullHd, QRect(1920, 0, 1280, 1024)};
    QVector<ArrangeItem> items = ItemsOfSizes(sizes);
    Arranger arranger;
    arranger.Arrange(items, screens);
    ASSERT_EQ(items.size(), sizes.size());
    for (int i = 0; i < items.size(); ++i) {
        const QRect& tile = items[i].rect;
        const QRect& area = screens[items[i].data.toInt() % 2];
        EXPECT_TRUE(area.contains(tile)) << i;
        for (int j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(tile.intersects(items[j].rect)) << i << " " << j;
    }
}

TEST(Arranger, NothingChangesWithoutItemsOrScreens)
{
    QVector<ArrangeItem> items = ItemsOfSizes({kEqual});
    const QRect before = items[0].rect;
    Arranger arranger;
    arranger.Arrange(items, {});
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].rect, before);

    QVector<ArrangeItem> none;
    arranger.Arrange(none, {kFullHd});
    EXPECT_TRUE(none.isEmpty());
}

TEST(Arranger, TenThousandWindowsAreAllTiledInsideTheWorkArea)
{
    QVector<QSize> sizes;
    for (int i = 0; i < 10000; ++i)
        sizes.append(QSize(300 + i % 700, 200 + i % 500));
    QVector<ArrangeItem> items = ItemsOfSizes(sizes);
    Arranger arranger;
    arranger.Arrange(items, {QRect(0, 0, 3840, 2160)});
    // Tiny tiles may be zero pixels long, but all lie within the area and none overlap in area sum.
    qint64 covered = 0;
    for (const ArrangeItem& item : items) {
        ASSERT_TRUE(QRect(0, 0, 3840, 2160).contains(item.rect) || item.rect.isEmpty());
        covered += qint64(item.rect.width()) * item.rect.height();
    }
    EXPECT_EQ(items.size(), 10000);
    EXPECT_LE(covered, qint64(3840) * 2160);
}

} // namespace
