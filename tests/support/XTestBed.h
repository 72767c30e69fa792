// End-to-end test bed: a private X server (Xvfb) with a real window manager (openbox unless
// BRIVANE_TEST_WM names another), an optional dock, real client windows, and ways to read the
// desktop back from the X server independently of the program.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVector>

#include <functional>
#include <memory>

#include <xcb/xcb.h>

/// Skips the rest of a check, saying `why` it cannot run, where the window manager lays out every
/// window itself: moves, sizes, restacking and minimising of other clients' windows are its own there.
#define SKIP_WHERE_THE_WINDOW_MANAGER_TILES(bed, why)                                                       \
    if ((bed).Tiles())                                                                                      \
    GTEST_SKIP() << (bed).WindowManager().toStdString() << " lays out every window itself: " << (why)

class XTestBed
{
public:
    struct Options
    {
        /// Two monitors: 1920x1080 at (0,0), primary, and 1280x1024 at (1920,0). Otherwise one 1920x1080.
        bool twoMonitors = false;
        /// Start a 32-pixel dock with a strut at the bottom of monitor `dockMonitor`: trayer (a real tray
        /// host) where that monitor reaches the root's bottom edge, else our test client's dock. Trayer
        /// measures its strut from the monitor's bottom although struts count from the root's, so its
        /// band would miss a shorter monitor.
        bool dock = false;
        int dockMonitor = 0;
        /// A server without the optional RandR and X-Resource extensions (one monitor only).
        bool withoutOptionalExtensions = false;
        /// One of `WindowManagers()`; empty: the environment's BRIVANE_TEST_WM, else openbox.
        QString windowManager;
        /// A private session bus for this process and its children (DBUS_SESSION_BUS_ADDRESS), which
        /// the window manager shares.
        bool sessionBus = false;
        /// A program started in the same instant as the window manager, as a session may start it
        /// (`AlongsidePid`). `Start` then waits only until the window manager has named itself: the
        /// test bed's own probe window would wake a window manager that sleeps on a lost request.
        QString alongside;
        /// With `alongside`: the window manager is stopped from the moment it names itself until
        /// this holds, so that the program's first requests reach it in the middle of its start.
        std::function<bool(XTestBed&)> holdWindowManagerUntil;
        /// The window manager set up to move an outline and the window only once the button is
        /// released, where it offers that (see `OffersOutlineMoves`).
        bool outlineMoves = false;
    };

    /// Frame state of a managed window as the window manager published it.
    struct WmState
    {
        bool hidden = false;    // minimised
        bool maximized = false; // both directions
    };

    XTestBed();
    explicit XTestBed(const Options& options);
    /// Stops everything that was started.
    ~XTestBed();
    XTestBed(const XTestBed&) = delete;
    XTestBed& operator=(const XTestBed&) = delete;

    /// The window managers the test bed can start, by the names BRIVANE_TEST_WM takes.
    static QStringList WindowManagers();

    /// Starts Xvfb, the window manager (and the dock) and waits until they are ready. Sets DISPLAY in
    /// this process's environment so that code under test connects to this server, and gives this
    /// process and its children a private user session (XDG_RUNTIME_DIR, XDG_DATA_HOME,
    /// XDG_CONFIG_HOME in a fresh folder), so that programs started by parallel tests never see each
    /// other's instance locks, stores or settings. False with `error`.
    bool Start(QString* error = nullptr);
    /// Ends every launched client, the window manager and the server (also done by the destructor).
    void Stop();
    /// ":N" of the running server.
    QString Display() const { return display; }
    /// The fixture's own connection (never the one of the code under test).
    xcb_connection_t* Connection() const { return connection; }
    xcb_window_t Root() const { return root; }
    /// The monitors' rectangles in root coordinates, in the order RandR lists them (see `Options`).
    QVector<QRect> Monitors() const;
    /// Environment for child processes: this process's, with DISPLAY set to the test server.
    QProcessEnvironment Environment() const;

    // ---- The window manager -------------------------------------------------------------------
    /// The chosen window manager's name (one of `WindowManagers()`), known before `Start`.
    QString WindowManager() const { return wmName; }
    /// Whether the window manager lists `atom` in the root's `_NET_SUPPORTED`.
    bool Supports(const char* atom);
    /// Whether a compositing manager runs (owns `_NET_WM_CM_S0`).
    bool HasCompositor();
    /// Whether the chosen window manager can be set up to move an outline instead of the window
    /// (`Options::outlineMoves`). Known before `Start`.
    bool OffersOutlineMoves() const;
    /// Whether the chosen window manager lays out every window itself (i3): it keeps each client in
    /// its tile whatever the client or another program asks, so there is no placement to check.
    /// Known before `Start`.
    bool Tiles() const;
    /// Whether a tray host owns the system tray selection of the screen.
    bool HasSystemTray();
    /// Whether the window manager places windows by the RandR monitors the test bed sets up (some see
    /// only the one Xvfb output, so they keep windows on the first monitor).
    bool FollowsMonitors() const;
    /// The room the window manager's own panels (a task bar, a tool bar) leave on `monitor`: its
    /// published work area as it stood once it was ready, before any dock, within the monitor.
    QRect PanelFreeArea(int monitor) const;
    /// Whether the window manager's work area, as it stood once it was ready, meets `monitor`. One
    /// that misses it keeps windows off it (xfwm4 uses only monitors with an output, and Xvfb's
    /// second monitor has none).
    bool WorkAreaMeets(int monitor) const;
    /// The window manager's work area (`_NET_WORKAREA` of the first desktop) as it stands now.
    QRect WorkArea();
    /// How long starting the window manager took, until it managed a window (milliseconds).
    qint64 WindowManagerStartMs() const { return wmStartMs; }
    /// The address of the window manager's private session bus (its settings service listens
    /// there); empty when it has none.
    QString SessionBusAddress() const { return busAddress; }

    // ---- Clients ------------------------------------------------------------------------------
    /// Starts `program` with `args` on the test display; its process ends with the test bed. Pid, or 0.
    qint64 Launch(const QString& program, const QStringList& args = {});
    /// Starts `program` and waits until a window with exactly `title` `IsManaged`. 0 on timeout.
    xcb_window_t LaunchAndWait(const QString& program, const QStringList& args, const QString& title,
                               int timeoutMs = 10000);
    /// Ends a launched process (SIGKILL) and reaps it.
    void Kill(qint64 pid);
    /// Ends the X server at once, as a crash would: every client loses its connection. The test
    /// bed serves nothing more.
    void KillServer();
    /// The process of the dock `Options::dock` started (trayer or our client), for `Kill`; 0 without.
    qint64 DockPid() const { return dockPid; }
    /// The process of `Options::alongside`; 0 without.
    qint64 AlongsidePid() const { return alongsidePid; }
    /// Starts our test client as a dock `thickness` pixels wide along `edge` of monitor `monitor`
    /// (an index into `Monitors()`), spanning that edge, with a strut that reaches from the root's edge
    /// into the monitor. Waits until it is managed in place with its strut. Its pid goes to `pid` (for
    /// `Kill`). 0 on failure.
    xcb_window_t StartDock(Qt::Edge edge, int monitor, int thickness = 32, qint64* pid = nullptr);
    /// Path of our small test client (see testclient/main.cpp for its options).
    static QString TestClientPath();
    /// Paths of the built programs, for running them under the test bed.
    static QString BrivanectlPath();
    static QString BrivanePath();
    /// Starts the test client with `args` plus `--title title` and waits for its managed window.
    xcb_window_t StartTestClient(const QString& title, const QStringList& args = {}, int timeoutMs = 10000);
    /// Runs `program` to its end (at most `timeoutMs`) on the test display; exit code, or -1 when it
    /// did not finish. Its standard output and error go to `out` and `err` when given.
    int Run(const QString& program, const QStringList& args, QString* out = nullptr, QString* err = nullptr,
            int timeoutMs = 20000);

    // ---- Reading the desktop (straight from the X server) -------------------------------------
    /// The managed client windows, topmost first as the server stacks their frames (docks included).
    QVector<xcb_window_t> StackingTopFirst();
    /// The client window in the client list with this title (`_NET_WM_NAME` or `WM_NAME`); 0 if none.
    xcb_window_t FindWindow(const QString& title);
    /// Whether the window manager has fully taken the client on: listed, framed, placed and mapped.
    bool IsManaged(xcb_window_t client);
    /// Whether a dock is in the client list and shown (docks may have no frame extents).
    bool IsDocked(xcb_window_t dock);
    /// Whether the window manager has let go of a (killed) client: out of the stacking list and the
    /// client list. Wait for this before starting the next client: the server hands the next client
    /// the killed one's window ids, and a window manager still letting go (openbox puts the old
    /// geometry back between the two lists) would act on the new window.
    bool IsForgotten(xcb_window_t client);
    /// `_NET_WM_NAME`, else `WM_NAME`, of a window.
    QString Title(xcb_window_t window);
    /// The window manager's frame of a client in root coordinates (the decorated outer rectangle, as
    /// `_NET_FRAME_EXTENTS` describes it around the client). Null when the window is gone.
    QRect FrameGeometry(xcb_window_t client);
    /// The client window's own area in root coordinates. Null when the window is gone.
    QRect ClientGeometry(xcb_window_t client);
    /// The client's ancestor that is a child of the root (its frame window); 0 when it is gone. A
    /// reparenting window manager makes a new frame each time it takes a window on.
    xcb_window_t TopLevelOf(xcb_window_t client);
    /// `_NET_WM_STATE` of a client.
    WmState State(xcb_window_t client);
    /// `_NET_ACTIVE_WINDOW` of the root (0 for none).
    xcb_window_t ActiveWindow();
    /// An atom by name (interned on first use).
    xcb_atom_t Atom(const char* name);
    /// 32-bit values of a property; empty when missing.
    QVector<quint32> Cardinals(xcb_window_t window, const char* property);
    /// Whether the window has the property at all.
    bool HasProperty(xcb_window_t window, const char* property);

    // ---- Acting as the user or another client -------------------------------------------------
    /// Activates a window through the window manager, as a pager does.
    void Activate(xcb_window_t client);
    /// Asks the window manager to maximise (true) or restore (false) a window.
    void SetMaximized(xcb_window_t client, bool maximized);
    /// Asks the window manager to add (true) or remove (false) one `_NET_WM_STATE` atom, as a pager does.
    void SetState(xcb_window_t client, const char* state, bool on);
    /// Asks the window manager, as a pager does, to show a client on workspace `desktop`
    /// (0xFFFFFFFF: on all of them).
    void SetDesktop(xcb_window_t client, quint32 desktop);
    /// Asks the window manager for at least `count` workspaces; false when it keeps fewer.
    bool EnsureDesktops(quint32 count);
    /// Sets a client's title (`_NET_WM_NAME` and `WM_NAME`).
    void SetTitle(xcb_window_t client, const QString& title);
    /// Runs xdotool with `args` (real input through XTEST) to its end; true when it succeeded.
    bool Xdotool(const QStringList& args);
    /// `xdotool key keys` (a chord such as "ctrl+alt+KP_4").
    bool Key(const QString& keys);
    /// Moves the pointer to `p` in root coordinates.
    bool MoveMouse(const QPoint& p);
    /// The first keycode that carries `keysym` in the server's keyboard mapping; 0 if none.
    xcb_keycode_t Keycode(xcb_keysym_t keysym);
    /// Whether another client could grab `keysym` with `modifiers` on the root right now (the grab
    /// is released again at once).
    bool CanGrabKey(xcb_keysym_t keysym, quint16 modifiers);

    // ---- Waiting ------------------------------------------------------------------------------
    /// Waits until `condition` holds, re-checking after every X event this test bed sees (property,
    /// structure and configure changes of all top-level windows) and after Qt events of this process
    /// were processed. False when `timeoutMs` ran out.
    bool WaitUntil(const std::function<bool()>& condition, int timeoutMs = 5000);
    /// One round-trip to the server: every request sent before it has been handled.
    void Sync();

private:
    bool StartServer(QString* error);
    bool StartSessionBus(QString* error);
    bool StartWindowManager(QString* error);
    bool WaitForWindowManager(bool compositor);
    /// The window manager's root property naming its check window, which names itself too.
    bool WindowManagerNamed();
    /// Starts `Options::alongside` beside the window manager `wmPid`, holding it as asked.
    bool StartAlongside(qint64 wmPid, QString* error);
    bool SetUpMonitors(QString* error);
    /// Starts `program`; `environment` entries ("NAME=value") override this process's, and its
    /// standard error goes to `errorLog` when given.
    qint64 Spawn(const QString& program, const QStringList& args, const QStringList& environment = {},
                 const QString& errorLog = QString());
    void DrainEvents();
    void SelectEvents(xcb_window_t window);
    void SendClientMessage(xcb_window_t window, xcb_atom_t type, quint32 d0, quint32 d1 = 0, quint32 d2 = 0,
                           quint32 d3 = 0, quint32 d4 = 0);

    Options options;
    QString display;
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    qint64 serverPid = 0;
    qint64 dockPid = 0;
    qint64 alongsidePid = 0;
    QVector<qint64> children; // launched clients, window manager and dock, in start order
    QHash<QByteArray, xcb_atom_t> atoms;
    std::unique_ptr<QTemporaryDir> session; // the private user session's folders
    QString wmName;
    QString busAddress; // the private session bus, when the window manager needs one
    qint64 wmStartMs = 0;
    QRect wmWorkArea; // _NET_WORKAREA of the first desktop once the window manager was ready
};
