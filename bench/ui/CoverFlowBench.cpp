// Cover-flow figures: one full 760×300 frame with eleven slides in view, one second of
// animation, and a plain fill-and-blit of the same frame as the baseline.
#include "ui/PictureFlow.h"
#include "ui/PictureFlowAnimation.h"
#include "ui/PictureFlowScene.h"
#include "ui/PictureFlowSoftwareRenderer.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

QImage picture(int i)
{
    QImage image(320, 180, QImage::Format_RGB32);
    image.fill(QColor::fromHsv((i * 37) % 360, 140, 180));
    QPainter painter(&image);
    painter.fillRect(30, 30, 140, 100, Qt::white);
    return image;
}

/// A scene of eleven slides centred on the sixth, drawn on a 760×300 frame.
struct Setup
{
    Setup()
    {
        scene.backgroundColor = qRgb(214, 214, 214);
        scene.slideWidth = 240;
        scene.slideHeight = 135;
        scene.computeSideGeometry();
        for (int i = 0; i < 11; ++i)
            scene.appendImage(picture(i));
        scene.centerIndex = 5;
        scene.resetPlacement();
        host.resize(760, 300);
        renderer.scene = &scene;
        renderer.widget = &host;
        renderer.setupFrame();
        renderer.renderFrame(); // surfaces made once, as in use
    }
    PictureFlowScene scene;
    QWidget host;
    PictureFlowSoftwareRenderer renderer;
};

void BM_BaselineFillAndBlit(benchmark::State& state)
{
    QImage frame(760, 300, QImage::Format_RGB32);
    const QImage slide = picture(0).scaled(240, 135);
    for (auto _ : state) {
        frame.fill(qRgb(214, 214, 214));
        QPainter painter(&frame);
        painter.drawImage(260, 80, slide);
        painter.end();
        benchmark::DoNotOptimize(frame.constBits());
    }
}
BENCHMARK(BM_BaselineFillAndBlit);

void BM_RenderFullFrame(benchmark::State& state)
{
    Setup s;
    for (auto _ : state) {
        s.renderer.renderFrame();
        benchmark::DoNotOptimize(s.renderer.frame().constBits());
    }
}
BENCHMARK(BM_RenderFullFrame);

void BM_MakeSlideSurface(benchmark::State& state)
{
    const QImage image = picture(1);
    for (auto _ : state)
        benchmark::DoNotOptimize(PictureFlowSoftwareRenderer::makeSlideSurface(image, 240, 135, 0xffd6d6d6));
}
BENCHMARK(BM_MakeSlideSurface);

/// One second of animation: 100 ticks of 10 ms, each advanced and rendered, moving back and forth.
void BM_OneSecondOfAnimation(benchmark::State& state)
{
    Setup s;
    PictureFlowAnimation animation;
    animation.scene = &s.scene;
    animation.stopAt(s.scene.centerIndex);
    int target = 0;
    for (auto _ : state) {
        for (int tick = 0; tick < 100; ++tick) {
            if (!animation.isMoving()) {
                target = s.scene.centerIndex < 5 ? 10 : 0;
                animation.animateTo(target);
            }
            animation.advance();
            s.renderer.renderFrame();
        }
        benchmark::DoNotOptimize(s.renderer.frame().constBits());
    }
}
BENCHMARK(BM_OneSecondOfAnimation)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
