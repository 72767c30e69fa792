// Latency of the X11 backend on a private Xvfb with openbox and two monitors, each figure beside
// its floor from the same run: enumerating and reading 50 real windows (beside two bare round trips
// of the same requests), a manual-arrangement drag step, a snapshot capture (beside one root grab
// plus scaling), `brivanectl windows` as a process (beside `wmctrl -lpG`), and PlaceWindow (beside a
// bare _NET_MOVERESIZE_WINDOW and its wait).
#include "XTestBed.h"

#include "desktop/DesktopWindows.h"
#include "desktop/Placement.h"
#include "desktop/Window.h"
#include "desktop/x11/X11Reply.h"
#include "desktop/x11/X11WindowSystem.h"
#include "snapshots/Snapshot.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>

#include <xcb/res.h>
#include <xcb/xcb_icccm.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

#include <poll.h>

namespace {
double MeanMs(qint64 totalNs, int runs)
{
    return double(totalNs) / runs / 1e6;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

qint64 ThreadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

void Ratio(const char* name, double figure, double floor)
{
    printf("%s: %.3f ms, floor %.3f ms, ratio %.2f\n", name, figure, floor, floor > 0 ? figure / floor : 0.0);
}

// The requests the backend sends to read windows, sent bare: the stacking list in one round trip,
// then every window's requests and the client list in a second, replies read and freed unparsed.
void BareReads(XTestBed& bed)
{
    xcb_connection_t* c = bed.Connection();
    const xcb_window_t root = bed.Root();
    const xcb_atom_t stackingAtom = bed.Atom("_NET_CLIENT_LIST_STACKING"), clientsAtom = bed.Atom("_NET_CLIENT_LIST");
    const xcb_atom_t names[] = {bed.Atom("_NET_WM_NAME"), XCB_ATOM_WM_NAME, bed.Atom("_NET_WM_WINDOW_TYPE"),
                                XCB_ATOM_WM_CLASS, bed.Atom("_NET_FRAME_EXTENTS"), bed.Atom("_GTK_FRAME_EXTENTS"),
                                bed.Atom("_NET_WM_STATE"), bed.Atom("_NET_WM_PID")};
    X11PropertyRequest stacking(c, uint8_t(0), root, stackingAtom, xcb_atom_t(XCB_ATOM_ANY), 0u, 1u << 16);
    const auto* w = static_cast<const xcb_window_t*>(xcb_get_property_value(stacking.get()));
    const int n = xcb_get_property_value_length(stacking.get()) / 4;
    std::vector<xcb_get_property_cookie_t> properties;
    std::vector<xcb_get_geometry_cookie_t> geometries;
    std::vector<xcb_translate_coordinates_cookie_t> translations;
    std::vector<xcb_res_query_client_ids_cookie_t> ids;
    properties.push_back(xcb_get_property(c, 0, root, clientsAtom, XCB_ATOM_ANY, 0, 1 << 16));
    for (int i = 0; i < n; ++i) {
        for (xcb_atom_t a : names)
            properties.push_back(xcb_get_property(c, 0, w[i], a, XCB_ATOM_ANY, 0, 255));
        geometries.push_back(xcb_get_geometry(c, w[i]));
        translations.push_back(xcb_translate_coordinates(c, w[i], root, 0, 0));
        xcb_res_client_id_spec_t spec{w[i], XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
        ids.push_back(xcb_res_query_client_ids(c, 1, &spec));
    }
    for (auto cookie : properties)
        free(xcb_get_property_reply(c, cookie, nullptr));
    for (auto cookie : geometries)
        free(xcb_get_geometry_reply(c, cookie, nullptr));
    for (auto cookie : translations)
        free(xcb_translate_coordinates_reply(c, cookie, nullptr));
    for (auto cookie : ids)
        free(xcb_res_query_client_ids_reply(c, cookie, nullptr));
}

// Waits until the window's ConfigureNotify shows the client size `size`, at most two seconds.
void WaitForClientSize(xcb_connection_t* c, xcb_window_t window, QSize size)
{
    QDeadlineTimer deadline(2000);
    while (!deadline.hasExpired()) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(c)) {
            const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(e);
            const bool done = (e->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY && configure->window == window &&
                              QSize(configure->width, configure->height) == size;
            free(e);
            if (done)
                return;
        }
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 0};
        poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime())));
    }
    fprintf(stderr, "bench: the window manager did not resize the window\n");
}

// Runs a program to its end; false when it failed.
bool RunProcess(const QString& program, const QStringList& args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(30000))
        return false;
    p.readAllStandardOutput();
    return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

void EnumerationFigures(XTestBed& bed)
{
    constexpr int kRuns = 40;
    QElapsedTimer timer;
    // Alternated, so that both see the same load.
    qint64 batchNs = 0, bareNs = 0, singleNs = 0;
    for (int i = 0; i < kRuns; ++i) {
        timer.restart();
        const QVector<Window> records = ReadManagedWindows();
        batchNs += timer.nsecsElapsed();
        if (records.size() != 50)
            fprintf(stderr, "bench: read %d windows, not 50\n", int(records.size()));
        timer.restart();
        BareReads(bed);
        bareNs += timer.nsecsElapsed();
    }
    // The single queries, one window at a time, for comparison.
    for (int i = 0; i < kRuns / 4; ++i) {
        timer.restart();
        for (WindowHandle w : WindowSystem::Current().TopLevelWindows()) {
            if (!IsManagedWindow(w))
                continue;
            Window record(w);
            record.SetExecutablePath(ExecutablePathOf(w));
        }
        singleNs += timer.nsecsElapsed();
    }
    Ratio("enumerate and read 50 windows (batched) vs two bare round trips", MeanMs(batchNs, kRuns),
          MeanMs(bareNs, kRuns));
    printf("enumerate and read 50 windows with one query at a time: %.3f ms\n", MeanMs(singleNs, kRuns / 4));
}

// What a move step of a manual-arrangement drag asks of the backend: the held keys, whether the
// window is resizable, the pointer, the screens (twice: the cell lookup and the screen under the
// pointer) and the window's rectangle. "Own work" is the thread's processor time; the floor is
// the same number of bare round trips (one per query that needs the server).
void DragStepFigures(XTestBed& bed, WindowHandle window)
{
    WindowSystem& ws = WindowSystem::Current();
    constexpr int kSteps = 500;
    constexpr int kRoundTrips = 5;
    ws.Screens(); // filled once; a drag step must not read RandR and struts again
    QElapsedTimer timer;
    qint64 stepNs = 0, stepCpuNs = 0, bareNs = 0, screensNs = 0;
    PlatformRect rect;
    for (int i = 0; i < kSteps; ++i) {
        const qint64 cpu = ThreadCpuNs();
        timer.restart();
        ws.IsKeyDown(kVkControl);
        ws.IsKeyDown(kVkMenu);
        ws.IsResizable(window);
        ws.CursorPosition();
        ws.Screens();
        ws.Screens();
        ws.GetWindowRect(window, rect);
        stepNs += timer.nsecsElapsed();
        stepCpuNs += ThreadCpuNs() - cpu;
        timer.restart();
        for (int r = 0; r < kRoundTrips; ++r)
            free(xcb_get_input_focus_reply(bed.Connection(), xcb_get_input_focus(bed.Connection()), nullptr));
        bareNs += timer.nsecsElapsed();
        timer.restart();
        ws.Screens();
        screensNs += timer.nsecsElapsed();
    }
    Ratio("drag step with 50 windows (wall) vs its bare round trips", MeanMs(stepNs, kSteps), MeanMs(bareNs, kSteps));
    printf("drag step with 50 windows: own processor time %.3f ms; Screens() from the cache %.3f ms\n",
           MeanMs(stepCpuNs, kSteps), MeanMs(screensNs, kSteps));
}

// A snapshot of 40 windows on 3200x1080 beside one bare root grab turned into a picture and scaled.
// Medians, alternated: a grab moves 14 MB through the server, which other load easily disturbs.
void CaptureFigures(XTestBed& bed)
{
    constexpr int kRuns = 15;
    const QSize thumbnail(533, 180);
    QElapsedTimer timer;
    std::vector<double> capture, floor;
    for (int i = -1; i < kRuns; ++i) { // the first round warms up both
        timer.restart();
        Snapshot snapshot;
        snapshot.Capture(thumbnail);
        const double captureMs = timer.nsecsElapsed() / 1e6;
        if (snapshot.WindowCount() < 40)
            fprintf(stderr, "bench: captured %d windows\n", snapshot.WindowCount());

        timer.restart();
        X11Pending<xcb_get_image, xcb_get_image_reply> image(bed.Connection(), uint8_t(XCB_IMAGE_FORMAT_Z_PIXMAP),
                                                             bed.Root(), int16_t(0), int16_t(0), uint16_t(3200),
                                                             uint16_t(1080), ~0u);
        const QImage picture(xcb_get_image_data(image.get()), 3200, 1080, QImage::Format_RGB32);
        const QImage scaled = picture.scaled(thumbnail, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const double floorMs = timer.nsecsElapsed() / 1e6;
        if (i >= 0) {
            capture.push_back(captureMs);
            floor.push_back(floorMs);
        }
    }
    Ratio("capture of 40 windows on 3200x1080 vs one root grab plus scaling (medians)", Median(capture),
          Median(floor));
}

void ProcessFigures()
{
    constexpr int kRuns = 10;
    QElapsedTimer timer;
    qint64 ctlNs = 0, wmctrlNs = 0;
    bool ok = true;
    for (int i = 0; i < kRuns; ++i) {
        timer.restart();
        ok = RunProcess(XTestBed::BrivanectlPath(), {QStringLiteral("windows")}) && ok;
        ctlNs += timer.nsecsElapsed();
        timer.restart();
        ok = RunProcess(QStringLiteral("wmctrl"), {QStringLiteral("-lpG")}) && ok;
        wmctrlNs += timer.nsecsElapsed();
    }
    if (!ok)
        fprintf(stderr, "bench: brivanectl windows or wmctrl -lpG failed\n");
    Ratio("brivanectl windows (process) vs wmctrl -lpG", MeanMs(ctlNs, kRuns), MeanMs(wmctrlNs, kRuns));
}

void PlacementFigures(XTestBed& bed, xcb_window_t plain, xcb_window_t xterm)
{
    const PlatformRect targets[2] = {{100, 100, 700, 500}, {200, 150, 900, 650}};
    const auto measure = [&](const char* name, xcb_window_t w) {
        xcb_size_hints_t hints{};
        xcb_icccm_get_wm_normal_hints_reply(bed.Connection(), xcb_icccm_get_wm_normal_hints(bed.Connection(), w),
                                            &hints, nullptr);
        const bool increments =
            (hints.flags & XCB_ICCCM_SIZE_HINT_P_RESIZE_INC) && hints.width_inc > 0 && hints.height_inc > 0;
        // Openbox's frame: 1 + 1 pixels wide, 20 + 5 pixels high.
        const auto granted = [&](int outer, int frame, int base, int inc) {
            const int client = outer - frame;
            return (increments ? base + (client - base) / inc * inc : client) + frame;
        };
        const xcb_atom_t moveResize = bed.Atom("_NET_MOVERESIZE_WINDOW");
        // A connection of the floor's own, which receives the window's ConfigureNotify.
        xcb_connection_t* raw = xcb_connect(bed.Display().toLatin1().constData(), nullptr);
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(raw, w, XCB_CW_EVENT_MASK, &mask);
        free(xcb_get_input_focus_reply(raw, xcb_get_input_focus(raw), nullptr));
        constexpr int kPlacements = 40;
        QElapsedTimer timer;
        qint64 placeNs = 0, bareNs = 0;
        // Alternated, so that both see the same load.
        for (int i = 0; i < kPlacements; ++i) {
            timer.restart();
            PlaceWindow(w, targets[i % 2], kInsertAfterTop);
            placeNs += timer.nsecsElapsed();

            const PlatformRect& t = targets[(i + 1) % 2];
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
            xcb_send_event(raw, 0, bed.Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char*>(&m));
            xcb_flush(raw);
            WaitForClientSize(raw, w, QSize(frame.width() - 2, frame.height() - 25));
            bareNs += timer.nsecsElapsed();
        }
        xcb_disconnect(raw);
        Ratio(qPrintable(QStringLiteral("%1: PlaceWindow vs bare _NET_MOVERESIZE_WINDOW until ConfigureNotify").arg(name)),
              MeanMs(placeNs, kPlacements), MeanMs(bareNs, kPlacements));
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
        printf("%s: PlaceWindow onto its own frame: %.3f ms\n", w == xterm ? "xterm" : "window without size hints",
               MeanMs(timer.nsecsElapsed(), kRepeats));
    }
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    XTestBed::Options options;
    options.twoMonitors = true;
    XTestBed bed(options);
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

    bed.Launch(XTestBed::TestClientPath(), {"--title", "Bench", "--count", "40", "--size", "200x150"});
    if (!bed.WaitUntil([&] { return ManagedWindows().size() == 40; }, 30000)) {
        fprintf(stderr, "bench: the 40 windows did not appear\n");
        return 1;
    }
    CaptureFigures(bed);

    bed.Launch(XTestBed::TestClientPath(), {"--title", "More", "--count", "10", "--size", "200x150"});
    if (!bed.WaitUntil([&] { return ManagedWindows().size() == 50; }, 30000)) {
        fprintf(stderr, "bench: the 50 windows did not appear\n");
        return 1;
    }
    EnumerationFigures(bed);
    const xcb_window_t plain = ManagedWindows().first();
    DragStepFigures(bed, plain);
    ProcessFigures();

    const xcb_window_t xterm =
        bed.LaunchAndWait(QStringLiteral("xterm"), {QStringLiteral("-T"), QStringLiteral("Bench xterm")},
                          QStringLiteral("Bench xterm"));
    if (!xterm) {
        fprintf(stderr, "bench: xterm did not appear\n");
        return 1;
    }
    PlacementFigures(bed, plain, xterm);
    WindowSystem::SetCurrent(nullptr);
    return 0;
}
