// Time of each brivanectl action on other windows, as a process, on the window manager that
// BRIVANE_TEST_WM names (openbox by default), on two monitors. Beside each action, from the same
// run: the floor, `brivanectl screens` (the same start, connection and reads without asking the
// window manager anything), and the bare request, the same EWMH request a pager or wmctrl sends,
// sent from this process and timed until the server shows its result. Floor plus bare request is
// what the action cannot undercut; the rest is brivanectl's own round trips and waits.
// Runs alternate between the actions; each starts from the same state, set up untimed, once the
// window manager is at rest.
// Given a second brivanectl (another build), each action is also timed with it, alternated.
// Usage: BRIVANE_TEST_WM=mutter bench_ctl_actions [RUNS [OTHER-BRIVANECTL]]
// With BRIVANE_BENCH_TABLE=FILE, one tab-separated line per action is appended to FILE:
// window manager, action, median, worst, floor median, bare median, bare worst (milliseconds).
#include "XTestBed.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
// What each action should take at most, printed beside the figures.
constexpr double kTargetMs = 60;
// How long a bare request or a set-up may take before the run counts as failed.
constexpr int kSettleMs = 3000;

double Median(std::vector<double> values)
{
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Worst(const std::vector<double>& values)
{
    return values.empty() ? -1 : *std::max_element(values.begin(), values.end());
}

QString Hex(xcb_window_t w)
{
    return QStringLiteral("0x") + QString::number(w, 16);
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
    const double ms = timer.nsecsElapsed() / 1e6;
    // What it said about a slow run (a wait that ended on its time-out says so) goes with the figure.
    if (const QByteArray said = p.readAllStandardError().trimmed(); ms > kTargetMs && !said.isEmpty())
        fprintf(stderr, "bench: brivanectl %s took %.0f ms: %s\n", qPrintable(args.join(' ')), ms, said.constData());
    return ms;
}

// The requests a pager sends, from the bench's own connection.
class Pager
{
public:
    explicit Pager(XTestBed& bed) : bed(bed) {}

    /// _NET_MOVERESIZE_WINDOW that puts the frame on `frame` (NorthWest gravity: the position is
    /// the frame's, the size the client's).
    void MoveResize(xcb_window_t client, const QRect& frame)
    {
        const QVector<quint32> e = bed.Cardinals(client, "_NET_FRAME_EXTENTS");
        const int horizontal = e.size() == 4 ? int(e[0] + e[1]) : 0;
        const int vertical = e.size() == 4 ? int(e[2] + e[3]) : 0;
        Send(client, "_NET_MOVERESIZE_WINDOW", 1 | 0xF << 8 | 2 << 12, quint32(frame.x()), quint32(frame.y()),
             quint32(frame.width() - horizontal), quint32(frame.height() - vertical));
    }
    /// WM_CHANGE_STATE to the iconic state, as ICCCM has a client ask to be minimised.
    void Minimize(xcb_window_t client) { Send(client, "WM_CHANGE_STATE", 3); }
    /// Waits (event-driven) until `done` holds; false when the window manager did not get there.
    bool Await(const std::function<bool()>& done) { return bed.WaitUntil(done, kSettleMs); }
    /// Waits until the window manager has handled every request sent before, and then once more:
    /// some finish a change (a repaint, the client's redraw) after they have carried it out, and
    /// a timed run should start on a window manager at rest, as a user's action does. Each time by
    /// a resize of a window of ours it does not manage, which it passes on once it reads it.
    bool Settle()
    {
        xcb_connection_t* c = bed.Connection();
        if (!own) {
            own = xcb_generate_id(c);
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
            xcb_create_window(c, XCB_COPY_FROM_PARENT, own, bed.Root(), -1, -1, 1, 1, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        }
        for (int i = 0; i < 2; ++i) {
            const uint32_t width = 1 + ++asked % 2;
            xcb_configure_window(c, own, XCB_CONFIG_WINDOW_WIDTH, &width);
            xcb_flush(c);
            const bool passedOn = Await([&] {
                xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, own), nullptr);
                const bool done = g && g->width == width;
                free(g);
                return done;
            });
            if (!passedOn)
                return false;
        }
        return true;
    }

private:
    void Send(xcb_window_t client, const char* type, quint32 d0, quint32 d1 = 0, quint32 d2 = 0, quint32 d3 = 0,
              quint32 d4 = 0)
    {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = client;
        m.type = bed.Atom(type);
        m.data.data32[0] = d0;
        m.data.data32[1] = d1;
        m.data.data32[2] = d2;
        m.data.data32[3] = d3;
        m.data.data32[4] = d4;
        xcb_send_event(bed.Connection(), 0, bed.Root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(bed.Connection());
    }

    XTestBed& bed;
    xcb_window_t own = 0;
    quint32 asked = 0;
};

// One action: brivanectl's arguments for a run, what brings the desktop to where every run starts
// (untimed), and the bare request of the same effect (timed until its result shows). Placing
// actions give `bare` the frames brivanectl left, which the bare request then asks for.
struct Action
{
    QString name;
    std::function<QStringList()> args;
    std::function<bool()> reset;
    std::function<bool()> bare;
    std::vector<double> times = {}, bareTimes = {}, other = {};
};
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? qMax(3, atoi(argv[1])) : 15;
    const QString otherCtl = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    XTestBed::Options options;
    options.twoMonitors = true; // for next-screen
    XTestBed bed(options);
    QString error;
    if (!bed.Start(&error)) {
        fprintf(stderr, "bench: %s\n", qPrintable(error));
        return 1;
    }
    if (bed.Tiles()) {
        printf("window manager: %s lays out every window itself; brivanectl refuses to place them there\n",
               qPrintable(bed.WindowManager()));
        return 0;
    }
    const xcb_window_t plain = bed.StartTestClient(QStringLiteral("Bench plain"), {"--pos", "150,120"});
    const xcb_window_t term =
        bed.LaunchAndWait(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("Bench xterm")},
                          QStringLiteral("Bench xterm"));
    if (!plain || !term) {
        fprintf(stderr, "bench: the windows did not appear\n");
        return 1;
    }
    Pager pager(bed);
    // Where every placing run starts from: the frames the window manager gave at first.
    const QRect homes[2] = {bed.FrameGeometry(plain), bed.FrameGeometry(term)};
    const auto home = [&](xcb_window_t w) { return homes[w == plain ? 0 : 1]; };
    const auto sendHome = [&](std::initializer_list<xcb_window_t> windows) {
        for (xcb_window_t w : windows) {
            if (bed.State(w).hidden)
                bed.Activate(w);
            if (bed.State(w).maximized)
                bed.SetMaximized(w, false);
            pager.MoveResize(w, home(w));
        }
        return pager.Await([&] {
            return std::all_of(windows.begin(), windows.end(), [&](xcb_window_t w) {
                return !bed.State(w).maximized && !bed.State(w).hidden && bed.FrameGeometry(w) == home(w);
            });
        });
    };
    // The frames brivanectl left in the last run, which the bare request then asks for.
    QHash<xcb_window_t, QRect> left;
    const auto bareToLeft = [&](std::initializer_list<xcb_window_t> windows) {
        for (xcb_window_t w : windows)
            pager.MoveResize(w, left.value(w));
        return pager.Await([&] {
            return std::all_of(windows.begin(), windows.end(),
                               [&](xcb_window_t w) { return bed.FrameGeometry(w) == left.value(w); });
        });
    };

    std::vector<Action> actions;
    int turn = 0; // alternates the targets of a place between runs
    const QStringList targets[2] = {{"100", "100", "700", "500"}, {"200", "150", "900", "650"}};
    for (xcb_window_t w : {plain, term}) {
        actions.push_back({w == plain ? "place" : "place xterm (size increments)",
                           [&, w] { return QStringList{"place", Hex(w)} + targets[turn % 2]; },
                           [&, w] { return sendHome({w}); }, [&, w] { return bareToLeft({w}); }});
    }
    for (const char* position : {"UpLeft", "Up", "UpRight", "Left", "Center", "Right", "DownLeft", "Down", "DownRight"}) {
        actions.push_back({QStringLiteral("move %1").arg(position),
                           [&, position] { return QStringList{"move", Hex(plain), position}; },
                           [&] { return sendHome({plain}); }, [&] { return bareToLeft({plain}); }});
    }
    // A window manager whose work area misses the second monitor does not use it (xfwm4): there
    // is no next screen, and brivanectl rightly refuses.
    if (bed.WorkAreaMeets(1))
        actions.push_back({"next-screen", [&] { return QStringList{"next-screen", Hex(plain)}; },
                           [&] { return sendHome({plain}); }, [&] { return bareToLeft({plain}); }});
    else
        printf("window manager: %s leaves the second monitor out of its work area; no next-screen\n",
               qPrintable(bed.WindowManager()));
    actions.push_back({"minimize", [&] { return QStringList{"minimize", Hex(plain)}; },
                       [&] { return sendHome({plain}); },
                       [&] {
                           pager.Minimize(plain);
                           return pager.Await([&] { return bed.State(plain).hidden; });
                       }});
    // The bare way back from minimised is activation, as `wmctrl -a` and `xdotool windowactivate` do.
    actions.push_back({"restore (minimised)", [&] { return QStringList{"restore", Hex(plain)}; },
                       [&] {
                           if (!sendHome({plain}))
                               return false;
                           pager.Minimize(plain);
                           return pager.Await([&] { return bed.State(plain).hidden; });
                       },
                       [&] {
                           bed.Activate(plain);
                           return pager.Await([&] { return !bed.State(plain).hidden; });
                       }});
    actions.push_back({"restore (maximised)", [&] { return QStringList{"restore", Hex(plain)}; },
                       [&] {
                           if (!sendHome({plain}))
                               return false;
                           bed.SetMaximized(plain, true);
                           return pager.Await(
                               [&] { return bed.State(plain).maximized && bed.FrameGeometry(plain) != home(plain); });
                       },
                       [&] {
                           bed.SetMaximized(plain, false);
                           return pager.Await(
                               [&] { return !bed.State(plain).maximized && bed.FrameGeometry(plain) == home(plain); });
                       }});
    // A snapshot of both windows at home, restored after both were placed elsewhere; its bare
    // request sends both back home.
    QTemporaryDir storeDir;
    const QString store = storeDir.filePath(QStringLiteral("bench.snapshots"));
    if (!sendHome({plain, term}) || TimeCtl({"snapshot", "take", store}) < 0) {
        fprintf(stderr, "bench: cannot take the snapshot\n");
        return 1;
    }
    const auto away = [&] {
        for (xcb_window_t w : {plain, term})
            left[w] = home(w).translated(300, 200);
        return bareToLeft({plain, term});
    };
    actions.push_back({"snapshot restore (2 windows)", [&] { return QStringList{"snapshot", "restore", store, "0"}; },
                       away, [&] { return sendHome({plain, term}); }});

    std::vector<double> floor;
    bool failed = false;
    for (int i = -1; i < runs && !failed; ++i) { // the first round warms up
        turn = i + 1;
        for (Action& a : actions) {
            if (!a.reset() || !pager.Settle()) {
                fprintf(stderr, "bench: %s: the window manager did not take the start state\n", qPrintable(a.name));
                failed = true;
                break;
            }
            const double ms = TimeCtl(a.args());
            const double floorMs = TimeCtl({"screens"});
            if (ms < 0 || floorMs < 0) {
                failed = true;
                break;
            }
            for (xcb_window_t w : {plain, term}) {
                if (!a.name.startsWith(QLatin1String("snapshot")))
                    left[w] = bed.FrameGeometry(w);
            }
            if (!a.reset() || !pager.Settle()) {
                failed = true;
                break;
            }
            QElapsedTimer timer;
            timer.start();
            if (!a.bare()) {
                fprintf(stderr, "bench: %s: the bare request did not take effect\n", qPrintable(a.name));
                failed = true;
                break;
            }
            const double bareMs = timer.nsecsElapsed() / 1e6;
            if (i >= 0) {
                a.times.push_back(ms);
                a.bareTimes.push_back(bareMs);
                floor.push_back(floorMs);
            }
            if (!otherCtl.isEmpty() && a.reset() && pager.Settle()) {
                const double otherMs = TimeCtl(a.args(), otherCtl);
                if (i >= 0 && otherMs >= 0)
                    a.other.push_back(otherMs);
            }
        }
    }
    if (failed)
        return 1;

    const QString wm = bed.WindowManager();
    const double floorMs = Median(floor);
    printf("window manager: %s; %d runs; milliseconds; * over %.0f ms\n", qPrintable(wm), runs, kTargetMs);
    printf("%-30s %8s %8s   %8s %8s %8s%s\n", "brivanectl action", "median", "worst", "floor", "bare med",
           "bare max", otherCtl.isEmpty() ? "" : "   other median");
    QFile table(qEnvironmentVariable("BRIVANE_BENCH_TABLE"));
    if (!table.fileName().isEmpty())
        table.open(QIODevice::Append | QIODevice::Text);
    for (const Action& a : actions) {
        const double median = Median(a.times), worst = Worst(a.times);
        const QByteArray mark = QByteArray(median > kTargetMs ? "*" : " ") + (worst > kTargetMs ? "*" : " ");
        printf("%-30s %7.1f%c %7.1f%c   %8.1f %8.1f %8.1f", qPrintable(a.name), median, mark[0], worst, mark[1],
               floorMs, Median(a.bareTimes), Worst(a.bareTimes));
        if (!otherCtl.isEmpty())
            printf("   %8.1f", Median(a.other));
        printf("\n");
        if (table.isOpen()) {
            table.write(QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\n")
                            .arg(wm, a.name)
                            .arg(median, 0, 'f', 1)
                            .arg(worst, 0, 'f', 1)
                            .arg(floorMs, 0, 'f', 1)
                            .arg(Median(a.bareTimes), 0, 'f', 1)
                            .arg(Worst(a.bareTimes), 0, 'f', 1)
                            .toUtf8());
        }
    }
    return 0;
}
