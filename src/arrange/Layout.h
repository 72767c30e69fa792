// The catalogue of cells a window can be put into (whole area, halves, thirds, two-thirds, quarters),
// defined in a 10000-unit reference square and mapped onto a screen's work area when used.
#pragma once

#include "arrange/LayoutCell.h"

#include <QMap>
#include <QRect>
#include <QVector>

class Layout
{
public:
    Layout() = default;
    virtual ~Layout() = default;
    Layout(const Layout&) = default;
    Layout& operator=(const Layout&) = default;

    /// The nineteen default cells in the reference square, anchors spread and positions classified.
    static Layout BuildDefault();

    void SetRect(const QRect& r) { rect = r; }
    QRect GetRect() const { return rect; }
    /// Appends a cell and files its index under `position`.
    void AddCell(const QRect& cellRect, const QPoint& anchor, int position);
    /// Replaces cell `i`, moving its index to the end of the new position's list. False when `i` is
    /// out of range or the current cell's position has no index list.
    bool SetCell(int i, const LayoutCell& cell);
    /// Number of cells filed under `position`.
    int CellCount(int position) const;
    /// The n-th cell of `position` in filing order. False when there is none.
    bool CellAt(int n, int position, LayoutCell& out) const;
    /// Maps every cell from `rect` onto `target`, then makes `target` the layout's rect.
    void Rescale(const QRect& target);
    /// `cell` mapped from `rect` onto `target`; the layout is unchanged.
    LayoutCell MapCell(const LayoutCell& cell, const QRect& target) const;
    QVector<LayoutCell> GetCells() const { return cells; }
    /// Replaces the cells; the index and rect stay as they are.
    void SetCells(const QVector<LayoutCell>& newCells) { cells = newCells; }
    /// The cells of this layout mapped onto `workArea` that contain `point` (edges included),
    /// nearest anchor first (Manhattan distance, stable); the result's rect is `workArea`.
    Layout CellsContaining(const QPoint& point, const QRect& workArea) const;

    /// `point` mapped from `from` onto `to`: scaled by the ratio of the sizes (widths counted
    /// right - left + 1) and rounded with floor(v + 0.5), so negative coordinates round like
    /// positive ones. An empty `from` dimension is not scaled, only translated.
    static QPoint MapPoint(const QPoint& point, const QRect& from, const QRect& to);
    /// `r` mapped from `from` onto `to`: left and top mapped as points, width and height scaled and
    /// rounded on their own, as the reference cells and the screen moves of windows need.
    static QRect MapRect(const QRect& r, const QRect& from, const QRect& to);

private:
    QVector<LayoutCell> cells;
    QMap<int, QVector<int>> positionIndex;
    QRect rect;
};
