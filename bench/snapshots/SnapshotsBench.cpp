// Capture, store and restore of snapshots on the fake desktop (two monitors, 3200x1080, 40
// windows), each beside the floor it cannot go below, measured in the same run:
//   capture of 40 windows           vs  grabbing the virtual desktop and scaling it alone
//   save / load of 8 snapshots      vs  PNG encoding / decoding of their 8 pictures alone
//   restore of 40 present windows   vs  reading the 40 windows' records (the live list) alone
// The fake backend stands in for the window system (it logs every call, which is counted in);
// the figures measure the program's own logic, not the X server.
#include "desktop/Geometry.h"
#include "desktop/fake/FakeWindowSystem.h"
#include "snapshots/Snapshot.h"
#include "snapshots/SnapshotsSerializer.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QMap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// 533x180 keeps the desktop's aspect: 180 × 3200 / 1080 = 533.3, truncated to 533.
const QSize kThumbnail(533, 180); // the thumbnail of a 3200x1080 desktop

// The two-monitor desktop with 40 windows of 8 applications, a few minimised or maximised.
struct Desktop
{
    // Each benchmark builds its own Desktop, so every timed loop starts from the same 40 windows.
    // The screens sit side by side, 1920 + 1280 = 3200 wide and 1080 high; the first one's work
    // area is 40 pixels shorter.
    Desktop()
    {
        fake.AddScreen(QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040));
        fake.AddScreen(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024));
        // Pids run 100 to 139, and i % 8 gives the 8 applications 5 windows each. Windows 3, 13,
        // 23 and 33 are minimised, and 7, 17, 27 and 37 are maximised. For example, i = 3 gives x
        // 519, y 291, right edge 519 + 300 + 111 = 930, bottom 291 + 200 + 159 = 650.
        for (int i = 0; i < 40; ++i) {
            const quint32 pid = 100 + quint32(i);
            fake.AddProcess(pid, QStringLiteral("/usr/bin/app%1").arg(i % 8));
            FakeWindow w;
            w.title = QStringLiteral("Window %1").arg(i);
            const int x = (i * 173) % 2900, y = (i * 97) % 800;
            w.rect = PlatformRect{x, y, x + 300 + (i * 37) % 500, y + 200 + (i * 53) % 300};
            w.showState = i % 10 == 3 ? kShowMinimized : i % 10 == 7 ? kShowMaximized : kShowNormal;
            w.pid = pid;
            fake.AddWindow(w);
        }
        // Snapshot and VirtualDesktopRect reach the desktop only through the current window
        // system. The destructor clears it again, so the next benchmark's Desktop installs its
        // own.
        WindowSystem::SetCurrent(&fake);
    }
    ~Desktop() { WindowSystem::SetCurrent(nullptr); }

    FakeWindowSystem fake;
};

// Callers must have a Desktop alive. All eight snapshots are captured from the same unchanged
// desktop.
QVector<Snapshot> EightSnapshots()
{
    QVector<Snapshot> snapshots;
    for (int i = 0; i < 8; ++i) {
        Snapshot s;
        s.Capture(kThumbnail);
        snapshots.append(s);
    }
    return snapshots;
}

void BM_GrabAndScaleFloor(benchmark::State& state)
{
    Desktop desktop;
    for (auto _ : state) {
        QImage grab = WindowSystem::Current().GrabDesktop(VirtualDesktopRect());
        QImage thumb = grab.scaled(kThumbnail, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(thumb.constBits());
        // The fake logs every call. Clearing the log each iteration keeps its growth out of the
        // later iterations' time.
        desktop.fake.ClearCalls();
    }
}
BENCHMARK(BM_GrabAndScaleFloor)->Unit(benchmark::kMillisecond);

void BM_Capture40(benchmark::State& state)
{
    Desktop desktop;
    for (auto _ : state) {
        Snapshot snapshot;
        snapshot.Capture(kThumbnail);
        benchmark::DoNotOptimize(snapshot.GetThumbnail().constBits());
        desktop.fake.ClearCalls();
    }
}
BENCHMARK(BM_Capture40)->Unit(benchmark::kMillisecond);

// Floor for saving: only the PNG encoding into memory, with no file and no archive around it.
void BM_PngEncode8Floor(benchmark::State& state)
{
    Desktop desktop;
    const QVector<Snapshot> snapshots = EightSnapshots();
    for (auto _ : state) {
        for (const Snapshot& s : snapshots) {
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            s.GetThumbnail().save(&buffer, "PNG");
            benchmark::DoNotOptimize(bytes.data());
        }
    }
}
BENCHMARK(BM_PngEncode8Floor)->Unit(benchmark::kMillisecond);

// Each iteration rewrites the same file. A failure marks the run as an error, so RatioReporter
// drops it and no ratio line is printed.
void BM_Save8(benchmark::State& state)
{
    Desktop desktop;
    const QVector<Snapshot> snapshots = EightSnapshots();
    QTemporaryDir dir;
    SnapshotsSerializer serializer;
    const QString path = dir.filePath(QStringLiteral("snapshots"));
    for (auto _ : state) {
        if (!serializer.Save(snapshots, path))
            state.SkipWithError("save failed");
    }
}
BENCHMARK(BM_Save8)->Unit(benchmark::kMillisecond);

// The PNG bytes are made before the timed loop, so only decoding is measured.
void BM_PngDecode8Floor(benchmark::State& state)
{
    Desktop desktop;
    QVector<QByteArray> pngs;
    for (const Snapshot& s : EightSnapshots()) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        s.GetThumbnail().save(&buffer, "PNG");
        pngs.append(bytes);
    }
    for (auto _ : state) {
        for (const QByteArray& png : pngs) {
            QImage image;
            image.loadFromData(png, "PNG");
            benchmark::DoNotOptimize(image.constBits());
        }
    }
}
BENCHMARK(BM_PngDecode8Floor)->Unit(benchmark::kMillisecond);

void BM_Load8(benchmark::State& state)
{
    Desktop desktop;
    QTemporaryDir dir;
    SnapshotsSerializer serializer;
    const QString path = dir.filePath(QStringLiteral("snapshots"));
    // The store is written once, outside the timing. If it fails, every Load yields fewer than 8
    // and the run is marked as an error.
    serializer.Save(EightSnapshots(), path);
    for (auto _ : state) {
        QVector<Snapshot> loaded;
        serializer.Load(loaded, path);
        if (loaded.size() != 8)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(loaded.data());
    }
}
BENCHMARK(BM_Load8)->Unit(benchmark::kMillisecond);

// Floor for a restore: the window records read without any picture, which is all a restore has to
// compare against.
void BM_LiveListFloor(benchmark::State& state)
{
    Desktop desktop;
    for (auto _ : state) {
        Snapshot live;
        live.CaptureWindows();
        benchmark::DoNotOptimize(live.GetWindows().data());
        desktop.fake.ClearCalls();
    }
}
BENCHMARK(BM_LiveListFloor)->Unit(benchmark::kMicrosecond);

void BM_Restore40Present(benchmark::State& state)
{
    Desktop desktop;
    // Captured from the same fake windows, so each of the 40 records finds its window present on
    // every iteration.
    Snapshot snapshot;
    snapshot.CaptureWindows();
    for (auto _ : state) {
        snapshot.Restore(0, [] {});
        desktop.fake.ClearCalls();
    }
}
BENCHMARK(BM_Restore40Present)->Unit(benchmark::kMicrosecond);

// Keeps each run's time per iteration (in its own unit's base: nanoseconds) for the ratios.
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // GetAdjustedRealTime is in the run's own unit. Dividing by the unit's multiplier gives
    // seconds, for example 12.5 ms / 1e3 = 0.0125 s = 1.25e7 ns. A later run with the same name
    // overwrites the earlier value.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (!run.error_occurred)
                nanoseconds[QString::fromStdString(run.benchmark_name())] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
    }

    void PrintRatio(const char* what, const char* measured, const char* floor) const
    {
        // -1 stands for a run that is missing because it errored or was filtered out. Such a pair
        // prints nothing, and the f <= 0 check also avoids dividing by zero.
        const double m = nanoseconds.value(QString::fromLatin1(measured), -1);
        const double f = nanoseconds.value(QString::fromLatin1(floor), -1);
        if (m < 0 || f <= 0)
            return;
        std::printf("%-34s %10.3f ms   floor %10.3f ms   ratio %6.2f\n", what, m / 1e6, f / 1e6, m / f);
    }

private:
    QMap<QString, double> nanoseconds;
};

} // namespace

int main(int argc, char** argv)
{
    // This has to be set before the application object exists, so that Qt starts without any
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // This removes the benchmark's own flags from argc/argv and applies filters such as
    // --benchmark_filter.
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The ratios come after every run has been reported. A pair cut by a filter is left out.
    std::printf("\nFake backend, 40 windows on 3200x1080 (two monitors), 8 snapshots of 533x180:\n");
    reporter.PrintRatio("capture of 40 windows", "BM_Capture40", "BM_GrabAndScaleFloor");
    reporter.PrintRatio("save of 8 snapshots (with fsync)", "BM_Save8", "BM_PngEncode8Floor");
    reporter.PrintRatio("load of 8 snapshots", "BM_Load8", "BM_PngDecode8Floor");
    reporter.PrintRatio("restore of 40 present windows", "BM_Restore40Present", "BM_LiveListFloor");
    benchmark::Shutdown();
    return 0;
}
