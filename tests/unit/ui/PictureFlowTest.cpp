// Cover flow: fixed-point numbers, resting layout, navigation, animation and input rules.
#include "ui/FixedPoint.h"
#include "ui/PictureFlow.h"
#include "ui/PictureFlowAnimation.h"
#include "ui/PictureFlowScene.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace FixedPoint;

namespace {

/// A cover flow of n plain slides, resized like the program's and centred on `center`.
class PictureFlowTest : public testing::Test
{
protected:
    // The centre is set only after every slide is added, because the index is clamped to the
    // slides present at the time of the call.
    void fill(int n, int center = 0)
    {
        flow.resize(760, 240);
        for (int i = 0; i < n; ++i) {
            QImage image(150, 200, QImage::Format_RGB32);
            // Each slide gets a different red, 10 per index, so neighbouring slides never share a
            // colour.
            image.fill(qRgb(10 * i, 100, 200));
            flow.addSlide(image);
        }
        flow.setCenterIndex(center);
    }

    /// Steps the animation tick by tick (no timer) until it rests; false if it never does.
    bool runToRest(int maxTicks = 2000)
    {
        // The slot is invoked directly and synchronously, so the test does not wait on a timer.
        // The tick cap turns an animation that never settles into a failed assertion instead of a
        // hang.
        for (int i = 0; i < maxTicks && flow.isAnimating(); ++i)
            QMetaObject::invokeMethod(&flow, "updateAnimation", Qt::DirectConnection);
        return !flow.isAnimating();
    }

    PictureFlow flow;
};

} // namespace

// 1024 is a full turn, as 1024 + 199 gives the same values as 199, and 1023 stands for one. The
// entries are not ideal sines: sin 0 is 3, cos 256 is -4 and -199 is no mirror of 199. So these
// cases pin the exact table entries.
TEST(FixedPointTest, TableSineGivesTheTunedValues)
{
    const struct { int angle, sin, cos; } cases[] = {
        {0, 3, 1023}, {199, 961, 347}, {-199, -960, 352}, {256, 1023, -4}, {1024 + 199, 961, 347}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(fixedSin(c.angle), c.sin);
        EXPECT_EQ(fixedCos(c.angle), c.cos);
    }
    // The table never crosses zero exactly, so no tilt makes a division by the sine fail.
    for (int a = 0; a < 1024; ++a)
        ASSERT_NE(fixedSin(a), 0) << a;
}

// Values carry 10 fraction bits: 3.0 * 0.5 is (3072 * 512) >> 10 = 1536, i.e. 1.5. The product
// 4e12 overflows 32 bits, so it must be formed in 64 bits before the shift. A mix weight of 256
// yields the first colour and 0 yields the second.
TEST(FixedPointTest, MulDivAndMix)
{
    EXPECT_EQ(fixedMul(3 * 1024, 512), 1536);
    EXPECT_EQ(fixedMul(-3 * 1024, 512), -1536);
    EXPECT_EQ(fixedDiv(3 * 1024, 2 * 1024), 1536);
    EXPECT_EQ(fixedMul(2000000, 2000000), int((qint64(2000000) * 2000000) >> 10)); // 64-bit inside
    EXPECT_EQ(mixColor(qRgb(200, 100, 0), qRgb(0, 0, 255), 256), qRgb(200, 100, 0));
    EXPECT_EQ(mixColor(qRgb(200, 100, 0), qRgb(0, 0, 255), 0), qRgb(0, 0, 255));
    // Each quotient truncates on its own: 255*128/256 = 127 (not 127.5 rounded) plus 0.
    EXPECT_EQ(mixColor(qRgb(255, 255, 255), qRgb(1, 1, 1), 128), qRgb(127, 127, 127));
}

// The scene alone is enough for the layout; no widget or slides are needed.
TEST(PictureFlowSceneTest, SideGeometryAndRestingLayout)
{
    PictureFlowScene scene;
    scene.computeSideGeometry();
    EXPECT_EQ(scene.sideTilt, 199);
    EXPECT_EQ(scene.sideShiftX, 204375);
    EXPECT_EQ(scene.sideShiftY, 110475);
    EXPECT_EQ(scene.sideSpacing, 40);

    // resetPlacement reads centerIndex, so the index is set first. With centre 7, the left
    // placements run 6 down to 1 and the right ones 8 up to 13.
    scene.centerIndex = 7;
    scene.resetPlacement();
    EXPECT_EQ(scene.centerPlacement.imageIndex, 7);
    EXPECT_EQ(scene.centerPlacement.tilt, 0);
    ASSERT_EQ(scene.leftPlacements.size(), 6);
    ASSERT_EQ(scene.rightPlacements.size(), 6);
    const int opacity[6] = {256, 256, 256, 256, 128, 0};
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(scene.leftPlacements[i].imageIndex, 6 - i);
        EXPECT_EQ(scene.rightPlacements[i].imageIndex, 8 + i);
        EXPECT_EQ(scene.leftPlacements[i].opacity, opacity[i]);
        EXPECT_EQ(scene.rightPlacements[i].opacity, opacity[i]);
        EXPECT_EQ(scene.leftPlacements[i].tilt, 199);
        EXPECT_EQ(scene.rightPlacements[i].tilt, -199);
        // Positions are in fixed point: the spacing of 40 becomes 40 * 1024 per slide. The third
        // right slide sits at 204375 + 81920 = 286295, and the left side mirrors it with negative
        // positions and the opposite tilt.
        EXPECT_EQ(scene.leftPlacements[i].posX, -(204375 + 40 * i * 1024));
        EXPECT_EQ(scene.rightPlacements[i].posX, 204375 + 40 * i * 1024);
    }
}

// The moves cover one and several slides in both directions. Positions count 65536 per slide, so a
// rest at slide 7 is 458752.
TEST(PictureFlowAnimationTest, EveryMoveEndsAtItsTarget)
{
    const struct { int from, to; } moves[] = {{0, 1}, {1, 0}, {0, 7}, {9, 2}, {3, 4}, {5, 5 - 1}};
    for (const auto& m : moves) {
        SCOPED_TRACE(testing::Message() << m.from << " -> " << m.to);
        PictureFlowScene scene;
        scene.computeSideGeometry();
        scene.centerIndex = m.from;
        scene.resetPlacement();
        PictureFlowAnimation animation;
        animation.scene = &scene;
        // stopAt puts the animation's position on the scene's centre before the move, so the walk
        // starts where the scene already is.
        animation.stopAt(m.from);
        animation.animateTo(m.to);
        ASSERT_TRUE(animation.isMoving());

        int last = m.from;
        int ticks = 0;
        // The 5000-tick cap makes a move that never ends fail the loop instead of hanging it.
        while (animation.isMoving() && ticks < 5000) {
            const int before = animation.position;
            const int centerBefore = scene.centerIndex;
            animation.advance();
            ++ticks;
            // The speed check skips the last tick, which may cover less than a full step to land
            // on the target. It also skips ticks where the centre changed.
            if (animation.isMoving() && scene.centerIndex == centerBefore) {
                // Within a slide each tick moves at least 512/65536 of a slide.
                EXPECT_GE(std::abs(animation.position - before), 512);
            }
            // The centre walks one slide at a time towards the target.
            EXPECT_LE(std::abs(scene.centerIndex - last), 1);
            last = scene.centerIndex;
        }
        EXPECT_FALSE(animation.isMoving());
        EXPECT_EQ(scene.centerIndex, m.to);
        EXPECT_EQ(animation.position, m.to * 65536);
        // At rest the layout is the resting one again: the centre is untilted, and the outer
        // opacities match those of the resting layout.
        EXPECT_EQ(scene.centerPlacement.tilt, 0);
        EXPECT_EQ(scene.leftPlacements[5].opacity, 0);
        EXPECT_EQ(scene.rightPlacements[4].opacity, 128);
    }
}

TEST_F(PictureFlowTest, CenterIndexIsClamped)
{
    fill(5, 2);
    const struct { int requested, expected; } cases[] = {{-3, 0}, {0, 0}, {4, 4}, {5, 4}, {100, 4}};
    // The spy is created after fill, so fill's own setCenterIndex call is not counted.
    QSignalSpy changed(&flow, &PictureFlow::centerIndexChanged);
    for (const auto& c : cases) {
        flow.setCenterIndex(c.requested);
        EXPECT_EQ(flow.centerIndex(), c.expected) << c.requested;
        EXPECT_FALSE(flow.isAnimating());
    }
    EXPECT_EQ(changed.count(), 0); // setCenterIndex is silent
}

// Starting with 4 slides and centre 3, the removal leaves 3 slides with centre 2. Later, with
// centre 1, removing slide 1 shifts the old slide 2 down to index 1, which stays centred.
TEST_F(PictureFlowTest, RemovingSlides)
{
    fill(4, 3);
    flow.removeSlide(3); // the last one, in the middle: the one before becomes current at once
    EXPECT_EQ(flow.slideCount(), 3);
    EXPECT_EQ(flow.centerIndex(), 2);
    EXPECT_FALSE(flow.isAnimating());

    flow.setCenterIndex(1);
    flow.removeSlide(1); // the centre but not the last: the next slide moves into its place
    EXPECT_EQ(flow.slideCount(), 2);
    EXPECT_EQ(flow.centerIndex(), 1);

    // With 2 slides, -1 and 2 are out of range and change nothing.
    flow.removeSlide(-1);
    flow.removeSlide(2);
    EXPECT_EQ(flow.slideCount(), 2);

    flow.removeSlide(0);
    flow.removeSlide(0); // the only slide
    EXPECT_EQ(flow.slideCount(), 0);
    EXPECT_EQ(flow.centerIndex(), 0);
}

TEST_F(PictureFlowTest, EmptyFlowDoesNotMove)
{
    // With no slides, every navigation call is ignored and the centre stays at 0.
    fill(0);
    flow.showNext();
    flow.showPrevious();
    flow.showSlide(3);
    EXPECT_FALSE(flow.isAnimating());
    EXPECT_EQ(flow.centerIndex(), 0);
}

TEST_F(PictureFlowTest, ControlLeftRunsThroughEverySlideToTheFirst)
{
    fill(6, 3);
    // The spy starts after fill, so it records only the move. One signal comes per slide passed:
    // 2, 1 and then 0.
    QSignalSpy changed(&flow, &PictureFlow::centerIndexChanged);
    QTest::keyClick(&flow, Qt::Key_Left, Qt::ControlModifier);
    ASSERT_TRUE(flow.isAnimating());
    ASSERT_TRUE(runToRest());
    QList<int> seen;
    for (const auto& args : changed)
        seen << args.at(0).toInt();
    EXPECT_EQ(seen, (QList<int>{2, 1, 0}));
}

// With 6 slides from 1, two presses end at 3, because the second press extends the running move.
// With 3 slides, the target stops at the last index, 2, even when the centre is already there.
TEST_F(PictureFlowTest, SecondNextExtendsTheMoveUpToTheLastSlide)
{
    const struct { int slides, start, presses, end; } cases[] = {
        {6, 1, 1, 2}, {6, 1, 2, 3}, {3, 1, 2, 2}, {3, 2, 1, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.slides << " slides from " << c.start << ", presses " << c.presses);
        // The fixture's flow lives for the whole test, so it is cleared before each case refills
        // it.
        PictureFlowTest::flow.clear();
        fill(c.slides, c.start);
        for (int i = 0; i < c.presses; ++i)
            flow.showNext();
        ASSERT_TRUE(runToRest());
        EXPECT_EQ(flow.centerIndex(), c.end);
    }
}

TEST_F(PictureFlowTest, ReversalDuringOneSlideMoveEndsAtTheNextTick)
{
    fill(5, 2);
    flow.showNext();
    QMetaObject::invokeMethod(&flow, "updateAnimation", Qt::DirectConnection);
    ASSERT_TRUE(flow.isAnimating());
    // After one tick towards 3, the centre is still 2, so the new target equals it and the next
    // tick ends the move.
    flow.showPrevious(); // target becomes the current centre
    QMetaObject::invokeMethod(&flow, "updateAnimation", Qt::DirectConnection);
    EXPECT_FALSE(flow.isAnimating());
    EXPECT_EQ(flow.centerIndex(), 2);
}

TEST_F(PictureFlowTest, ShowSlideDuringAMoveOnlyMovesTheTarget)
{
    // Slides 3 and 4 are added one at a time. The second showSlide arrives while the move to 3
    // runs and only retargets it to 4.
    fill(3, 2);
    QImage extra(10, 10, QImage::Format_RGB32);
    extra.fill(Qt::red);
    flow.addSlide(extra);
    flow.showSlide(flow.slideCount() - 1);
    ASSERT_TRUE(flow.isAnimating());
    flow.addSlide(extra);
    flow.showSlide(flow.slideCount() - 1);
    ASSERT_TRUE(runToRest());
    EXPECT_EQ(flow.centerIndex(), 4);
}

TEST_F(PictureFlowTest, MouseReleaseBrowsesOnlyFromTheOuterThirds)
{
    // The widget is 760 wide, so its centre column is 380. Releases at 531 and 229, 151 either
    // side, leave the centre alone; 700 moves one slide forward and 20 one slide back.
    const struct { int x; int expectedCenter; } cases[] = {{700, 3}, {531, 2}, {380, 2}, {229, 2}, {20, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        PictureFlowTest::flow.clear();
        fill(5, 2);
        // y 120 is the vertical middle of the 240-high widget.
        QTest::mouseRelease(&flow, Qt::LeftButton, {}, QPoint(c.x, 120));
        runToRest();
        EXPECT_EQ(flow.centerIndex(), c.expectedCenter);
    }
}

TEST_F(PictureFlowTest, DoubleClickOnlyOnTheMiddleSlide)
{
    fill(5, 3);
    QSignalSpy clicked(&flow, &PictureFlow::centerSlideDoubleClicked);
    // The centre slide is 150 by 200 around (380, 120). An offset of 74 and 99 is its last pixel
    // inside, and one more in either direction falls outside.
    QTest::mouseDClick(&flow, Qt::LeftButton, {}, QPoint(380 + 74, 120 + 99));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 3);
    QTest::mouseDClick(&flow, Qt::LeftButton, {}, QPoint(380 + 75, 120));
    QTest::mouseDClick(&flow, Qt::LeftButton, {}, QPoint(380, 120 + 100));
    EXPECT_EQ(clicked.count(), 1);
}
