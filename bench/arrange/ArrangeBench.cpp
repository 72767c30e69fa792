// Speed of the cells under the pointer (run on every drag step) and of the tiler for growing
// window counts, each beside a baseline that only copies the data the operation starts from.
#include "arrange/Arranger.h"
#include "arrange/Layout.h"
#include "desktop/fake/FakeWindowSystem.h"
#include "snapshots/Model.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

const QRect kWorkArea(0, 0, 1920, 1040);

// Baseline: the copy of the layout that every CellsAtPoint call starts with.
void BM_CopyLayout(benchmark::State& state)
{
    const Layout layout = Layout::BuildDefault();
    for (auto _ : state) {
        Layout copy(layout);
        copy.SetCells(copy.GetCells()); // touch the cells so the copy is not optimised away
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_CopyLayout);

// Copy, map all nineteen cells, keep those under the point, sort by anchor distance.
void BM_CellsContaining(benchmark::State& state)
{
    const Layout layout = Layout::BuildDefault();
    int x = 0;
    for (auto _ : state) {
        x = (x + 37) % 1920;
        Layout hits = layout.CellsContaining(QPoint(x, 520), kWorkArea);
        benchmark::DoNotOptimize(hits);
    }
}
BENCHMARK(BM_CellsContaining);

// The Model's call as manual arrangement makes it: screen lookup through the backend included.
void BM_ModelCellsAtPoint(benchmark::State& state)
{
    FakeWindowSystem desktop;
    desktop.AddScreen(QRect(0, 0, 1920, 1080), kWorkArea);
    desktop.AddScreen(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024));
    WindowSystem::SetCurrent(&desktop);
    {
        Model model;
        int x = 0;
        for (auto _ : state) {
            x = (x + 37) % 3200;
            Layout hits = model.CellsAtPoint(x, 520);
            benchmark::DoNotOptimize(hits);
        }
    }
    WindowSystem::SetCurrent(nullptr);
}
BENCHMARK(BM_ModelCellsAtPoint);

QVector<ArrangeItem> Windows(int count)
{
    QVector<ArrangeItem> items;
    items.reserve(count);
    for (int i = 0; i < count; ++i)
        items.append(ArrangeItem{QRect(i % 300, i % 200, 300 + (i * 7919) % 1200, 200 + (i * 104729) % 700),
                                 QVariant(qint64(0x100 + i))});
    return items;
}

const QList<QRect> kTwoScreens = {kWorkArea, QRect(1920, 0, 1280, 1024)};

// Baseline: copying the window list the tiler replaces.
void BM_CopyItems(benchmark::State& state)
{
    const QVector<ArrangeItem> windows = Windows(int(state.range(0)));
    for (auto _ : state) {
        QVector<ArrangeItem> items = windows;
        items.detach();
        benchmark::DoNotOptimize(items.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_CopyItems)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

void BM_Arranger(benchmark::State& state)
{
    const QVector<ArrangeItem> windows = Windows(int(state.range(0)));
    Arranger arranger;
    for (auto _ : state) {
        QVector<ArrangeItem> items = windows;
        arranger.Arrange(items, kTwoScreens);
        benchmark::DoNotOptimize(items.data());
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Arranger)->RangeMultiplier(10)->Range(10, 10000)->Complexity();

} // namespace

BENCHMARK_MAIN();
