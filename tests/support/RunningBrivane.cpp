// Starting the real program on a test display and knowing when its hotkeys are in place.
#include "RunningBrivane.h"

#include <QDeadlineTimer>
#include <QFile>

#include <csignal>
#include <cstdlib>
#include <memory>

#include <poll.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {
struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;
} // namespace

RunningBrivane::RunningBrivane(XTestBed& b) : bed(b) {}

RunningBrivane::~RunningBrivane()
{
    if (pid && status < 0)
        bed.Kill(pid);
}

bool RunningBrivane::IsRunning() const
{
    if (!pid || status >= 0)
        return false;
    int wstatus = 0;
    if (waitpid(pid_t(pid), &wstatus, WNOHANG) != pid_t(pid))
        return ::kill(pid_t(pid), 0) == 0;
    status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    return false;
}

void RunningBrivane::Signal(int signal) const
{
    if (pid && status < 0)
        ::kill(pid_t(pid), signal);
}

int RunningBrivane::ExitStatus(int timeoutMs) const
{
    if (!IsRunning())
        return status;
    // A process descriptor becomes readable when the process ends; this works without the X
    // server too (a test may have ended it).
    const int fd = int(syscall(SYS_pidfd_open, pid_t(pid), 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, timeoutMs);
        close(fd);
    } else {
        bed.WaitUntil([this] { return !IsRunning(); }, timeoutMs);
    }
    IsRunning();
    return status;
}

bool RunningBrivane::Start(QString* error)
{
    // The program's own windows must be X11 windows (the test process itself runs offscreen).
    qunsetenv("QT_QPA_PLATFORM");
    pid = bed.Launch(XTestBed::BrivanePath());
    if (!pid) {
        *error = QStringLiteral("cannot start ") + XTestBed::BrivanePath();
        return false;
    }
    // The main window is shown after the backend exists, so from now on the program follows the
    // active window.
    const bool shown = bed.WaitUntil(
        [this] { return bed.FindWindow(QStringLiteral("Brivane")) != 0 || !IsRunning(); }, 20000);
    if (!shown || !IsRunning()) {
        *error = IsRunning() ? QStringLiteral("the main window did not appear") : QStringLiteral("brivane ended at start");
        return false;
    }
    return true;
}

bool RunningBrivane::PressUntilGrabbed(xcb_window_t focused, const QString& keys, xcb_keysym_t keysym, int timeoutMs)
{
    // A connection of its own that sees the key presses delivered to the focused window.
    xcb_connection_t* c = xcb_connect(bed.Display().toLatin1().constData(), nullptr);
    const xcb_keycode_t keycode = bed.Keycode(keysym);
    const uint32_t mask = XCB_EVENT_MASK_KEY_PRESS;
    xcb_change_window_attributes(c, focused, XCB_CW_EVENT_MASK, &mask);

    bool grabbed = false;
    QDeadlineTimer deadline(timeoutMs);
    while (keycode && !grabbed && !deadline.hasExpired() && IsRunning() && !xcb_connection_has_error(c)) {
        Reply<xcb_get_input_focus_reply_t> focus(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        // The program learns which window to move from _NET_ACTIVE_WINDOW, which some window
        // managers (icewm) publish a moment after they set the input focus: a press in between
        // would find no window to move.
        if (!focus || focus->focus != focused || bed.ActiveWindow() != focused) {
            bed.Activate(focused);
            bed.WaitUntil([&] { return bed.ActiveWindow() == focused; }, 1000);
            continue;
        }
        if (!bed.Key(keys))
            break;
        // xdotool has ended, so the server has handled its presses; after this round-trip every
        // event they gave this connection is here.
        focus.reset(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        bool reached = false;
        while (xcb_generic_event_t* event = xcb_poll_for_event(c)) {
            reached = reached || ((event->response_type & 0x7f) == XCB_KEY_PRESS &&
                                  reinterpret_cast<xcb_key_press_event_t*>(event)->detail == keycode);
            std::free(event);
        }
        // Grabbed: the press did not reach the window although it kept the focus.
        grabbed = !reached && focus && focus->focus == focused;
    }
    xcb_disconnect(c);
    return grabbed;
}

int RunningBrivane::StoredSnapshots() const
{
    const QString path = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/VarnelStudio/Brivane/snapshots");
    if (!QFile::exists(path))
        return -1;
    QString names;
    if (bed.Run(QStringLiteral("unzip"), {QStringLiteral("-Z1"), path}, &names) != 0)
        return -2;
    int count = 0;
    for (const QString& name : names.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
        count += name.endsWith(QStringLiteral("ss")) ? 0 : 1;
    return count;
}
