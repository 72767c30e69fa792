// The end-to-end test bed: private Xvfb + a window manager, launched clients, and direct X reads.
#include "XTestBed.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <xcb/xcb_icccm.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

// The process's own environment, which Spawn passes on to each child after the entries it is
// given.
extern char** environ;

namespace {
// Releases xcb replies and errors, which the library allocates with malloc and leaves to the
// caller to free.
struct FreeDeleter
{
    void operator()(void* p) const { free(p); }
};
// Owns one xcb reply, so it is freed on every return path, including the early ones.
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

// Action codes of a _NET_WM_STATE client message as EWMH defines them: remove a state, or add it.
constexpr quint32 kNetWmStateRemove = 0;
constexpr quint32 kNetWmStateAdd = 1;

// Waits up to `ms` for a child to end; kills it when it does not.
void EndProcess(qint64 pid, int signal, int ms)
{
    // Zero is what Spawn returns on failure and what Stop and KillServer leave behind. kill with
    // zero or a negative pid would signal a whole process group rather than one child.
    if (pid <= 0)
        return;
    ::kill(pid_t(pid), signal);
    QDeadlineTimer deadline(ms);
    while (true) {
        const pid_t r = waitpid(pid_t(pid), nullptr, WNOHANG);
        // ECHILD means the pid is no child of this process or has already been reaped elsewhere
        // (RunningBrivane reaps its program itself), so there is nothing left to wait for.
        if (r == pid_t(pid) || (r < 0 && errno == ECHILD))
            return;
        // SIGKILL cannot be caught, so the blocking waitpid then reaps the child. Example:
        // EndProcess(pid, SIGTERM, 2000) checks every 2 ms for two seconds before it forces the
        // end.
        if (deadline.hasExpired()) {
            ::kill(pid_t(pid), SIGKILL);
            waitpid(pid_t(pid), nullptr, 0);
            return;
        }
        // A process's end gives no event to wait on here; look again shortly.
        usleep(2000);
    }
}

// TestMain sets this variable by default before any test runs; the compiled-in path applies only
// when it is unset.
QString SourceDir()
{
    return qEnvironmentVariable("BRIVANE_SOURCE_DIR", QStringLiteral(BRIVANE_SOURCE_DIR_DEFAULT));
}

// Reads what a child writes to the pipe `fd` until a newline (or the deadline); closes `fd`.
QByteArray ReadLine(int fd, int timeoutMs)
{
    QByteArray line;
    QDeadlineTimer deadline(timeoutMs);
    while (!line.endsWith('\n') && !deadline.hasExpired()) {
        pollfd p{fd, POLLIN, 0};
        // poll waits at least 1 ms, so a deadline that has almost run out does not become a busy
        // poll with timeout 0. A timeout or an interrupted poll just loops back to the deadline
        // check.
        if (poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime()))) <= 0)
            continue;
        char buffer[256];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        // End of file (the child closed its end, usually by exiting) or a read error ends the loop
        // with whatever has arrived.
        if (n <= 0)
            break;
        line.append(buffer, int(n));
    }
    close(fd);
    // Only a complete line counts: "99\n" gives "99". A partial line gives an empty array, and so
    // does a silent or closed pipe, which every caller reports as a failed start.
    return line.endsWith('\n') ? line.trimmed() : QByteArray();
}

// How a window manager starts under Xvfb.
struct WindowManagerEntry
{
    // The key that Options::windowManager and BRIVANE_TEST_WM select by. Several entries may share
    // one program (xfwm4 twice, fluxbox through sh).
    QString name;
    // Looked up in PATH by posix_spawnp.
    QString program;
    QStringList args;
    bool sessionBus = false;     // wants a session bus (its settings or its own services)
    bool compositor = false;     // ready only once it owns _NET_WM_CM_S0
    bool followsMonitors = true; // places windows by the RandR monitors, not only by the outputs
    QStringList environment;     // "NAME=value" for its process only
    bool panel = false;          // draws a panel of its own (task bar, tool bar) a moment after it is ready
    QByteArray config = {};      // when set: written to a file in the session, whose path ends the arguments
    bool tiling = false;         // lays out every window itself and keeps it in its tile
};

// i3 without key bindings (they would take keys the tests press), without a bar (it would hold the
// tray and take room the tests do not expect), without focus following the pointer or the pointer
// following the focus (tests move the pointer and activate windows themselves). The first line
// names the format: without it i3 takes the file for an old one and shows a bar that says so.
const char kI3Config[] = "# i3 config file (v4)\n"
                         "font pango:DejaVu Sans 8\n"
                         "focus_follows_mouse no\n"
                         "mouse_warping none\n"
                         "focus_on_window_activation focus\n";

// Built on the first call and kept for the life of the process, so SourceDir reads the environment
// after main has set its defaults. The fields follow WindowManagerEntry's order: name, program,
// args, sessionBus, compositor, followsMonitors, environment, then panel, config and tiling where
// they are given.
const QVector<WindowManagerEntry>& KnownWindowManagers()
{
    static const QVector<WindowManagerEntry> entries = {
        {"openbox", "openbox", {"--config-file", SourceDir() + "/scripts/openbox-rc.xml"}, false, false, true, {}},
        {"metacity", "metacity", {"--replace"}, true, false, true, {}},
        {"mutter", "mutter", {"--x11", "--replace"}, true, false, false, {}},
        // Without QT_QPA_PLATFORM=xcb it would pick up the tests' offscreen platform.
        {"kwin", "kwin_x11", {"--replace"}, true, false, false, {"QT_QPA_PLATFORM=xcb"}},
        {"xfwm4", "xfwm4", {"--compositor=off"}, true, false, false, {}},
        {"xfwm4-compositor", "xfwm4", {"--compositor=on"}, true, true, false, {}},
        {"marco", "marco", {"--replace"}, true, false, true, {}},
        {"icewm", "icewm", {}, false, false, true, {}, true},
        // Its default style sets a wallpaper through a helper that, lacking an image viewer, shows an
        // error window which takes the focus and a place in the client list: an overlay in its
        // private home turns the wallpaper off. Its auto-raise lifts the focused window again a
        // moment after a move, a timer that tests of restacking would race: turned off as well. And
        // it takes two presses anywhere on a title bar within its double-click interval for a double
        // click, which shades the window: the tests' drags follow one another faster than a person's.
        // Settings a test bed's options ask for (init.local) come last.
        {"fluxbox", "sh",
         {"-c", "mkdir -p \"$HOME/.fluxbox\" && echo 'background: none' > \"$HOME/.fluxbox/overlay\" && "
                "{ cat /etc/X11/fluxbox/init; echo; echo 'session.screen0.autoRaise: false'; "
                "echo 'session.doubleClickInterval: 0'; } > \"$HOME/.fluxbox/init\" && "
                "{ cat \"$HOME/.fluxbox/init.local\" || true; } >> \"$HOME/.fluxbox/init\" 2>/dev/null && exec fluxbox"},
         false, false, true, {}, true},
        {"i3", "i3", {"-c"}, false, false, true, {}, false, kI3Config, true},
    };
    return entries;
}

// How each window manager that offers it is set up to move an outline and the window only once
// the button is released: a shell command run in its environment (private home and session bus)
// before it starts. Metacity, mutter and KWin always move the window itself.
QString OutlineMoveSetup(const QString& windowManager)
{
    // The prefix covers both xfwm4 entries, with and without the compositor.
    if (windowManager.startsWith(QLatin1String("xfwm4")))
        return QStringLiteral("xfconf-query -c xfwm4 -p /general/box_move -n -t bool -s true");
    if (windowManager == QLatin1String("marco"))
        return QStringLiteral("gsettings set org.mate.Marco.general reduced-resources true");
    if (windowManager == QLatin1String("icewm"))
        return QStringLiteral("mkdir -p \"$HOME/.icewm\" && echo OpaqueMove=0 >> \"$HOME/.icewm/preferences\"");
    if (windowManager == QLatin1String("fluxbox"))
        return QStringLiteral("mkdir -p \"$HOME/.fluxbox\" && "
                              "echo 'session.screen0.opaqueMove: false' >> \"$HOME/.fluxbox/init.local\"");
    // Empty for the other window managers, which OffersOutlineMoves reads as "no outline moves".
    return QString();
}

// A linear search by name. The pointer refers into the static table, so it stays valid for the
// whole process; it is null for an unknown name.
const WindowManagerEntry* FindWindowManager(const QString& name)
{
    for (const WindowManagerEntry& entry : KnownWindowManagers())
        if (entry.name == name)
            return &entry;
    return nullptr;
}
} // namespace

// In table order. StartWindowManager lists these names when it is given an unknown one.
QStringList XTestBed::WindowManagers()
{
    QStringList names;
    for (const WindowManagerEntry& entry : KnownWindowManagers())
        names.append(entry.name);
    return names;
}

XTestBed::XTestBed() : XTestBed(Options()) {}

// An explicit option wins over BRIVANE_TEST_WM, which wins over openbox. An unknown name is
// reported only when Start reaches StartWindowManager.
XTestBed::XTestBed(const Options& o) : options(o)
{
    wmName = options.windowManager;
    if (wmName.isEmpty())
        wmName = qEnvironmentVariable("BRIVANE_TEST_WM", QStringLiteral("openbox"));
}

// Ending everything is tied to destruction, so a test that fails part way still ends every child
// and the server.
XTestBed::~XTestBed()
{
    Stop();
}

// These paths are fixed at build time by the build's definitions, not looked up at run time.
QString XTestBed::TestClientPath()
{
    return QStringLiteral(BRIVANE_TESTCLIENT_PATH);
}

QString XTestBed::BrivanectlPath()
{
    return QStringLiteral(BRIVANE_CTL_PATH);
}

QString XTestBed::BrivanePath()
{
    return QStringLiteral(BRIVANE_APP_PATH);
}

bool XTestBed::Start(QString* error)
{
    QString localError;
    // Callers may pass null. Errors then go to a local string, so every step can still write one.
    QString& e = error ? *error : localError;
    // A fresh temporary folder for each start, removed when the QTemporaryDir is destroyed. The
    // XDG variables below point into it, so the data that the programs write through them lands
    // here.
    session = std::make_unique<QTemporaryDir>();
    if (!session->isValid()) {
        e = QStringLiteral("cannot create a session folder");
        return false;
    }
    // Owner-only access, which the XDG base directory rules require of the runtime folder (mode
    // 700). The other two folders get the same.
    QFile::setPermissions(session->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char* variable : {"XDG_RUNTIME_DIR", "XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
        // Each variable names its folder in lower case: XDG_DATA_HOME becomes
        // <session>/xdg_data_home. qputenv makes every later child inherit it, including the
        // program whose snapshot store RunningBrivane looks for under XDG_DATA_HOME.
        const QString folder = session->filePath(QString::fromLatin1(variable).toLower());
        QDir().mkpath(folder);
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv(variable, folder.toLocal8Bit());
    }
    // The order of steps matters. The server comes first because it sets DISPLAY; xrandr needs the
    // display; the window manager starts after the monitors are defined; and the dock comes last,
    // once a window manager is there to manage it.
    if (!StartServer(&e))
        return false;
    if (options.sessionBus) {
        if (!StartSessionBus(&e))
            return false;
        // Exported for the whole test process, so later children and the code under test use the
        // private bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", busAddress.toLatin1());
    }
    if (options.twoMonitors && !SetUpMonitors(&e))
        return false;
    if (!StartWindowManager(&e))
        return false;
    if (options.dock) {
        // value() gives an empty QRect for a monitor index out of range, which is reported just
        // below.
        const QRect monitor = Monitors().value(options.dockMonitor);
        if (monitor.isEmpty()) {
            e = QStringLiteral("there is no monitor %1 for the dock").arg(options.dockMonitor);
            return false;
        }
        // The union of all monitors is the root's extent. Example with two monitors: monitor 1
        // ends at y 1023 while the root ends at 1079, so it gets a test-client dock; monitor 0, or
        // a single monitor, gets trayer.
        QRect root;
        for (const QRect& m : Monitors())
            root |= m;
        if (monitor.bottom() != root.bottom()) {
            if (!StartDock(Qt::BottomEdge, options.dockMonitor, 32, &dockPid)) {
                e = QStringLiteral("the dock (test client) did not appear");
                return false;
            }
            // Start returns here. StartDock has already waited for its dock to be listed, placed
            // and given a strut.
            return true;
        }
        dockPid = Spawn(QStringLiteral("trayer"),
                        {"--edge", "bottom", "--align", "center", "--height", "32", "--widthtype", "percent",
                         "--width", "100", "--SetDockType", "true", "--SetPartialStrut", "true", "--transparent",
                         "false", "--tint", "0x303030", "--monitor", QString::number(options.dockMonitor)});
        // Recorded as a child, so Stop ends it.
        children.append(dockPid);
        const bool docked = WaitUntil(
            [this] {
                for (xcb_window_t w : StackingTopFirst()) {
                    // Trayer publishes an empty strut first and its height a moment later.
                    const QVector<quint32> strut = Cardinals(w, "_NET_WM_STRUT_PARTIAL");
                    // Ready only when all of these hold: the window is of dock type, its partial
                    // strut has all 12 values with a nonzero bottom (index 3), and it is listed
                    // and viewable.
                    if (Cardinals(w, "_NET_WM_WINDOW_TYPE").contains(Atom("_NET_WM_WINDOW_TYPE_DOCK")) &&
                        strut.size() == 12 && strut[3] > 0 && IsDocked(w))
                        return true;
                }
                return false;
            },
            10000);
        if (!docked) {
            e = QStringLiteral("the dock (trayer) did not appear");
            return false;
        }
    }
    return true;
}

// Fixed layouts that match the screen StartServer asks Xvfb for (1920 + 1280 = 3200 wide, the
// taller 1080 high) and the monitors SetUpMonitors defines.
QVector<QRect> XTestBed::Monitors() const
{
    if (options.twoMonitors)
        return {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    return {QRect(0, 0, 1920, 1080)};
}

xcb_window_t XTestBed::StartDock(Qt::Edge edge, int monitor, int thickness, qint64* pid)
{
    const QRect m = Monitors().value(monitor);
    // Returns 0 for an unknown monitor or a thickness that is not positive; callers test the
    // returned window for zero.
    if (m.isEmpty() || thickness <= 0)
        return 0;
    QRect place;
    QString side;
    // The dock lies along the chosen inner edge of the monitor. QRect's right() and bottom() are
    // the last pixel, hence the + 1. Example: monitor 1 at (1920, 0, 1280 x 1024) with thickness
    // 32 at the bottom gives (1920, 992, 1280 x 32).
    switch (edge) {
    case Qt::LeftEdge:
        place = QRect(m.left(), m.top(), thickness, m.height()), side = QStringLiteral("left");
        break;
    case Qt::RightEdge:
        place = QRect(m.right() + 1 - thickness, m.top(), thickness, m.height()), side = QStringLiteral("right");
        break;
    case Qt::TopEdge:
        place = QRect(m.left(), m.top(), m.width(), thickness), side = QStringLiteral("top");
        break;
    case Qt::BottomEdge:
        place = QRect(m.left(), m.bottom() + 1 - thickness, m.width(), thickness), side = QStringLiteral("bottom");
        break;
    }
    // The title is what finds the window, so docks on different sides or monitors each have their
    // own.
    const QString title = QStringLiteral("Dock %1 %2").arg(side).arg(monitor);
    const qint64 started =
        Launch(TestClientPath(), {"--title", title, "--class", "brivane-dock", "--dock", side, "--pos",
                                  QStringLiteral("%1,%2").arg(place.x()).arg(place.y()), "--size",
                                  QStringLiteral("%1x%2").arg(place.width()).arg(place.height())});
    if (!started)
        return 0;
    if (pid)
        *pid = started;
    xcb_window_t found = 0;
    // In place means the window manager lists and shows the window, its frame lies exactly where
    // asked, and it has published a 12-value strut. found keeps the last window seen, for the
    // warning below.
    const bool docked = WaitUntil(
        [&] {
            found = FindWindow(title);
            return found && IsDocked(found) && FrameGeometry(found) == place &&
                   Cardinals(found, "_NET_WM_STRUT_PARTIAL").size() == 12;
        },
        10000);
    // A miss is only logged here, with what was seen; the caller gets 0 and decides what to do.
    if (!docked)
        qWarning("dock \"%s\" not in place: %s, frame %d,%d %dx%d, strut %d values, wanted %d,%d %dx%d", qPrintable(title),
                 found ? (IsDocked(found) ? "listed and shown" : "not shown") : "no window", FrameGeometry(found).x(),
                 FrameGeometry(found).y(), FrameGeometry(found).width(), FrameGeometry(found).height(),
                 int(Cardinals(found, "_NET_WM_STRUT_PARTIAL").size()), place.x(), place.y(), place.width(),
                 place.height());
    return docked ? found : 0;
}

bool XTestBed::StartServer(QString* error)
{
    int fds[2];
    // O_CLOEXEC on both ends keeps the pipe out of every other child; only the write end is made
    // inheritable, just below.
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = QStringLiteral("pipe failed");
        return false;
    }
    // The write end goes to Xvfb, which writes its display number there once it accepts clients.
    fcntl(fds[1], F_SETFD, 0);
    // The screen is the union of the monitors, at depth 24.
    const QString size = options.twoMonitors ? QStringLiteral("3200x1080x24") : QStringLiteral("1920x1080x24");
    // -nolisten tcp keeps the server to local connections. -noreset keeps it from resetting, and
    // losing its properties and monitors, when its last client disconnects.
    QStringList args{QStringLiteral("-displayfd"), QString::number(fds[1]), QStringLiteral("-screen"),
                     QStringLiteral("0"),          size,                    QStringLiteral("-nolisten"),
                     QStringLiteral("tcp"),        QStringLiteral("-noreset")};
    // Turns RandR and X-Resource off, so the server offers neither of them.
    if (options.withoutOptionalExtensions)
        args << QStringLiteral("-extension") << QStringLiteral("RANDR") << QStringLiteral("-extension")
             << QStringLiteral("X-Resource");
    serverPid = Spawn(QStringLiteral("Xvfb"), args);
    // The parent closes its copy of the write end at once. If Xvfb dies before writing, the pipe
    // then reaches end of file and ReadLine returns without waiting out the 15 seconds.
    close(fds[1]);
    const QByteArray number = ReadLine(fds[0], 15000);
    if (number.isEmpty()) {
        *error = QStringLiteral("Xvfb did not start");
        return false;
    }
    // Example: "99" gives ":99". DISPLAY is exported, so every later child, and every run through
    // Run, reaches this server.
    display = QStringLiteral(":") + QString::fromLatin1(number);
    qputenv("DISPLAY", display.toLatin1());

    // xcb_connect returns a connection object even on failure, so only the error check tells
    // whether it worked.
    connection = xcb_connect(display.toLatin1().constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        *error = QStringLiteral("cannot connect to ") + display;
        return false;
    }
    // The root of the first screen; Xvfb was given only screen 0.
    root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    // Property changes on the root (client list, active window, work area) and substructure events
    // are what wake WaitUntil, which reads them through DrainEvents.
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    // A round trip ensures the event mask is in place before anything waits on events.
    Sync();
    return true;
}

bool XTestBed::SetUpMonitors(QString* error)
{
    QString err;
    // Each spec reads width in pixels/millimetres x height in pixels/millimetres + x + y, which
    // gives about 96 DPI for both monitors. The first monitor is marked primary with * and takes
    // the screen output; the second takes none.
    if (Run(QStringLiteral("xrandr"), {"--setmonitor", "*M1", "1920/508x1080/286+0+0", "screen"}, nullptr, &err) != 0 ||
        Run(QStringLiteral("xrandr"), {"--setmonitor", "M2", "1280/338x1024/270+1920+0", "none"}, nullptr, &err) != 0) {
        *error = QStringLiteral("xrandr --setmonitor failed: ") + err;
        return false;
    }
    return true;
}

bool XTestBed::StartSessionBus(QString* error)
{
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        *error = QStringLiteral("pipe failed");
        return false;
    }
    fcntl(fds[1], F_SETFD, 0);
    // A socket inside the private session. dbus-daemon prints its full address on the inherited
    // descriptor once it listens, as Xvfb does with its display number.
    const QString socket = session->filePath(QStringLiteral("bus"));
    // Recorded as a child, so Stop ends it; its stderr goes to dbus.log in the session.
    children.append(Spawn(QStringLiteral("dbus-daemon"),
                          {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nopidfile"),
                           QStringLiteral("--address=unix:path=") + socket,
                           QStringLiteral("--print-address=") + QString::number(fds[1])},
                          {}, session->filePath(QStringLiteral("dbus.log"))));
    close(fds[1]);
    // An empty address means no full line arrived within ten seconds, or the daemon exited before
    // writing one.
    busAddress = QString::fromLatin1(ReadLine(fds[0], 10000));
    if (busAddress.isEmpty()) {
        *error = QStringLiteral("the session bus (dbus-daemon) did not start");
        return false;
    }
    return true;
}

bool XTestBed::StartWindowManager(QString* error)
{
    const WindowManagerEntry* entry = FindWindowManager(wmName);
    if (!entry) {
        *error = QStringLiteral("unknown window manager \"%1\" (known: %2)").arg(wmName, WindowManagers().join(", "));
        return false;
    }
    // Times the start for wmStartMs.
    QElapsedTimer clock;
    clock.start();
    // Its settings and caches stay in the private session; a bus of its own when it wants one.
    QStringList environment = entry->environment;
    // HOME is overridden for this process only: Spawn puts these entries ahead of the inherited
    // ones.
    environment << QStringLiteral("HOME=") + session->path();
    // A bus is added when the entry wants one or when Start has already made one. A bus started
    // here is not exported to the test process; it is only handed to the window manager.
    if (entry->sessionBus || !busAddress.isEmpty()) {
        if (busAddress.isEmpty() && !StartSessionBus(error))
            return false;
        environment << QStringLiteral("DBUS_SESSION_BUS_ADDRESS=") + busAddress;
    }
    QStringList args = entry->args;
    // The configuration is written to <session>/wm.config and its path becomes the last argument:
    // for i3 this gives "-c <path>".
    if (!entry->config.isEmpty()) {
        QFile config(session->filePath(QStringLiteral("wm.config")));
        if (!config.open(QIODevice::WriteOnly) || config.write(entry->config) != entry->config.size()) {
            *error = QStringLiteral("cannot write the configuration of %1").arg(wmName);
            return false;
        }
        args << config.fileName();
    }
    const QString log = session->filePath(QStringLiteral("wm.log"));
    // The setup shell runs to completion before the window manager starts, with the same
    // environment, so the settings it writes land in the private home or on the private bus. Any
    // failure to spawn or a nonzero exit fails the whole start.
    if (options.outlineMoves && OffersOutlineMoves()) {
        const qint64 setup = Spawn(QStringLiteral("sh"), {QStringLiteral("-c"), OutlineMoveSetup(wmName)}, environment, log);
        int status = -1;
        if (!setup || waitpid(pid_t(setup), &status, 0) != pid_t(setup) || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            *error = QStringLiteral("cannot set %1 up for outline moves").arg(wmName);
            return false;
        }
    }
    const qint64 pid = Spawn(entry->program, args, environment, log);
    if (!pid) {
        *error = QStringLiteral("cannot start %1 (is it installed?)").arg(entry->program);
        return false;
    }
    children.append(pid);
    // With a program to start alongside, StartAlongside decides readiness instead of the probe
    // below, and the panel wait and wmStartMs are skipped.
    if (!options.alongside.isEmpty())
        return StartAlongside(pid, error);
    // On failure the error carries the last 2000 bytes of the window manager's stderr.
    if (!WaitForWindowManager(entry->compositor)) {
        QFile file(log);
        file.open(QIODevice::ReadOnly);
        *error = QStringLiteral("%1 did not become ready; its last words: %2")
                     .arg(wmName, QString::fromLocal8Bit(file.readAll().right(2000)));
        return false;
    }
    // Tests compare work areas with the room the panel leaves: wait until it took its room.
    const QRect whole(0, 0, int(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->width_in_pixels),
                      int(xcb_setup_roots_iterator(xcb_get_setup(connection)).data->height_in_pixels));
    // whole is the root's full size. A panel makes the published _NET_WORKAREA differ from it,
    // which is the sign that the panel has taken its room.
    if (entry->panel && !WaitUntil(
                            [&] {
                                const QVector<quint32> a = Cardinals(root, "_NET_WORKAREA");
                                return a.size() >= 4 && QRect(int(a[0]), int(a[1]), int(a[2]), int(a[3])) != whole;
                            },
                            10000)) {
        *error = QStringLiteral("%1 did not reserve room for its panel").arg(wmName);
        return false;
    }
    wmStartMs = clock.elapsed();
    // The work area as first published at start. PanelFreeArea and WorkAreaMeets compare against
    // this snapshot, not against the current value.
    wmWorkArea = WorkArea();
    return true;
}

// Example: a work area of (0, 0, 1920 x 1048) gives monitor 0 as (0, 0, 1920 x 1048) and monitor 1
// whole, as (1920, 0, 1280 x 1024).
QRect XTestBed::PanelFreeArea(int monitor) const
{
    // A work area that misses the monitor says nothing of it (xfwm4 sees only the first output).
    const QRect m = Monitors().value(monitor);
    return wmWorkArea.intersects(m) ? m & wmWorkArea : m;
}

// True while no work area was published at all. Otherwise true only when the work area overlaps
// the monitor.
bool XTestBed::WorkAreaMeets(int monitor) const
{
    return wmWorkArea.isNull() || wmWorkArea.intersects(Monitors().value(monitor));
}

// The first four values, (x, y, width, height), are desktop 0's area, since _NET_WORKAREA holds
// one rectangle per desktop. A null QRect means none was published.
QRect XTestBed::WorkArea()
{
    const QVector<quint32> area = Cardinals(root, "_NET_WORKAREA");
    return area.size() >= 4 ? QRect(int(area[0]), int(area[1]), int(area[2]), int(area[3])) : QRect();
}

// An unknown window manager counts as not following monitors; Tiles treats it the same way.
bool XTestBed::FollowsMonitors() const
{
    const WindowManagerEntry* entry = FindWindowManager(wmName);
    return entry && entry->followsMonitors;
}

bool XTestBed::OffersOutlineMoves() const
{
    return !OutlineMoveSetup(wmName).isEmpty();
}

bool XTestBed::Tiles() const
{
    const WindowManagerEntry* entry = FindWindowManager(wmName);
    return entry && entry->tiling;
}

// Atom interns the name, so the atom need not exist beforehand.
bool XTestBed::Supports(const char* atom)
{
    return Cardinals(root, "_NET_SUPPORTED").contains(Atom(atom));
}

// A compositing manager owns the _NET_WM_CM_S0 selection for screen 0 while it runs; a failed
// query reads as no compositor.
bool XTestBed::HasCompositor()
{
    Reply<xcb_get_selection_owner_reply_t> r(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, Atom("_NET_WM_CM_S0")), nullptr));
    return r && r->owner != XCB_WINDOW_NONE;
}

// A system tray owns the _NET_SYSTEM_TRAY_S0 selection for screen 0.
bool XTestBed::HasSystemTray()
{
    Reply<xcb_get_selection_owner_reply_t> r(xcb_get_selection_owner_reply(
        connection, xcb_get_selection_owner(connection, Atom("_NET_SYSTEM_TRAY_S0")), nullptr));
    return r && r->owner != XCB_WINDOW_NONE;
}

// The EWMH check: the root names a window, and that window must name itself. A stale root property
// whose window is gone reads as not named, because reading the property from the missing window
// gives nothing.
bool XTestBed::WindowManagerNamed()
{
    const QVector<quint32> check = Cardinals(root, "_NET_SUPPORTING_WM_CHECK");
    if (check.isEmpty())
        return false;
    const QVector<quint32> self = Cardinals(check.first(), "_NET_SUPPORTING_WM_CHECK");
    return !self.isEmpty() && self.first() == check.first();
}

bool XTestBed::StartAlongside(qint64 wmPid, QString* error)
{
    // holdWindowManagerUntil is a predicate on this bed. When it is set, the window manager is
    // frozen with SIGSTOP from the moment it has named itself until the predicate holds, so the
    // other program runs meanwhile while the window manager cannot react.
    const bool hold = bool(options.holdWindowManagerUntil);
    if (hold && !WaitUntil([this] { return WindowManagerNamed(); }, 30000)) {
        *error = QStringLiteral("%1 did not name itself").arg(wmName);
        return false;
    }
    if (hold)
        ::kill(pid_t(wmPid), SIGSTOP);
    // Started without arguments and with the inherited environment; its stderr goes to
    // alongside.log.
    alongsidePid = Spawn(options.alongside, {}, {}, session->filePath(QStringLiteral("alongside.log")));
    if (alongsidePid)
        children.append(alongsidePid);
    // Without a hold there is nothing to wait for here; the naming wait below is then the only
    // readiness check.
    const bool reached = !hold || (alongsidePid && WaitUntil([this] { return options.holdWindowManagerUntil(*this); }, 30000));
    // Resumed whatever the wait gave, so a failed wait never leaves the window manager stopped.
    if (hold)
        ::kill(pid_t(wmPid), SIGCONT);
    if (!alongsidePid || !reached) {
        *error = alongsidePid ? QStringLiteral("%1 did not come as far as asked").arg(options.alongside)
                              : QStringLiteral("cannot start ") + options.alongside;
        return false;
    }
    if (!WaitUntil([this] { return WindowManagerNamed(); }, 30000)) {
        *error = QStringLiteral("%1 did not name itself").arg(wmName);
        return false;
    }
    // No probe window and no panel wait on this path: the work area is taken as soon as the window
    // manager has named itself.
    wmWorkArea = WorkArea();
    return true;
}

bool XTestBed::WaitForWindowManager(bool compositor)
{
    // A compositing entry is ready only once it also owns the compositor selection.
    const bool named =
        WaitUntil([this, compositor] { return WindowManagerNamed() && (!compositor || HasCompositor()); }, 30000);
    if (!named)
        return false;
    // Window managers name their check window before their event loop runs, and a window mapped in
    // between can stay unmanaged. Ready means: a probe window of ours gets managed (mapped again until it is).
    const xcb_window_t probe = xcb_generate_id(connection);
    // A 10 x 10 top-level window, created unmapped; mapping it asks the window manager to manage
    // it.
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, probe, root, 0, 0, 10, 10, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    // Slow starters get longer to answer each time.
    bool managed = false;
    QDeadlineTimer deadline(30000);
    // Patience doubles each round (200, 400, 800, 1600 ms), then stays at 3000 until the 30-second
    // deadline. Each round unmaps and maps again, so a map request that was missed is sent once
    // more.
    for (int patience = 200; !managed && !deadline.hasExpired(); patience = qMin(patience * 2, 3000)) {
        xcb_unmap_window(connection, probe);
        xcb_map_window(connection, probe);
        xcb_flush(connection);
        managed = WaitUntil([this, probe] { return Cardinals(root, "_NET_CLIENT_LIST").contains(probe); }, patience);
    }
    // The probe must also leave the client list, so the lists that tests read afterwards no longer
    // hold it.
    xcb_destroy_window(connection, probe);
    return managed && WaitUntil([this, probe] { return !Cardinals(root, "_NET_CLIENT_LIST").contains(probe); }, 5000);
}

void XTestBed::Stop()
{
    // Children end in reverse start order: clients launched later end before the window manager,
    // and the window manager ends before the bus. Each gets two seconds after SIGTERM.
    for (int i = children.size() - 1; i >= 0; --i)
        EndProcess(children[i], SIGTERM, 2000);
    children.clear();
    // The connection is closed before the server is ended.
    if (connection) {
        xcb_disconnect(connection);
        connection = nullptr;
    }
    // The server goes last, after everything that talks to it, and gets five seconds.
    EndProcess(serverPid, SIGTERM, 5000);
    serverPid = 0;
    // Atom values belong to the server that interned them, so the cache is emptied for a later
    // Start.
    atoms.clear();
}

// The environment for Run: the current one, which already carries the XDG and bus variables Start
// exported, with DISPLAY set once more.
QProcessEnvironment XTestBed::Environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), display);
    return env;
}

qint64 XTestBed::Spawn(const QString& program, const QStringList& args, const QStringList& environment,
                       const QString& errorLog)
{
    // storage owns the bytes that argv points into. It must outlive posix_spawnp and is not
    // changed after the pointers are taken; envStorage keeps the same rule for envp.
    QVector<QByteArray> storage;
    storage.append(program.toLocal8Bit());
    for (const QString& a : args)
        storage.append(a.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& s : storage)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    QVector<QByteArray> envStorage;
    for (const QString& entry : environment)
        envStorage.append(entry.toLocal8Bit());
    // An inherited entry is passed on unless one of the given entries sets the same name. The name
    // keeps its '=', so "HOME=" does not match "HOMEPATH=". Only the first environment.size()
    // entries are overrides, and the inherited entries appended after them are not searched.
    for (char** e = environ; *e; ++e) {
        const QByteArray entry(*e);
        const QByteArray name = entry.left(entry.indexOf('=') + 1);
        const bool overridden = std::any_of(envStorage.cbegin(), envStorage.cbegin() + environment.size(),
                                            [&](const QByteArray& o) { return o.startsWith(name); });
        if (!overridden)
            envStorage.append(entry);
    }
    std::vector<char*> envp;
    for (QByteArray& s : envStorage)
        envp.push_back(s.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Clients' chatter stays out of the test log.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    // With a log named, stderr is appended to that file, which is created owner-only if needed;
    // without one, stderr stays the test's own.
    const QByteArray log = errorLog.toLocal8Bit();
    if (!log.isEmpty())
        posix_spawn_file_actions_addopen(&actions, 2, log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid_t pid = 0;
    // posix_spawnp searches PATH for bare names such as "Xvfb". It reports failure through its
    // return code, and 0 then comes back as the pid.
    const int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : 0;
}

// Launch records the child, so Stop or Kill ends it; Spawn alone leaves that to the caller, as the
// outline setup shell shows.
qint64 XTestBed::Launch(const QString& program, const QStringList& args)
{
    const qint64 pid = Spawn(program, args);
    if (pid)
        children.append(pid);
    return pid;
}

// Children and the connection are left as they are. serverPid set to zero makes a later Stop skip
// the server.
void XTestBed::KillServer()
{
    EndProcess(serverPid, SIGKILL, 2000);
    serverPid = 0;
}

// Only children this bed recorded are killed. Removing the pid first keeps Stop from ending it a
// second time.
void XTestBed::Kill(qint64 pid)
{
    if (children.removeAll(pid) > 0)
        EndProcess(pid, SIGKILL, 2000);
}

// Returns the last window found with the title even if it never became managed before the timeout,
// and 0 if no window with that title appeared.
xcb_window_t XTestBed::LaunchAndWait(const QString& program, const QStringList& args, const QString& title,
                                     int timeoutMs)
{
    if (!Launch(program, args))
        return 0;
    xcb_window_t found = 0;
    WaitUntil(
        [&] {
            found = FindWindow(title);
            return found && IsManaged(found);
        },
        timeoutMs);
    return found;
}

// The title is passed to the test client and also used to find its window.
xcb_window_t XTestBed::StartTestClient(const QString& title, const QStringList& args, int timeoutMs)
{
    return LaunchAndWait(TestClientPath(), QStringList{QStringLiteral("--title"), title} + args, title, timeoutMs);
}

// Returns the exit code, or -1 when the program cannot start, does not finish (it is then killed)
// or crashes. The timeout applies to starting and to finishing separately, and output is collected
// in every case.
int XTestBed::Run(const QString& program, const QStringList& args, QString* out, QString* err, int timeoutMs)
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(program, args);
    if (!process.waitForStarted(timeoutMs))
        return -1;
    // Closing stdin lets a program that reads it see end of file instead of waiting.
    process.closeWriteChannel();
    const bool finished = process.waitForFinished(timeoutMs);
    if (out)
        *out = QString::fromLocal8Bit(process.readAllStandardOutput());
    if (err)
        *err = QString::fromLocal8Bit(process.readAllStandardError());
    if (!finished) {
        process.kill();
        process.waitForFinished(2000);
        return -1;
    }
    return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

// Cached per name. only_if_exists is 0, so the server creates unknown names. A failed request is
// cached as XCB_ATOM_NONE too, until Stop empties the cache.
xcb_atom_t XTestBed::Atom(const char* name)
{
    const QByteArray key(name);
    auto it = atoms.constFind(key);
    if (it != atoms.constEnd())
        return it.value();
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, key.size(), name), nullptr));
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    atoms.insert(key, atom);
    return atom;
}

// Reads up to 4096 32-bit values (the length argument counts 4-byte units). Another format or a
// missing property gives an empty vector, which callers read as unset; window ids and atoms come
// back as plain numbers.
QVector<quint32> XTestBed::Cardinals(xcb_window_t window, const char* property)
{
    QVector<quint32> values;
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 4096),
        nullptr));
    if (!r || r->format != 32)
        return values;
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(r.get()));
    const int n = xcb_get_property_value_length(r.get()) / 4;
    for (int i = 0; i < n; ++i)
        values.append(data[i]);
    return values;
}

// Asks for zero bytes, because only the type matters: it is NONE when the property does not exist.
bool XTestBed::HasProperty(xcb_window_t window, const char* property)
{
    Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, Atom(property), XCB_GET_PROPERTY_TYPE_ANY, 0, 0),
        nullptr));
    return r && r->type != XCB_ATOM_NONE;
}

bool XTestBed::IsDocked(xcb_window_t dock)
{
    // Docks go unframed: some window managers publish no frame extents for them.
    if (!Cardinals(root, "_NET_CLIENT_LIST").contains(dock))
        return false;
    // Viewable means mapped with every ancestor mapped too.
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, dock), nullptr));
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

// Gone from both the server's stacking of frames and the client list.
bool XTestBed::IsForgotten(xcb_window_t client)
{
    return !StackingTopFirst().contains(client) && !Cardinals(root, "_NET_CLIENT_LIST").contains(client);
}

bool XTestBed::IsManaged(xcb_window_t client)
{
    // Openbox publishes the stacking list and the frame extents before it has placed and mapped the
    // frame, and the client list only at the end. Without frame extents (i3), the frame it was
    // reparented into shows that it was taken on.
    if (!Cardinals(root, "_NET_CLIENT_LIST").contains(client))
        return false;
    // Where the window manager supports _NET_FRAME_EXTENTS, all four extents must be published.
    // Otherwise the client must have been reparented, that is, its top-level ancestor is another
    // window.
    if (Supports("_NET_FRAME_EXTENTS") ? Cardinals(client, "_NET_FRAME_EXTENTS").size() != 4 : TopLevelOf(client) == client)
        return false;
    Reply<xcb_get_window_attributes_reply_t> a(
        xcb_get_window_attributes_reply(connection, xcb_get_window_attributes(connection, client), nullptr));
    return a && a->map_state == XCB_MAP_STATE_VIEWABLE;
}

QVector<xcb_window_t> XTestBed::StackingTopFirst()
{
    // The server's own stacking of the frames, not the window manager's list of it: some window
    // managers publish no _NET_CLIENT_LIST_STACKING, or one that disagrees with what is shown.
    Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(connection, xcb_query_tree(connection, root), nullptr));
    if (!tree)
        return {};
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const int count = xcb_query_tree_children_length(tree.get());
    QVector<QPair<int, xcb_window_t>> ranked; // (frame's place from the top, client)
    for (quint32 client : Cardinals(root, "_NET_CLIENT_LIST")) {
        const xcb_window_t frame = TopLevelOf(client);
        for (int i = 0; i < count; ++i) {
            if (children[i] == frame) {
                // The root's children come bottom first, so count - i ranks the topmost frame 1.
                // Example: with 5 children, index 4 gets 1 and index 0 gets 5. Clients whose frame
                // is not a child of the root are left out.
                ranked.append(qMakePair(count - i, xcb_window_t(client)));
                break;
            }
        }
    }
    std::stable_sort(ranked.begin(), ranked.end());
    QVector<xcb_window_t> top;
    for (const auto& r : ranked)
        top.append(r.second);
    return top;
}

// Climbs at most eight parents towards the root's child. Returns 0 when a query fails, for
// instance when the window is gone, and the window itself when it is already a child of the root.
xcb_window_t XTestBed::TopLevelOf(xcb_window_t client)
{
    xcb_window_t window = client;
    for (int depth = 0; depth < 8; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
        if (!tree)
            return 0;
        if (tree->parent == root || tree->parent == XCB_WINDOW_NONE)
            break;
        window = tree->parent;
    }
    return window;
}

// _NET_WM_NAME is tried first, then WM_NAME. Both are read as UTF-8 and only in 8-bit format, up
// to 4096 bytes (1024 units of 4).
QString XTestBed::Title(xcb_window_t window)
{
    for (const char* name : {"_NET_WM_NAME", "WM_NAME"}) {
        Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, Atom(name), XCB_GET_PROPERTY_TYPE_ANY, 0, 1024),
            nullptr));
        if (r && r->format == 8 && xcb_get_property_value_length(r.get()) > 0)
            return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(r.get())),
                                     xcb_get_property_value_length(r.get()));
    }
    return QString();
}

// The topmost managed window whose title matches exactly, or 0. Only clients whose frame is among
// the root's children are searched.
xcb_window_t XTestBed::FindWindow(const QString& title)
{
    for (xcb_window_t w : StackingTopFirst()) {
        if (Title(w) == title)
            return w;
    }
    return 0;
}

QRect XTestBed::FrameGeometry(xcb_window_t client)
{
    // The visible frame is the client's area plus the frame extents the window manager publishes:
    // the frame windows of some (metacity, mutter, marco) also hold invisible resize borders.
    const QVector<quint32> extents = Cardinals(client, "_NET_FRAME_EXTENTS"); // left, right, top, bottom
    if (extents.size() == 4) {
        const QRect area = ClientGeometry(client);
        if (area.isNull())
            return QRect();
        // Extents are left, right, top and bottom, each growing the rectangle outwards. Example: a
        // client at (100, 50, 400 x 300) with extents 1, 1, 24, 1 gives (99, 26, 402 x 325).
        return area.adjusted(-int(extents[0]), -int(extents[2]), int(extents[1]), int(extents[3]));
    }
    // Otherwise the frame is the client's ancestor that is a child of the root.
    const xcb_window_t window = TopLevelOf(client);
    if (!window)
        return QRect();
    Reply<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!g)
        return QRect();
    // An X border surrounds the window on both sides, so width and height gain twice its width. x
    // and y already give the border's outer corner.
    return QRect(g->x, g->y, g->width + 2 * g->border_width, g->height + 2 * g->border_width);
}

// The size comes from the client's own geometry and the position is translated to root
// coordinates, since the client sits inside its frame. Either query failing gives a null QRect.
QRect XTestBed::ClientGeometry(xcb_window_t client)
{
    Reply<xcb_get_geometry_reply_t> g(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, client), nullptr));
    Reply<xcb_translate_coordinates_reply_t> t(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, client, root, 0, 0), nullptr));
    if (!g || !t)
        return QRect();
    return QRect(t->dst_x, t->dst_y, g->width, g->height);
}

// Maximized counts only with both directions set; one alone reads as not maximized.
XTestBed::WmState XTestBed::State(xcb_window_t client)
{
    const QVector<quint32> state = Cardinals(client, "_NET_WM_STATE");
    WmState s;
    s.hidden = state.contains(Atom("_NET_WM_STATE_HIDDEN"));
    s.maximized = state.contains(Atom("_NET_WM_STATE_MAXIMIZED_VERT")) &&
                  state.contains(Atom("_NET_WM_STATE_MAXIMIZED_HORZ"));
    return s;
}

// 0 when no window is active or the property is unset.
xcb_window_t XTestBed::ActiveWindow()
{
    const QVector<quint32> active = Cardinals(root, "_NET_ACTIVE_WINDOW");
    return active.isEmpty() ? 0 : active.first();
}

// EWMH requests go to the root with both substructure masks, where the window manager listens; the
// window field names the client the request is about.
void XTestBed::SendClientMessage(xcb_window_t window, xcb_atom_t type, quint32 d0, quint32 d1, quint32 d2,
                                 quint32 d3, quint32 d4)
{
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = type;
    m.data.data32[0] = d0;
    m.data.data32[1] = d1;
    m.data.data32[2] = d2;
    m.data.data32[3] = d3;
    m.data.data32[4] = d4;
    xcb_send_event(connection, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    // Flushed at once, since the caller usually waits for the window manager's answer next.
    xcb_flush(connection);
}

void XTestBed::Activate(xcb_window_t client)
{
    // Source 2: a pager, which openbox obeys without focus-stealing checks.
    SendClientMessage(client, Atom("_NET_ACTIVE_WINDOW"), 2, XCB_CURRENT_TIME, 0);
}

// Both maximize states travel in one message. The trailing 2 marks the request as coming from a
// pager, as in Activate.
void XTestBed::SetMaximized(xcb_window_t client, bool maximized)
{
    SendClientMessage(client, Atom("_NET_WM_STATE"), maximized ? kNetWmStateAdd : kNetWmStateRemove,
                      Atom("_NET_WM_STATE_MAXIMIZED_VERT"), Atom("_NET_WM_STATE_MAXIMIZED_HORZ"), 2);
}

void XTestBed::SetState(xcb_window_t client, const char* state, bool on)
{
    SendClientMessage(client, Atom("_NET_WM_STATE"), on ? kNetWmStateAdd : kNetWmStateRemove, Atom(state), 0,
                      2);
}

// Asks the window manager, again as a pager (2), to move the client to the desktop with index
// desktop.
void XTestBed::SetDesktop(xcb_window_t client, quint32 desktop)
{
    SendClientMessage(client, Atom("_NET_WM_DESKTOP"), desktop, 2);
}

// A missing property reads as 0 desktops. More are requested only when there are too few. The
// result is true once at least count exist, and it is checked again after a wait of up to three
// seconds.
bool XTestBed::EnsureDesktops(quint32 count)
{
    const auto desktops = [&] { return Cardinals(root, "_NET_NUMBER_OF_DESKTOPS").value(0); };
    if (desktops() < count) {
        SendClientMessage(root, Atom("_NET_NUMBER_OF_DESKTOPS"), count);
        WaitUntil([&] { return desktops() >= count; }, 3000);
    }
    return desktops() >= count;
}

// Both the EWMH title and the ICCCM title get the same UTF-8 bytes, so readers of either see the
// same text. Sync makes the change take effect on the server before the caller looks.
void XTestBed::SetTitle(xcb_window_t client, const QString& title)
{
    const QByteArray utf8 = title.toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, client, Atom("_NET_WM_NAME"), Atom("UTF8_STRING"), 8,
                        utf8.size(), utf8.constData());
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, client, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        utf8.size(), utf8.constData());
    Sync();
}

// A round trip: once the focus reply arrives, the server has handled every earlier request on this
// connection. The reply itself is discarded.
void XTestBed::Sync()
{
    if (!connection)
        return;
    Reply<xcb_get_input_focus_reply_t> r(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// Replaces this connection's event mask on the window with property and structure changes, so the
// window's state, extents and title changes wake WaitUntil.
void XTestBed::SelectEvents(xcb_window_t window)
{
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
}

// Only property notifications on the root set the flag. Clients coming and going change the client
// list there, and then every listed client gets the event mask again, new clients included.
void XTestBed::DrainEvents()
{
    bool clientsChanged = false;
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
            reinterpret_cast<xcb_property_notify_event_t*>(event)->window == root)
            clientsChanged = true;
        free(event);
    }
    if (clientsChanged) {
        // Follow the clients' own properties (state, frame extents, titles) too.
        for (xcb_window_t w : StackingTopFirst())
            SelectEvents(w);
        xcb_flush(connection);
    }
}

// The condition is checked before any waiting, so a condition already true returns at once. The
// result is false without a connection, after the deadline, or when the connection breaks.
bool XTestBed::WaitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    if (!connection)
        return false;
    const int fd = xcb_get_file_descriptor(connection);
    while (true) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        DrainEvents();
        if (condition())
            return true;
        if (deadline.hasExpired() || xcb_connection_has_error(connection))
            return false;
        // Wake on the next X event; the short cap lets this process's own Qt events (the code under
        // test, running in the same thread) be processed as well.
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, int(qBound(qint64(0), deadline.remainingTime(), qint64(10))));
    }
}

// Runs through Run, so xdotool gets this bed's DISPLAY; true only on exit code 0.
bool XTestBed::Xdotool(const QStringList& args)
{
    return Run(QStringLiteral("xdotool"), args) == 0;
}

// keys is a single xdotool key argument, for example a chord such as "super+Left".
bool XTestBed::Key(const QString& keys)
{
    return Xdotool({QStringLiteral("key"), keys});
}

bool XTestBed::MoveMouse(const QPoint& p)
{
    return Xdotool({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
}

// Maps the keysym to the first keycode that produces it, using a fresh keyboard map each time; 0
// when no key produces it. The array is allocated with malloc and ends with XCB_NO_SYMBOL.
xcb_keycode_t XTestBed::Keycode(xcb_keysym_t keysym)
{
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(connection);
    Reply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols, keysym));
    xcb_key_symbols_free(symbols);
    return codes ? codes.get()[0] : 0;
}

// Tries a passive grab on the root. The server refuses with an error when another client already
// holds that key with those modifiers. A granted grab is released at once and synced, so it does
// not stay in place.
bool XTestBed::CanGrabKey(xcb_keysym_t keysym, quint16 modifiers)
{
    const xcb_keycode_t keycode = Keycode(keysym);
    if (!keycode)
        return false;
    Reply<xcb_generic_error_t> refused(xcb_request_check(
        connection,
        xcb_grab_key_checked(connection, 0, root, modifiers, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
    if (refused)
        return false;
    xcb_ungrab_key(connection, keycode, root, modifiers);
    Sync();
    return true;
}
