// The pure arithmetic of the X11 backend: the size a client's size hints allow, the rectangle a
// frame shows, the margins a drag reports with, and the work area the docks' struts leave.
#pragma once

#include "desktop/PlatformRect.h"
#include "desktop/ScreenInfo.h"

#include <QRect>
#include <QSize>
#include <QVector>
#include <QtGlobal>

/// Widths of a window's four edges, in the order of `_NET_FRAME_EXTENTS`.
struct X11Extents
{
    int left = 0, right = 0, top = 0, bottom = 0;
    friend bool operator==(const X11Extents& a, const X11Extents& b)
    {
        return a.left == b.left && a.right == b.right && a.top == b.top && a.bottom == b.bottom;
    }
    friend bool operator!=(const X11Extents& a, const X11Extents& b) { return !(a == b); }
};

/// The ICCCM size hints that decide a client's size; a flag says whether its pair is given.
struct X11SizeHints
{
    bool hasMin = false, hasBase = false, hasMax = false, hasIncrement = false;
    QSize min, base, max, increment;
};

/// The client size a window manager grants for a requested one: within the minimum and maximum
/// size, then the base size plus whole increments, rounded down. A missing base size is the minimum
/// size and a missing minimum size the base size, as window managers read them.
QSize GrantedClientSize(const X11SizeHints& hints, QSize requested);
/// Whether the hints let the user resize the window (its minimum and maximum size differ).
bool IsResizableUnder(const X11SizeHints& hints);

/// The rectangle the user sees for a client whose area is `client` (root coordinates): grown by
/// the window manager's frame, shrunk by the invisible shadow of a client-side-decorated window.
PlatformRect OuterRect(const QRect& client, const X11Extents& frame, const X11Extents& shadow);
/// The client size that makes the outer rectangle `outer` (at least 1 by 1).
QSize ClientSizeFor(QSize outer, const X11Extents& frame, const X11Extents& shadow);

/// Margins (positive inwards) from a frame's outer rectangle (outside its border) to the rectangle
/// the user sees of the client inside it (`OuterRect`), given the frame's size and border, the
/// client's size, its position inside the frame, and the client's frame and shadow extents.
X11Extents FrameMargins(QSize frame, int border, QSize client, QPoint offset, const X11Extents& decoration,
                        const X11Extents& shadow);

/// Takes the struts of the docks from the monitors' work areas. Each strut holds the twelve
/// values of `_NET_WM_STRUT_PARTIAL` (a plain `_NET_WM_STRUT` is first widened by `WidenStrut`).
/// A strut reserves a band along one edge of the root, over a range along that edge; a monitor
/// loses the part of the band inside it when the range overlaps it and the band's inner side lies
/// within it. A band covering a monitor whole comes from a dock on a monitor further in (struts
/// count from the root's edge) and takes nothing from the monitor it passes over.
void ClipWorkAreas(QVector<ScreenInfo>& screens, const QVector<QVector<quint32>>& struts, QSize root);
/// The partial form of a plain four-value strut: each band spans its whole edge.
QVector<quint32> WidenStrut(const QVector<quint32>& plain, QSize root);
