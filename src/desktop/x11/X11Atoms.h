// Every atom the backend uses: one list, from which the ids and the names both come, interned
// together in one round trip.
#pragma once

#include <xcb/xcb.h>

// X-macro list: each entry is X(id, name), and a caller passes a macro that keeps what it needs,
// expanded once per entry in this order. A new atom is added here only, and its enum id and its
// name then get the same position.
#define BRIVANE_X11_ATOMS(X)                                                                               \
    X(NetClientListStacking, "_NET_CLIENT_LIST_STACKING")                                                  \
    X(NetClientList, "_NET_CLIENT_LIST")                                                                   \
    X(NetActiveWindow, "_NET_ACTIVE_WINDOW")                                                               \
    X(NetWmName, "_NET_WM_NAME")                                                                           \
    X(NetWmPid, "_NET_WM_PID")                                                                             \
    X(NetWmState, "_NET_WM_STATE")                                                                         \
    X(NetWmStateHidden, "_NET_WM_STATE_HIDDEN")                                                            \
    X(NetWmStateMaximizedVert, "_NET_WM_STATE_MAXIMIZED_VERT")                                             \
    X(NetWmStateMaximizedHorz, "_NET_WM_STATE_MAXIMIZED_HORZ")                                             \
    X(NetWmStateFullscreen, "_NET_WM_STATE_FULLSCREEN")                                                    \
    X(NetWmStateShaded, "_NET_WM_STATE_SHADED")                                                            \
    X(NetWmStateSticky, "_NET_WM_STATE_STICKY")                                                            \
    X(NetWmStateAbove, "_NET_WM_STATE_ABOVE")                                                              \
    X(NetWmDesktop, "_NET_WM_DESKTOP")                                                                     \
    X(NetCurrentDesktop, "_NET_CURRENT_DESKTOP")                                                           \
    X(NetSupported, "_NET_SUPPORTED")                                                                      \
    X(NetSupportingWmCheck, "_NET_SUPPORTING_WM_CHECK")                                                    \
    X(NetWmWindowType, "_NET_WM_WINDOW_TYPE")                                                              \
    X(NetWmWindowTypeDock, "_NET_WM_WINDOW_TYPE_DOCK")                                                     \
    X(NetWmWindowTypeDesktop, "_NET_WM_WINDOW_TYPE_DESKTOP")                                               \
    X(NetFrameExtents, "_NET_FRAME_EXTENTS")                                                               \
    X(GtkFrameExtents, "_GTK_FRAME_EXTENTS")                                                               \
    X(NetMoveresizeWindow, "_NET_MOVERESIZE_WINDOW")                                                       \
    X(NetWmActionMove, "_NET_WM_ACTION_MOVE")                                                              \
    X(NetRestackWindow, "_NET_RESTACK_WINDOW")                                                             \
    X(NetWmStrutPartial, "_NET_WM_STRUT_PARTIAL")                                                          \
    X(NetWmStrut, "_NET_WM_STRUT")                                                                         \
    X(NetWorkarea, "_NET_WORKAREA")                                                                        \
    X(WmChangeState, "WM_CHANGE_STATE")                                                                    \
    X(WmState, "WM_STATE")                                                                                 \
    X(Utf8String, "UTF8_STRING")

// Ids count from 0 in list order, so they index arrays directly: NetClientListStacking is 0 and
// Utf8String is 30. X11AtomCount comes after the last entry and so equals the number of entries,
// 31.
enum X11Atom {
// Keeps only the id of each entry and is undefined right after, so the same name can be defined
// again elsewhere.
#define BRIVANE_X11_ATOM_ID(id, name) id,
    BRIVANE_X11_ATOMS(BRIVANE_X11_ATOM_ID)
#undef BRIVANE_X11_ATOM_ID
        X11AtomCount
};

// Maps each X11Atom id to the value the X server assigned to its name on the given connection.
// Values are fixed at construction; an entry the server did not answer for reads as XCB_ATOM_NONE.
class X11Atoms
{
public:
    /// Interns every atom of the list: every request first, then every reply.
    explicit X11Atoms(xcb_connection_t* connection);
    // Returns the stored value without a range check, so atom must be a real id and not
    // X11AtomCount.
    xcb_atom_t operator[](X11Atom atom) const { return atoms[atom]; }
    /// The atom's name as the server knows it.
    static const char* Name(X11Atom atom);

private:
    // Zero-filled so that every slot starts as XCB_ATOM_NONE, which is 0.
    xcb_atom_t atoms[X11AtomCount] = {};
};
