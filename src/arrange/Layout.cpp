// Layout cells: the default catalogue, the position index, mapping onto work areas.
#include "arrange/Layout.h"

#include "arrange/Position.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// The reference square the default cells are defined in: (0, 0) to (10000, 10000), inclusive.
constexpr int kReferenceEdge = 10000;
// Anchors closer than this (Manhattan distance) would be indistinguishable to the pointer.
constexpr int kJoinDistance = 500;
// Radius of the circle coinciding anchors are spread on.
constexpr double kSpreadRadius = 500.0;

/// floor(v + 0.5), kept inside the int range.
int RoundHalfUp(double v)
{
    const double rounded = std::floor(v + 0.5);
    if (!(rounded > double(std::numeric_limits<int>::min())))
        return std::numeric_limits<int>::min();
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(rounded);
}

int ManhattanDistance(const QPoint& a, const QPoint& b)
{
    return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y());
}

/// The scale and offset of one axis of the mapping from [fromStart, fromStart + fromSize) onto
/// [toStart, toStart + toSize).
struct AxisMapping
{
    double scale = 1.0;
    double offset = 0.0;

    AxisMapping(int fromStart, int fromSize, int toStart, int toSize)
    {
        if (fromSize > 0)
            scale = double(toSize) / double(fromSize);
        offset = double(toStart) - scale * double(fromStart);
    }
    int Map(int v) const { return RoundHalfUp(scale * v + offset); }
    int Scale(int length) const { return RoundHalfUp(scale * length); }
};

/// Cosine and sine of `degrees`, exact at the multiples of 90 so that those anchors land on whole
/// units without floating-point residue.
void CosSin(int degrees, double& c, double& s)
{
    switch (((degrees % 360) + 360) % 360) {
    case 0: c = 1; s = 0; return;
    case 90: c = 0; s = 1; return;
    case 180: c = -1; s = 0; return;
    case 270: c = 0; s = -1; return;
    default:
        c = std::cos(qDegreesToRadians(double(degrees)));
        s = std::sin(qDegreesToRadians(double(degrees)));
    }
}

/// Spreads anchors that (almost) coincide onto a circle around their common centre. Anchors join
/// a cluster when they are closer than the join distance to any member; a cell that reaches two
/// clusters merges the later into the one it joined first. Pure: answers the new anchors.
QVector<QPoint> SpreadAnchors(const QVector<LayoutCell>& cells)
{
    struct Cluster
    {
        double cx = 0;
        double cy = 0;
        QVector<int> members; // cell indices in joining order
    };
    QVector<Cluster> clusters;
    for (int c = 0; c < cells.size(); ++c) {
        const QPoint anchor = cells[c].anchor;
        int joined = -1;
        for (int k = 0; k < clusters.size(); ++k) {
            Cluster& cluster = clusters[k];
            const bool touches = std::any_of(cluster.members.cbegin(), cluster.members.cend(), [&](int m) {
                return ManhattanDistance(cells[m].anchor, anchor) < kJoinDistance;
            });
            if (!touches)
                continue;
            if (joined < 0) {
                cluster.members.append(c);
                const int n = cluster.members.size();
                cluster.cx += (anchor.x() - cluster.cx) / n;
                cluster.cy += (anchor.y() - cluster.cy) / n;
                joined = k;
            } else {
                clusters[joined].members += cluster.members;
                cluster.members.clear();
            }
        }
        if (joined < 0)
            clusters.append(Cluster{double(anchor.x()), double(anchor.y()), {c}});
    }

    QVector<QPoint> anchors;
    anchors.reserve(cells.size());
    for (const LayoutCell& cell : cells)
        anchors.append(cell.anchor);
    for (const Cluster& cluster : clusters) {
        const int n = cluster.members.size();
        if (n < 2)
            continue;
        const int step = 360 / n;
        for (int i = 0; i < n; ++i) {
            double c = 0, s = 0;
            CosSin(i * step, c, s);
            anchors[cluster.members[i]] = QPoint(RoundHalfUp(cluster.cx + kSpreadRadius * c),
                                                 RoundHalfUp(cluster.cy + kSpreadRadius * s));
        }
    }
    return anchors;
}

/// The position (1 to 9) of each anchor over a 3 x 3 grid of `rect` whose middle band spans from
/// 13/30 to 17/30 of each side. Pure.
QVector<int> Classify(const QVector<QPoint>& anchors, const QRect& rect)
{
    const int x1 = rect.left() + (rect.width() / 30) * 13;
    const int x2 = rect.left() + (rect.width() / 30) * 17;
    const int y1 = rect.top() + (rect.height() / 30) * 13;
    const int y2 = rect.top() + (rect.height() / 30) * 17;
    const auto band = [](int v, int low, int high) { return v < low ? 0 : (v < high ? 1 : 2); };
    QVector<int> positions;
    positions.reserve(anchors.size());
    for (const QPoint& anchor : anchors)
        positions.append(band(anchor.y(), y1, y2) * 3 + band(anchor.x(), x1, x2) + 1);
    return positions;
}
} // namespace

Layout Layout::BuildDefault()
{
    static const int kCorners[][4] = {
        {0, 0, 10000, 10000},    // whole area
        {0, 0, 5000, 10000},     // left half
        {5000, 0, 10000, 10000}, // right half
        {0, 0, 10000, 5000},     // top half
        {0, 5000, 10000, 10000}, // bottom half
        {0, 0, 3334, 10000},     // left third
        {3334, 0, 6666, 10000},  // middle vertical third
        {6666, 0, 10000, 10000}, // right third
        {0, 0, 10000, 3334},     // top third
        {0, 3334, 10000, 6666},  // middle horizontal third
        {0, 6666, 10000, 10000}, // bottom third
        {0, 0, 5000, 5000},      // top-left quarter
        {5000, 0, 10000, 5000},  // top-right quarter
        {0, 5000, 5000, 10000},  // bottom-left quarter
        {5000, 5000, 10000, 10000}, // bottom-right quarter
        {0, 0, 10000, 6666},     // top two-thirds
        {0, 3334, 10000, 10000}, // bottom two-thirds
        {0, 0, 6666, 10000},     // left two-thirds
        {3334, 0, 10000, 10000}, // right two-thirds
    };

    Layout layout;
    layout.SetRect(QRect(QPoint(0, 0), QPoint(kReferenceEdge, kReferenceEdge)));
    for (const auto& c : kCorners) {
        const QRect cellRect(QPoint(c[0], c[1]), QPoint(c[2], c[3]));
        layout.AddCell(cellRect, QPoint((c[0] + c[2]) / 2, (c[1] + c[3]) / 2), PositionNone);
    }

    const QVector<QPoint> anchors = SpreadAnchors(layout.cells);
    const QVector<int> positions = Classify(anchors, layout.rect);
    for (int i = 0; i < layout.cells.size(); ++i)
        layout.SetCell(i, LayoutCell{layout.cells[i].rect, anchors[i], positions[i]});
    return layout;
}

void Layout::AddCell(const QRect& cellRect, const QPoint& anchor, int position)
{
    cells.append(LayoutCell{cellRect, anchor, position});
    positionIndex[position].append(cells.size() - 1);
}

bool Layout::SetCell(int i, const LayoutCell& cell)
{
    if (i < 0 || i >= cells.size())
        return false;
    auto current = positionIndex.find(cells[i].position);
    if (current == positionIndex.end())
        return false;
    current->removeOne(i);
    positionIndex[cell.position].append(i);
    cells[i] = cell;
    return true;
}

int Layout::CellCount(int position) const
{
    return positionIndex.value(position).size();
}

bool Layout::CellAt(int n, int position, LayoutCell& out) const
{
    auto list = positionIndex.constFind(position);
    if (n < 0 || list == positionIndex.constEnd() || n >= list->size())
        return false;
    out = cells[list->at(n)];
    return true;
}

void Layout::Rescale(const QRect& target)
{
    for (LayoutCell& cell : cells)
        cell = MapCell(cell, target);
    rect = target;
}

LayoutCell Layout::MapCell(const LayoutCell& cell, const QRect& target) const
{
    return LayoutCell{MapRect(cell.rect, rect, target), MapPoint(cell.anchor, rect, target), cell.position};
}

Layout Layout::CellsContaining(const QPoint& point, const QRect& workArea) const
{
    Layout mapped(*this);
    mapped.Rescale(workArea);

    QVector<LayoutCell> hits;
    for (const LayoutCell& cell : mapped.cells) {
        if (cell.rect.contains(point))
            hits.append(cell);
    }
    std::stable_sort(hits.begin(), hits.end(), [&point](const LayoutCell& a, const LayoutCell& b) {
        return ManhattanDistance(point, a.anchor) < ManhattanDistance(point, b.anchor);
    });
    mapped.SetCells(hits);
    return mapped;
}

QPoint Layout::MapPoint(const QPoint& point, const QRect& from, const QRect& to)
{
    const AxisMapping x(from.left(), from.width(), to.left(), to.width());
    const AxisMapping y(from.top(), from.height(), to.top(), to.height());
    return QPoint(x.Map(point.x()), y.Map(point.y()));
}

QRect Layout::MapRect(const QRect& r, const QRect& from, const QRect& to)
{
    const AxisMapping x(from.left(), from.width(), to.left(), to.width());
    const AxisMapping y(from.top(), from.height(), to.top(), to.height());
    return QRect(x.Map(r.left()), y.Map(r.top()), x.Scale(r.width()), y.Scale(r.height()));
}
