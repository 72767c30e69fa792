// Time of each brivanectl action on other windows, as a process, on the window manager that
// BRIVANE_TEST_WM names (openbox by default), beside `brivanectl screens` from the same run: the
// same start, connection and reads, without asking the window manager anything. Medians of
// alternated runs; the difference is what waiting for the window manager costs.
// Given a second brivanectl (another build), each action is also timed with it, alternated.
// Usage: BRIVANE_TEST_WM=mutter bench_ctl_actions [RUNS [BASELINE-BRIVANECTL]]
#include "XTestBed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs brivanectl (this build's, or `program`) to its end; its time in milliseconds, or -1 when it failed.
double TimeCtl(const QStringList& args, const QString& program = XTestBed::BrivanectlPath())
{
    QElapsedTimer timer;
    timer.start();
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        fprintf(stderr, "bench: brivanectl %s failed: %s\n", qPrintable(args.join(' ')),
                p.readAllStandardError().constData());
        return -1;
    }
    return timer.nsecsElapsed() / 1e6;
}

QString Hex(xcb_window_t w)
{
    return QStringLiteral("0x") + QString::number(w, 16);
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(3, atoi(argv[1])) : 15;
    XTestBed bed;
    QString error;
    if (!bed.Start(&error)) {
        fprintf(stderr, "bench: %s\n", qPrintable(error));
        return 1;
    }
    const xcb_window_t plain = bed.StartTestClient(QStringLiteral("Bench plain"));
    const xcb_window_t term =
        bed.LaunchAndWait(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("Bench xterm")},
                          QStringLiteral("Bench xterm"));
    if (!plain || !term) {
        fprintf(stderr, "bench: the windows did not appear\n");
        return 1;
    }
    // Each action with what brings the window back to where the action starts from, untimed.
    struct Action
    {
        const char* name;
        std::function<QStringList(int)> args; // by run index
        std::function<void()> reset;
        std::vector<double> times = {}, baseline = {};
    };
    const QString baselineCtl = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QStringList targets[2] = {{"100", "100", "700", "500"}, {"200", "150", "900", "650"}};
    std::vector<Action> actions = {
        {"place (moves and sizes)", [&](int i) { return QStringList{"place", Hex(plain)} + targets[i % 2]; }, {}, {}},
        {"place onto its own frame", [&](int) { return QStringList{"place", Hex(plain)} + targets[0]; },
         [&] { TimeCtl(QStringList{"place", Hex(plain)} + targets[0]); }, {}},
        {"place xterm (size increments)", [&](int i) { return QStringList{"place", Hex(term)} + targets[i % 2]; },
         {}, {}},
        {"minimize", [&](int) { return QStringList{"minimize", Hex(plain)}; },
         [&] { TimeCtl({"restore", Hex(plain)}); }, {}},
        {"restore (minimised)", [&](int) { return QStringList{"restore", Hex(plain)}; },
         [&] { TimeCtl({"minimize", Hex(plain)}); }, {}},
        {"restore (maximised)", [&](int) { return QStringList{"restore", Hex(plain)}; },
         [&] {
             bed.SetMaximized(plain, true);
             bed.WaitUntil([&] { return bed.State(plain).maximized; }, 3000);
         },
         {}},
        {"move left", [&](int) { return QStringList{"move", Hex(plain), "left"}; }, {}, {}},
    };
    std::vector<double> floor;
    for (int i = -1; i < runs; ++i) { // the first round warms up
        for (Action& a : actions) {
            if (a.reset)
                a.reset();
            const double ms = TimeCtl(a.args(i + 1));
            const double floorMs = TimeCtl({"screens"});
            if (i >= 0) {
                a.times.push_back(ms);
                floor.push_back(floorMs);
            }
            if (!baselineCtl.isEmpty()) {
                if (a.reset)
                    a.reset();
                const double baselineMs = TimeCtl(a.args(i + 1), baselineCtl);
                if (i >= 0)
                    a.baseline.push_back(baselineMs);
            }
        }
    }
    const double floorMs = Median(floor);
    printf("window manager: %s; medians of %d runs\n", qPrintable(bed.WindowManager()), runs);
    printf("%-32s %9s %9s %9s %12s\n", "brivanectl action", "ms", "floor ms", "waits ms", "baseline ms");
    for (const Action& a : actions) {
        const double ms = Median(a.times);
        printf("%-32s %9.1f %9.1f %9.1f %12.1f\n", a.name, ms, floorMs, ms - floorMs, Median(a.baseline));
    }
    return 0;
}
