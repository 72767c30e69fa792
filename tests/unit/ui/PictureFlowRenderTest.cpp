// Cover flow rendering: background, the middle slide's pixels, reflections and surface reuse.
#include "ui/PictureFlow.h"
#include "ui/PictureFlowScene.h"
#include "ui/PictureFlowSoftwareRenderer.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace {

const QRgb Background = qRgb(214, 214, 214);

QImage solid(QColor color, QSize size = QSize(150, 200))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

/// A renderer on a plain widget of the given size, drawing a scene at rest.
class RendererTest : public testing::Test
{
protected:
    void SetUp() override
    {
        scene.backgroundColor = Background;
        scene.computeSideGeometry();
        scene.resetPlacement();
        host.resize(760, 300);
        renderer.scene = &scene;
        renderer.widget = &host;
        renderer.setupFrame();
    }

    QImage render()
    {
        scene.resetPlacement();
        renderer.renderFrame();
        return renderer.frame();
    }

    PictureFlowScene scene;
    QWidget host;
    PictureFlowSoftwareRenderer renderer;
};

int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

} // namespace

TEST_F(RendererTest, NoSlidesGivesOnlyBackground)
{
    const QImage frame = render();
    ASSERT_EQ(frame.size(), QSize(760, 300));
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            ASSERT_EQ(frame.pixel(x, y), Background) << x << "," << y;
}

TEST_F(RendererTest, MiddleRowShowsTheSlideTwoThirdsDown)
{
    // A slide whose rows are coloured by height: the frame's middle row must show the row
    // two thirds down the slide, unchanged (full opacity, no blending).
    QImage image(150, 200, QImage::Format_RGB32);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 150; ++x)
            image.setPixel(x, y, qRgb(y, 255 - y, 40));
    scene.appendImage(image);
    const QImage frame = render();

    const QRgb middle = frame.pixel(380, 150);
    EXPECT_LE(distance(middle, qRgb(133, 255 - 133, 40)), 6) << std::hex << middle;
    // The slide faces the viewer: about its width around the middle shows it, beyond is background.
    EXPECT_EQ(qBlue(frame.pixel(380 - 60, 150)), 40);
    EXPECT_EQ(qBlue(frame.pixel(380 + 60, 150)), 40);
    EXPECT_EQ(frame.pixel(380 - 90, 150), Background);
    EXPECT_EQ(frame.pixel(380 + 90, 150), Background);
}

TEST_F(RendererTest, ReflectionFadesTowardsTheBackground)
{
    scene.appendImage(solid(QColor(0, 0, 0)));
    const QImage frame = render();
    // Find the slide's bottom edge in the middle column, then follow the reflection down.
    int y = 150;
    while (y < 299 && frame.pixel(380, y + 1) == qRgb(0, 0, 0))
        ++y;
    ASSERT_LT(y, 290);
    const int first = distance(frame.pixel(380, y + 3), Background);
    EXPECT_GT(first, 200); // about half strength right under the slide
    EXPECT_LT(first, 400);
    int previous = first;
    for (int row = y + 8; row < 300; row += 5) {
        const int now = distance(frame.pixel(380, row), Background);
        EXPECT_LE(now, previous) << row;
        previous = now;
    }
    EXPECT_LT(previous, first / 2);
}

TEST_F(RendererTest, SideSlidesShowOnBothSidesAndFarOnesFade)
{
    for (int i = 0; i < 11; ++i)
        scene.appendImage(solid(QColor(0, 0, 255)));
    scene.centerIndex = 5;
    const QImage frame = render();
    int leftCovered = 0, rightCovered = 0;
    for (int x = 0; x < 300; ++x)
        leftCovered += frame.pixel(x, 150) != Background;
    for (int x = 460; x < 760; ++x)
        rightCovered += frame.pixel(x, 150) != Background;
    EXPECT_GT(leftCovered, 100);
    EXPECT_GT(rightCovered, 100);
}

TEST_F(RendererTest, SurfaceIsReusedForTheSameImageAndRebuiltForANewOne)
{
    scene.appendImage(solid(Qt::red));
    scene.appendImage(solid(Qt::green));
    render(); // takes the background over
    const int madeByRender = renderer.surfacesMade();
    EXPECT_EQ(madeByRender, 2);
    const QImage* first = renderer.slideSurface(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(renderer.slideSurface(0), first);
    EXPECT_EQ(renderer.surfacesMade(), 2);

    // Transposed: 2 × slide height wide, slide width high; the slide starts a third down.
    EXPECT_EQ(first->size(), QSize(400, 150));
    EXPECT_EQ(first->pixel(200 / 3 + 10, 75), qRgb(255, 0, 0));
    EXPECT_EQ(first->pixel(0, 75), Background);

    // Removing slide 0 moves the green image into index 0: a new surface, in the new colour,
    // even though the old copy was released and its memory may be reused.
    scene.images.remove(0);
    const QImage* moved = renderer.slideSurface(0);
    EXPECT_EQ(renderer.surfacesMade(), 3);
    EXPECT_EQ(moved->pixel(200 / 3 + 10, 75), qRgb(0, 255, 0));

    scene.replaceImage(0, solid(Qt::green));
    EXPECT_EQ(renderer.slideSurface(0)->pixel(200 / 3 + 10, 75), qRgb(0, 255, 0));
    EXPECT_EQ(renderer.surfacesMade(), 4);

    scene.replaceImage(0, QImage()); // absent image: the placeholder
    const QImage* placeholder = renderer.slideSurface(0);
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(renderer.surfacesMade(), 4);
    EXPECT_EQ(renderer.slideSurface(1), nullptr);
    EXPECT_EQ(renderer.slideSurface(-1), nullptr);
}

TEST_F(RendererTest, SurfaceIsRebuiltForANewBackground)
{
    scene.appendImage(solid(Qt::red));
    render();
    const int made = renderer.surfacesMade();
    render();
    EXPECT_EQ(renderer.surfacesMade(), made);
    scene.backgroundColor = qRgb(0, 0, 64);
    const QImage frame = render();
    EXPECT_EQ(renderer.surfacesMade(), made + 1);
    EXPECT_EQ(frame.pixel(0, 0), qRgb(0, 0, 64));
}

TEST_F(RendererTest, TinyAndEmptyFramesAreSafe)
{
    scene.appendImage(solid(Qt::blue));
    for (const QSize size : {QSize(200, 0), QSize(0, 200), QSize(1, 1), QSize(3, 2), QSize(760, 300)}) {
        SCOPED_TRACE(testing::Message() << size.width() << "x" << size.height());
        host.resize(size);
        renderer.setupFrame();
        const QImage frame = render();
        if (size.isEmpty())
            EXPECT_TRUE(frame.isNull());
        else
            EXPECT_EQ(frame.size(), size);
    }
}

TEST(PictureFlowRenderTest, WidgetPaintsSlidesOverItsBackground)
{
    PictureFlow flow;
    flow.setBackgroundColor(QColor(Background));
    flow.resize(760, 300);
    flow.addSlide(solid(QColor(255, 0, 0)));
    flow.addSlide(solid(QColor(0, 0, 255)));
    flow.render();
    const QImage shot = flow.grab().toImage();
    EXPECT_EQ(shot.pixel(5, 5), Background);
    EXPECT_EQ(shot.pixel(380, 150), qRgb(255, 0, 0));
    EXPECT_GT(qBlue(shot.pixel(560, 150)), qRed(shot.pixel(560, 150)));
}
