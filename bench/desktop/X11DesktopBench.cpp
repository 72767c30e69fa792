// Latency of the X11 backend on a private Xvfb with openbox: enumerating and reading 50 real windows,
// and one PlaceWindow round-trip (a window without size hints, and an xterm, whose size increments
// round its size down) beside the floor of a bare _NET_MOVERESIZE_WINDOW and its wait.
#include "XTestBed.h"

#include "desktop/DesktopWindows.h"
#include "desktop/Placement.h"
#include "desktop/Window.h"
#include "desktop/x11/X11WindowSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <xcb/xcb_icccm.h>

#include <cstdio>

namespace {
double MeanMs(qint64 totalNs, int runs)
{
    return double(totalNs) / runs / 1e6;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    XTestBed bed;
    QString error;
    if (!bed.Start(&error)) {
        fprintf(stderr, "bench: %s\n", qPrintable(error));
        return 1;
    }
    std::unique_ptr<WindowSystem> desktop = X11WindowSystem::Connect(error);
    if (!desktop) {
        fprintf(stderr, "bench: %s\n", qPrintable(error));
        return 1;
    }
    WindowSystem::SetCurrent(desktop.get());

    bed.Launch(XTestBed::TestClientPath(), {"--title", "Bench", "--count", "50", "--size", "200x150"});
    if (!bed.WaitUntil([&] { return ManagedWindows().size() == 50; }, 30000)) {
        fprintf(stderr, "bench: the 50 windows did not appear\n");
        return 1;
    }

    // Enumerating and reading every window as a snapshot does.
    constexpr int kEnumerations = 20;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < kEnumerations; ++i) {
        for (WindowHandle w : ManagedWindows()) {
            Window record(w);
            record.SetExecutablePath(ExecutablePathOf(w));
        }
    }
    printf("enumerate and read 50 windows: %.2f ms\n", MeanMs(timer.nsecsElapsed(), kEnumerations));

    // PlaceWindow until the window manager has carried it out, against a bare request and a wait for
    // the frame the window manager gives: the target, or for xterm the target rounded down by its
    // size increments.
    const xcb_window_t plain = ManagedWindows().first();
    const xcb_window_t xterm =
        bed.LaunchAndWait(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("Bench xterm")},
                          QStringLiteral("Bench xterm"));
    if (!xterm) {
        fprintf(stderr, "bench: xterm did not appear\n");
        return 1;
    }
    const PlatformRect targets[2] = {{100, 100, 700, 500}, {200, 150, 900, 650}};
    const auto measure = [&](const char* name, xcb_window_t w) {
        xcb_size_hints_t hints{};
        xcb_icccm_get_wm_normal_hints_reply(bed.Connection(),
                                            xcb_icccm_get_wm_normal_hints(bed.Connection(), w), &hints, nullptr);
        const bool increments = (hints.flags & XCB_ICCCM_SIZE_HINT_P_RESIZE_INC) && hints.width_inc > 0 &&
                                hints.height_inc > 0;
        // Openbox's frame: 1 + 1 pixels wide, 20 + 5 pixels high.
        const auto granted = [&](int outer, int frame, int base, int inc) {
            const int client = outer - frame;
            return (increments ? base + (client - base) / inc * inc : client) + frame;
        };
        constexpr int kPlacements = 40;
        QElapsedTimer timer;
        qint64 placeNs = 0, slowestNs = 0;
        for (int i = 0; i < kPlacements; ++i) {
            timer.restart();
            PlaceWindow(w, targets[i % 2], kInsertAfterTop);
            const qint64 ns = timer.nsecsElapsed();
            placeNs += ns;
            slowestNs = qMax(slowestNs, ns);
        }
        const double place = MeanMs(placeNs, kPlacements);

        const xcb_atom_t moveResize = bed.Atom("_NET_MOVERESIZE_WINDOW");
        qint64 bareNs = 0;
        for (int i = 0; i < kPlacements; ++i) {
            const PlatformRect& t = targets[i % 2];
            const QRect frame(t.left, t.top, granted(t.Width(), 2, hints.base_width, hints.width_inc),
                              granted(t.Height(), 25, hints.base_height, hints.height_inc));
            timer.restart();
            xcb_client_message_event_t m{};
            m.response_type = XCB_CLIENT_MESSAGE;
            m.format = 32;
            m.window = w;
            m.type = moveResize;
            m.data.data32[0] = 1 | 0xF << 8 | 2 << 12;
            m.data.data32[1] = quint32(t.left);
            m.data.data32[2] = quint32(t.top);
            m.data.data32[3] = quint32(t.Width() - 2);
            m.data.data32[4] = quint32(t.Height() - 25);
            xcb_send_event(bed.Connection(), 0, bed.Root(),
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&m));
            xcb_flush(bed.Connection());
            bed.WaitUntil([&] { return bed.FrameGeometry(w) == frame; }, 2000);
            bareNs += timer.nsecsElapsed();
        }
        const double bare = MeanMs(bareNs, kPlacements);
        printf("%s: PlaceWindow round-trip: %.2f ms (slowest %.2f ms)\n", name, place, MeanMs(slowestNs, 1));
        printf("%s: bare _NET_MOVERESIZE_WINDOW and wait: %.2f ms\n", name, bare);
        printf("%s: ratio: %.2f\n", name, bare > 0 ? place / bare : 0.0);
    };
    measure("window without size hints", plain);
    measure("xterm", xterm);

    // A window already where it is sent: restoring a snapshot over an unchanged desktop does this.
    for (xcb_window_t w : {plain, xterm}) {
        constexpr int kRepeats = 20;
        PlaceWindow(w, targets[0], kInsertAfterTop);
        QElapsedTimer timer;
        timer.start();
        for (int i = 0; i < kRepeats; ++i)
            PlaceWindow(w, targets[0], kInsertAfterTop);
        printf("%s: PlaceWindow onto its own frame: %.2f ms\n", w == xterm ? "xterm" : "window without size hints",
               MeanMs(timer.nsecsElapsed(), kRepeats));
    }
    WindowSystem::SetCurrent(nullptr);
    return 0;
}
