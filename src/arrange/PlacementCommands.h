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
    /// areas and minimises the others. False, with nothing moved, without a screen.
    bool TileWindows(const QVector<QPair<WindowHandle, QRect>>& windows);

    /// Forgets the cycle of `window`: its next command starts at the first cell again.
    void ForgetCycle(WindowHandle window) { cycles.remove(window); }
    /// The position and cell index last given to `window`, if any.
    bool CycleOf(WindowHandle window, QPair<int, int>& cycle) const;

private:
    Layout layout;
    Arranger arranger;
    QMap<WindowHandle, QPair<int, int>> cycles; // window -> (position, cell index)
};
