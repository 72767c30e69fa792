// Reads top-level windows over the backend's connection: one window at a time, or many at once
// with every request sent before the first reply is read.
#pragma once

#include "desktop/WindowDescription.h"
#include "desktop/x11/X11Atoms.h"
#include "desktop/x11/X11FrameArithmetic.h"
#include "desktop/x11/X11Reply.h"

#include <QHash>
#include <QVector>

#include <utility>

#include <xcb/xcb.h>

class X11EventPump;

class X11WindowReader
{
public:
    /// The frame and shadow extents of a window, asked at construction.
    class PendingExtents
    {
    public:
        PendingExtents(xcb_connection_t* connection, xcb_window_t window, const X11Atoms& atoms);
        /// The extents (zeros where missing); false when the window is gone.
        bool Read(X11Extents& frame, X11Extents& shadow);

    private:
        X11PropertyRequest frame, shadow;
    };

    /// The `_NET_WM_STATE` atom of each `kState…` bit.
    static constexpr std::pair<quint32, X11Atom> kStateAtoms[] = {
        {kStateMaximizedVert, NetWmStateMaximizedVert},
        {kStateMaximizedHorz, NetWmStateMaximizedHorz},
        {kStateFullscreen, NetWmStateFullscreen},
        {kStateShaded, NetWmStateShaded},
    };

    X11WindowReader(xcb_connection_t* connection, xcb_window_t root, const X11Atoms& atoms, X11EventPump& pump);

    /// The window manager's clients, topmost first as the server stacks their frames: some window
    /// managers publish a `_NET_CLIENT_LIST_STACKING` that disagrees with what is shown.
    QVector<WindowHandle> TopLevelWindows();
    /// The `_NET_WM_STATE` atoms of a window (empty when gone).
    QVector<quint32> States(xcb_window_t window);
    /// Whether the window manager manages the window (minimised or not). Answered from the client
    /// list the server last announced, read again only when it changed.
    bool IsManaged(xcb_window_t window);
    /// Whether the window shows on the current workspace: it is on it, on all of them (sticky), or
    /// the window manager has no workspaces. Windows on other workspaces are left alone.
    bool IsOnCurrentDesktop(xcb_window_t window);
    QString Title(xcb_window_t window);
    QString ClassName(xcb_window_t window);
    /// The rectangle the user sees, with the extents it was computed from. False when gone.
    bool OuterRect(xcb_window_t window, PlatformRect& rect, X11Extents& frame, X11Extents& shadow);
    bool ReadExtents(xcb_window_t window, X11Extents& frame, X11Extents& shadow);
    /// kShowMinimized, kShowMaximized or kShowNormal as `_NET_WM_STATE` shows it.
    quint32 ShowState(xcb_window_t window);
    /// The `kState…` bits `_NET_WM_STATE` shows; both maximised states are the show state instead.
    quint32 WindowStates(xcb_window_t window);
    /// Whether `_NET_WM_STATE` holds both maximised states.
    bool IsMaximized(xcb_window_t window);
    bool Placement(xcb_window_t window, WindowPlacement& placement);
    bool IsResizable(xcb_window_t window);
    /// The pid of the client that made the window: the server's word (X-Resource) before the
    /// client's (`_NET_WM_PID`); 0 for a client of another machine or when neither says.
    quint32 ProcessId(xcb_window_t window);
    /// The executable a process runs, without the mark of one replaced since it started.
    static QString ExecutableOfProcess(quint32 pid);
    /// `/proc/PID/exe`'s target without a " (deleted)" suffix the file system does not have.
    static QString ExecutableFromLink(const QString& target);
    /// Whether a window's `WM_CLIENT_MACHINE` names this host (`host`); no name counts as local.
    static bool IsLocalMachine(const QString& machine, const QString& host);
    /// Everything of each window, in two round trips for any number of windows.
    QVector<WindowDescription> Describe(const QVector<WindowHandle>& windows);

    /// Learns from an event what changed (the client list) and forgets windows that are gone.
    void Observe(const xcb_generic_event_t* event);

private:
    quint32 ShowStateOf(const QVector<quint32>& state) const;
    quint32 WindowStatesOf(const QVector<quint32>& state) const;
    /// Fills the placement record and keeps the last normal rectangle for a maximised window.
    void FillPlacement(xcb_window_t window, const PlatformRect& rect, quint32 showCmd, WindowPlacement& placement);
    void StoreClients(const QVector<quint32>& list);
    /// Finds the frame (the ancestor that is a child of the root) of each client whose frame is not
    /// known or no longer among the root's children `topLevels`; every level of the walk in one round trip.
    void FindFrames(const QVector<quint32>& clients, const QHash<xcb_window_t, int>& topLevels);

    xcb_connection_t* connection;
    xcb_window_t root;
    const X11Atoms& atoms;
    X11EventPump& pump;
    QHash<xcb_window_t, PlatformRect> normalRects; // last rectangle seen in the normal state
    QHash<xcb_window_t, xcb_window_t> frames;       // client -> its top-level frame, as last found
    QVector<quint32> clients;                      // `_NET_CLIENT_LIST` as last read
    bool clientsStale = true;                      // the server announced a change since
    bool hasResources = false;                     // the server has the X-Resource extension
};
