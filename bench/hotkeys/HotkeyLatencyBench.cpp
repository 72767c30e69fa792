// End-to-end hotkey latency: from an XTEST press of Ctrl+Alt+keypad 4 to the ConfigureNotify of the
// window the running program moved, beside the floor of the same resize asked of the window manager
// directly with _NET_MOVERESIZE_WINDOW, measured alternately in one run on one X session.
#include "RunningBrivane.h"
#include "XTestBed.h"
#include "desktop/x11/X11Reply.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include <poll.h>

namespace {

// The client's own size after a move: its width tells the cells of the Left cycle apart.
class Observer
{
public:
    Observer(xcb_connection_t* c, xcb_window_t w) : connection(c), window(w)
    {
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
        X11GeometryRequest g(connection, window);
        width = g ? g->width : 0;
    }
    /// Waits for a ConfigureNotify of the window that changes its width; false on timeout.
    bool WaitForResize(int timeoutMs)
    {
        const int before = width;
        QDeadlineTimer deadline(timeoutMs);
        while (true) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                if ((event->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY) {
                    const auto* configure = reinterpret_cast<xcb_configure_notify_event_t*>(event);
                    if (configure->window == window)
                        width = configure->width;
                }
                std::free(event);
            }
            if (width != before)
                return true;
            if (deadline.hasExpired())
                return false;
            pollfd p{xcb_get_file_descriptor(connection), POLLIN, 0};
            poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime())));
        }
    }

private:
    xcb_connection_t* connection;
    xcb_window_t window;
    int width = 0;
};

struct Figures
{
    double median = 0;
    double p99 = 0;
};

Figures Summarise(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    Figures f;
    if (ms.empty())
        return f;
    f.median = ms[ms.size() / 2];
    f.p99 = ms[std::min(ms.size() - 1, size_t(double(ms.size()) * 0.99))];
    return f;
}

int Run(int presses)
{
    XTestBed bed;
    QString error;
    if (!bed.Start(&error)) {
        std::fprintf(stderr, "test bed: %s\n", qPrintable(error));
        return 1;
    }
    RunningBrivane program(bed);
    if (!program.Start(&error)) {
        std::fprintf(stderr, "brivane: %s\n", qPrintable(error));
        return 1;
    }
    const xcb_window_t subject = bed.StartTestClient(QStringLiteral("Subject"), {QStringLiteral("--size"), QStringLiteral("500x400")});
    bed.Activate(subject);
    if (!subject || !bed.WaitUntil([&] { return bed.ActiveWindow() == subject; }, 10000)) {
        std::fprintf(stderr, "no active client window\n");
        return 1;
    }
    // Once the program holds the key, the measured presses start from the left half.
    if (!program.PressUntilGrabbed(subject, QStringLiteral("ctrl+alt+KP_4"), XK_KP_4) ||
        !bed.WaitUntil([&] { return bed.FrameGeometry(subject).width() == 959; }, 10000)) {
        std::fprintf(stderr, "the program did not take Ctrl+Alt+keypad 4\n");
        return 1;
    }

    // A connection of the benchmark's own, for the presses, the direct requests and the events.
    xcb_connection_t* c = xcb_connect(bed.Display().toLatin1().constData(), nullptr);
    const xcb_window_t root = bed.Root();
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    const auto keycode = [&](xcb_keysym_t keysym) {
        X11Owned<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols, keysym));
        return codes ? codes.get()[0] : xcb_keycode_t(0);
    };
    const xcb_keycode_t control = keycode(XK_Control_L), alt = keycode(XK_Alt_L), keypad4 = keycode(XK_KP_4);
    xcb_key_symbols_free(symbols);
    X11Pending<xcb_intern_atom, xcb_intern_atom_reply> moveResize(c, uint8_t(0), uint16_t(22), "_NET_MOVERESIZE_WINDOW");
    Observer observer(c, subject);
    X11Pending<xcb_get_input_focus, xcb_get_input_focus_reply>(c).get(); // the mask is in effect

    const auto fake = [&](uint8_t type, xcb_keycode_t key) { xcb_test_fake_input(c, type, key, XCB_CURRENT_TIME, root, 0, 0, 0); };
    const auto pressHotkey = [&] {
        fake(XCB_KEY_PRESS, control);
        fake(XCB_KEY_PRESS, alt);
        fake(XCB_KEY_PRESS, keypad4);
        fake(XCB_KEY_RELEASE, keypad4);
        fake(XCB_KEY_RELEASE, alt);
        fake(XCB_KEY_RELEASE, control);
        xcb_flush(c);
    };
    // The same kind of request the program sends: outer frame at (0, 0), with client widths that
    // differ from every cell of the Left cycle, so that each step is a resize.
    const int widths[] = {801, 701};
    int next = 0;
    const auto moveDirectly = [&] {
        xcb_client_message_event_t m{};
        m.response_type = XCB_CLIENT_MESSAGE;
        m.format = 32;
        m.window = subject;
        m.type = moveResize ? moveResize->atom : 0;
        m.data.data32[0] = 1 | (0xF << 8) | (2 << 12);
        m.data.data32[1] = 0;
        m.data.data32[2] = 0;
        m.data.data32[3] = quint32(widths[next++ % 2]);
        m.data.data32[4] = 1054;
        xcb_send_event(c, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&m));
        xcb_flush(c);
    };

    std::vector<double> hotkey, floor;
    QElapsedTimer clock;
    int lost = 0;
    for (int i = 0; i < presses && lost < 5; ++i) {
        clock.start();
        pressHotkey();
        if (observer.WaitForResize(5000))
            hotkey.push_back(clock.nsecsElapsed() / 1e6);
        else
            ++lost;
        clock.start();
        moveDirectly();
        if (observer.WaitForResize(5000))
            floor.push_back(clock.nsecsElapsed() / 1e6);
        else
            ++lost;
    }
    xcb_disconnect(c);
    if (lost >= 5) {
        std::fprintf(stderr, "presses stopped moving the window\n");
        return 1;
    }

    const Figures h = Summarise(hotkey), f = Summarise(floor);
    std::printf("hotkey press -> ConfigureNotify (%zu presses): median %.3f ms, p99 %.3f ms\n", hotkey.size(), h.median, h.p99);
    std::printf("bare _NET_MOVERESIZE_WINDOW   (%zu requests): median %.3f ms, p99 %.3f ms\n", floor.size(), f.median, f.p99);
    std::printf("ratio hotkey / floor: median %.2f, p99 %.2f\n", f.median > 0 ? h.median / f.median : 0.0,
                f.p99 > 0 ? h.p99 / f.p99 : 0.0);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int presses = argc > 1 ? std::max(1, std::atoi(argv[1])) : 300;
    return Run(presses);
}
