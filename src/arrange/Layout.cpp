// Layout cells: the default catalogue, the position index, mapping onto work areas.
#include "arrange/Layout.h"

// Placeholder bodies; the layout algorithms replace them.
Layout Layout::BuildDefault() { return Layout(); }
void Layout::AddCell(const QRect&, const QPoint&, int) {}
bool Layout::SetCell(int, const LayoutCell&) { return false; }
int Layout::CellCount(int) const { return 0; }
bool Layout::CellAt(int, int, LayoutCell&) const { return false; }
void Layout::Rescale(const QRect& target) { rect = target; }
LayoutCell Layout::MapCell(const LayoutCell& cell, const QRect&) const { return cell; }
Layout Layout::CellsContaining(const QPoint&, const QRect& workArea) const
{
    Layout result;
    result.rect = workArea;
    return result;
}
