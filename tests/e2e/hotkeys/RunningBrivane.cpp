// Starting the real program on a test display and knowing when its hotkeys are in place.
#include "RunningBrivane.h"

#include <QDeadlineTimer>
#include <QDir>

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>

#include <csignal>
#include <cstdlib>
#include <memory>

#include <sys/wait.h>

namespace {
// Deleter for the replies xcb allocates with malloc, so that each one is released with std::free.
struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;
} // namespace

RunningBrivane::RunningBrivane(XTestBed& b) : bed(b) {}

RunningBrivane::~RunningBrivane()
{
    // A pid of 0 means the launch never happened or failed, so there is no process to kill.
    if (pid)
        bed.Kill(pid);
}

QString RunningBrivane::ProgramPath()
{
    return QStringLiteral(BRIVANE_PROGRAM_PATH);
}

bool RunningBrivane::IsRunning() const
{
    // Signal 0 only tests that the process exists, and a zombie still passes that test. waitpid
    // with WNOHANG returns 0 while the child runs, but once it has ended it reaps the child and
    // returns its pid, which makes this false.
    return pid && ::kill(pid_t(pid), 0) == 0 && waitpid(pid_t(pid), nullptr, WNOHANG) == 0;
}

bool RunningBrivane::Start(QString* error)
{
    // The program's own windows must be X11 windows; its data and instance lock stay in this test.
    qunsetenv("QT_QPA_PLATFORM");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folders.path() + QStringLiteral("/run")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(folders.path() + QStringLiteral("/data")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(folders.path() + QStringLiteral("/config")));
    QDir().mkpath(folders.path() + QStringLiteral("/run"));
    // Qt expects XDG_RUNTIME_DIR to be readable and writable by its owner only, so the folder gets
    // owner-only permissions.
    QFile::setPermissions(folders.path() + QStringLiteral("/run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    pid = bed.Launch(ProgramPath());
    if (!pid) {
        *error = QStringLiteral("cannot start ") + ProgramPath();
        return false;
    }
    // The lambda stores the found window in mainWindow as it polls. It also stops the wait at once
    // if the program has already ended, instead of waiting out the 20 seconds.
    bed.WaitUntil([this] { return (mainWindow = bed.FindWindow(QStringLiteral("Brivane"))) != 0 || !IsRunning(); }, 20000);
    if (!mainWindow) {
        *error = IsRunning() ? QStringLiteral("the main window did not appear") : QStringLiteral("brivane ended at start");
        return false;
    }
    if (!WaitForHotkeyGrab(20000)) {
        *error = QStringLiteral("brivane did not grab Ctrl+Alt+keypad 0");
        return false;
    }
    return true;
}

bool RunningBrivane::WaitForHotkeyGrab(int timeoutMs)
{
    // A connection of its own, so any key press event read below can only come from this probe's
    // window.
    xcb_connection_t* c = xcb_connect(bed.Display().toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(c)) {
        xcb_disconnect(c);
        return false;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const xcb_window_t probe = xcb_generate_id(c);
    // The values follow the order of the mask bits: override-redirect comes before the event mask.
    // Override-redirect keeps the window manager from managing the probe.
    const uint32_t values[] = {1, XCB_EVENT_MASK_KEY_PRESS};
    xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 8, 8, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_OVERRIDE_REDIRECT | XCB_CW_EVENT_MASK, values);
    xcb_map_window(c, probe);

    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(c);
    // The call returns a malloc'd list of keycodes, or null. Only the first keycode is used. If
    // KP_0 has no keycode, keycode is 0, the loop never runs and the result is false.
    Reply<xcb_keycode_t> keypad0(xcb_key_symbols_get_keycode(symbols, XK_KP_0));
    xcb_key_symbols_free(symbols);
    const xcb_keycode_t keycode = keypad0 ? keypad0.get()[0] : 0;

    bool grabbed = false;
    QDeadlineTimer deadline(timeoutMs);
    while (keycode && !grabbed && !deadline.hasExpired() && IsRunning()) {
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, probe, XCB_CURRENT_TIME);
        Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        // The focus can be refused or taken elsewhere. In that case no key is pressed, and the
        // loop tries again until the deadline passes or the program ends.
        if (!focus || focus->focus != probe)
            continue;
        bed.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QStringLiteral("ctrl+alt+KP_0")});
        // xdotool has ended, so the server has handled its presses; after this round-trip every
        // event they gave this connection is here.
        focus.reset(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        bool reached = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            // Masking with 0x7f drops the bit that marks events sent by another client, so sent
            // presses count as well.
            reached = reached || ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
                                  reinterpret_cast<xcb_key_press_event_t*>(event)->detail == keycode);
            std::free(event);
        }
        // The press is grabbed when it did not reach the probe while the probe kept the focus.
        grabbed = !reached && focus && focus->focus == probe;
    }
    xcb_destroy_window(c, probe);
    xcb_disconnect(c);
    return grabbed;
}
