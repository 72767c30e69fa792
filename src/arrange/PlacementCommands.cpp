// The placement commands on the current window system.
#include "arrange/PlacementCommands.h"

#include "desktop/Geometry.h"
#include "desktop/Placement.h"
#include "desktop/WindowSystem.h"

// The layout is built once here. Each window's cycle entry is added on its first MoveToPosition.
PlacementCommands::PlacementCommands() : layout(Layout::BuildDefault()) {}

Layout PlacementCommands::CellsAtPoint(const QPoint& point) const
{
    // The cells are mapped onto the work area of the screen under `point`. When `point` is on no
    // screen, ScreenAt supplies the primary screen's work area instead.
    return layout.CellsContaining(point, AvailableRectAt(point));
}

void PlacementCommands::MoveToPosition(WindowHandle window, int position)
{
    // A window's cycle restarts at index 0 when it is new or when its position changed. When the
    // same position is repeated, the index advances and wraps. For example, if position 4 has 3
    // cells, repeated calls give indices 0, 1, 2, 0.
    auto it = cycles.find(window);
    int index = 0;
    if (it == cycles.end()) {
        // The cycle is stored before the cell and the window are checked, so it has advanced even
        // when the command then returns without moving anything.
        cycles.insert(window, qMakePair(position, 0));
    } else if (it->first != position) {
        *it = qMakePair(position, 0);
    } else {
        index = it->second + 1;
        // For example, with a count of 3, the stored index 2 becomes 3 and wraps to 0.
        if (index >= layout.CellCount(position))
            index = 0;
        it->second = index;
    }

    LayoutCell cell;
    if (!layout.CellAt(index, position, cell))
        return;

    WindowPlacement placement;
    placement.length = WindowPlacement::kLength;
    if (!WindowSystem::Current().GetWindowPlacement(window, placement))
        return; // the window is gone
    // The target screen is chosen by the top-left corner of rcNormalPosition, not by the pointer
    // or the outer frame.
    const QPoint corner(placement.rcNormalPosition.left, placement.rcNormalPosition.top);
    // The layout cell is scaled onto that screen's work area before the window is placed in it.
    const LayoutCell mapped = layout.MapCell(cell, AvailableRectAt(corner));
    PlaceWindow(window, mapped.rect, kInsertAfterTop);
}

void PlacementCommands::SendToNextScreen(WindowHandle window)
{
    WindowSystem& ws = WindowSystem::Current();
    const QVector<ScreenInfo> screens = ws.Screens();
    if (screens.size() < 2)
        return;

    WindowPlacement placement;
    placement.length = WindowPlacement::kLength;
    if (!ws.GetWindowPlacement(window, placement))
        return; // the window is gone
    const QPoint corner(placement.rcNormalPosition.left, placement.rcNormalPosition.top);
    // A corner outside every screen gives index 0, so such a window is sent to screen 1.
    const ScreenHit current = ScreenAt(corner);
    // The index wraps after the last screen. For example, with 3 screens, index 2 goes to 0.
    const int next = current.index + 1 < screens.size() ? current.index + 1 : 0;
    const QRect nextArea = screens[next].available;

    // A maximised window simply takes the whole next work area. Scaling its outer frame would only
    // reproduce the old work area's size.
    if (placement.showCmd == kShowMaximized) {
        PlaceWindow(window, nextArea, kInsertAfterTop);
        return;
    }
    PlatformRect outer;
    if (!ws.GetWindowRect(window, outer))
        return;
    // A normal window keeps its relative place and size: its outer frame is carried from the
    // current work area onto the next one.
    const QRect mapped = Layout::MapRect(RectToQRect(outer), current.available, nextArea);
    PlaceWindow(window, mapped, kInsertAfterTop);
}

void PlacementCommands::SnapToCellUnderPointer(WindowHandle window)
{
    if (!IsResizableWindow(window))
        return;
    // The pointer decides the cell, not the window. The first cell is the landing cell because the
    // cells come nearest first.
    const QVector<LayoutCell> cells = CellsAtPoint(WindowSystem::Current().CursorPosition()).GetCells();
    if (cells.isEmpty())
        return; // over the task bar, or outside every work area
    PlaceWindow(window, cells.first().rect, kInsertAfterTop);
}

bool PlacementCommands::TileWindows(const QVector<QPair<WindowHandle, QRect>>& windows, TileResult* result)
{
    QList<QRect> workAreas;
    // One work area is collected per screen, in the order the window system lists the screens.
    for (const ScreenInfo& screen : WindowSystem::Current().Screens())
        workAreas.append(screen.available);
    if (workAreas.isEmpty())
        return false; // nowhere to tile: the arranger would hand back the windows' own rectangles

    QVector<ArrangeItem> items;
    QVector<WindowHandle> toMinimize;
    // Fixed-size windows go straight to the minimise list and never reach the arranger. Each
    // handle travels in the item's data so that each tile can be matched back to its window after
    // Arrange.
    for (const auto& [window, rect] : windows) {
        if (IsResizableWindow(window))
            items.append(ArrangeItem{rect, QVariant(qint64(window))});
        else
            toMinimize.append(window);
    }

    arranger.Arrange(items, workAreas);

    TileResult done;
    for (const ArrangeItem& item : items) {
        const QRect& tile = item.rect;
        const WindowHandle window = WindowHandle(item.data.toLongLong());
        // The corner (x + w, y + h) becomes the exclusive edge, so the frame covers the tile exactly.
        const QRect target(tile.topLeft(), QPoint(tile.left() + tile.width(), tile.top() + tile.height()));
        // A window whose placement fails is neither counted as tiled nor minimised.
        if (!PlaceWindow(window, target, kInsertAfterTop))
            continue;
        // A window's minimum size can overrule its tile; what the window system reports back tells.
        if (!FitsWorkArea(window, tile.topLeft(), workAreas))
            toMinimize.append(window);
        else
            ++done.tiled;
    }
    // Every window here is counted as minimised, whatever PlaceWindow returns.
    for (WindowHandle window : toMinimize) {
        PlaceWindow(window, QRect(0, 0, 0, 0), kInsertAfterTop);
        ++done.minimized;
    }
    if (result)
        *result = done;
    // True as soon as a screen exists, even when no window was placed.
    return true;
}

bool PlacementCommands::FitsWorkArea(WindowHandle window, const QPoint& tileCorner, const QList<QRect>& workAreas)
{
    WindowSystem& ws = WindowSystem::Current();
    WindowPlacement placement;
    placement.length = WindowPlacement::kLength;
    PlatformRect outer;
    // A window that can no longer be read counts as fitting, so it is not minimised.
    if (!ws.GetWindowPlacement(window, placement) || !ws.GetWindowRect(window, outer))
        return true; // gone: nothing sticks out
    if (placement.showCmd == kShowMinimized)
        return true; // its tile is where it comes back to; minimised, it is out of the way
    // The first work area containing the tile's corner decides. For example, a 1920-wide area at x
    // 0 has right() 1919, so a frame with exclusive right 1920 fits and one with 1921 does not.
    for (const QRect& area : workAreas) {
        if (!area.contains(tileCorner))
            continue;
        // Platform rectangles end exclusively, work areas inclusively.
        return outer.left >= area.left() && outer.top >= area.top() && outer.right <= area.right() + 1 &&
               outer.bottom <= area.bottom() + 1;
    }
    // A tile corner outside every work area counts as fitting.
    return true;
}

bool PlacementCommands::CycleOf(WindowHandle window, QPair<int, int>& cycle) const
{
    // On false, `cycle` is left untouched.
    auto it = cycles.constFind(window);
    if (it == cycles.constEnd())
        return false;
    cycle = *it;
    return true;
}
