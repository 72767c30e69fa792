// The commands that put other applications' windows somewhere: the nine positions with their
// cycles through the layout's cells, the next screen, the snap of a dragged window into the cell
// under the pointer, and the tiling of a set of windows over the work areas.
#pragma once

#include "arrange/Arranger.h"
#include "arrange/Layout.h"
#include "desktop/WindowHandle.h"

#include <QMap>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QVector>

class PlacementCommands
{
public:
    /// What a tiling did.
    struct TileResult
    {
        int tiled = 0;     // windows placed on their tiles
        int minimized = 0; // windows that cannot take a tile: fixed-size, or too big for theirs
    };

    /// The default layout, no cycles yet.
    PlacementCommands();

    const Layout& GetLayout() const { return layout; }
    /// The cells under the screen point, mapped onto that screen's work area, nearest first.
    Layout CellsAtPoint(const QPoint& point) const;

    /// Moves `window` to the next cell of `position` (1 to 9) on the work area of its screen: the
    /// first cell when the window's last position was another one or it has none.
    void MoveToPosition(WindowHandle window, int position);
    /// Sends `window` to the work area of the screen after its own (the first after the last),
    /// scaled with the work areas; a maximised window fills the next work area. Nothing with fewer
    /// than two screens.
    void SendToNextScreen(WindowHandle window);
    /// Puts a resizable `window` on the landing cell under the pointer (the nearest cell
    /// containing it); nothing when no cell contains the pointer.
    void SnapToCellUnderPointer(WindowHandle window);
    /// Tiles the resizable ones of `windows` (handle and rectangle to weigh it by) over the work
    /// areas and minimises the others. A window that the window system leaves reaching outside its
    /// work area after the placement (its minimum size is larger than its tile) is minimised like a
    /// fixed-size one, so that no window ends partly off-screen. False, with nothing moved, without
    /// a screen; what was done goes to `result` when given.
    bool TileWindows(const QVector<QPair<WindowHandle, QRect>>& windows, TileResult* result = nullptr);

    /// Forgets the cycle of `window`: its next command starts at the first cell again.
    void ForgetCycle(WindowHandle window) { cycles.remove(window); }
    /// The position and cell index last given to `window`, if any.
    bool CycleOf(WindowHandle window, QPair<int, int>& cycle) const;

private:
    /// Whether the outer frame of `window` lies inside the work area holding the corner of its tile.
    static bool FitsWorkArea(WindowHandle window, const QPoint& tileCorner, const QList<QRect>& workAreas);

    Layout layout;
    Arranger arranger;
    QMap<WindowHandle, QPair<int, int>> cycles; // window -> (position, cell index)
};
