// Latency of the X11 backend on a private Xvfb with openbox: enumerating and reading 50 real windows,
// and one PlaceWindow round-trip beside the floor of a bare _NET_MOVERESIZE_WINDOW and its wait.
#include "XTestBed.h"

#include "desktop/DesktopWindows.h"
#include "desktop/Placement.h"
#include "desktop/Window.h"
#include "desktop/x11/X11WindowSystem.h"

#include <QCoreApplication>
#include <QElapsedTimer>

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

    // PlaceWindow until the frame's ConfigureNotify, against a bare request and a wait for the frame.
    const xcb_window_t w = ManagedWindows().first();
    const PlatformRect targets[2] = {{100, 100, 700, 500}, {200, 150, 900, 650}};
    constexpr int kPlacements = 40;
    timer.restart();
    for (int i = 0; i < kPlacements; ++i)
        PlaceWindow(w, targets[i % 2], kInsertAfterTop);
    const double place = MeanMs(timer.nsecsElapsed(), kPlacements);

    const xcb_atom_t moveResize = bed.Atom("_NET_MOVERESIZE_WINDOW");
    qint64 bareNs = 0;
    for (int i = 0; i < kPlacements; ++i) {
        const PlatformRect& t = targets[i % 2];
        const QRect frame(t.left, t.top, t.Width(), t.Height());
        timer.restart();
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = w;
        m.type = moveResize;
        m.data.data32[0] = 1 | 0xF << 8 | 2 << 12;
        m.data.data32[1] = quint32(t.left);
        m.data.data32[2] = quint32(t.top);
        m.data.data32[3] = quint32(t.Width() - 2);  // openbox's frame: 1 + 1 pixels wide
        m.data.data32[4] = quint32(t.Height() - 25); // 20 + 5 pixels high
        xcb_send_event(bed.Connection(), 0, bed.Root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(bed.Connection());
        bed.WaitUntil([&] { return bed.FrameGeometry(w) == frame; }, 2000);
        bareNs += timer.nsecsElapsed();
    }
    const double bare = MeanMs(bareNs, kPlacements);
    printf("PlaceWindow round-trip: %.2f ms\n", place);
    printf("bare _NET_MOVERESIZE_WINDOW and wait: %.2f ms\n", bare);
    printf("ratio: %.2f\n", bare > 0 ? place / bare : 0.0);
    WindowSystem::SetCurrent(nullptr);
    return 0;
}
