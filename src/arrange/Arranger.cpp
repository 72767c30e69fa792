// The squarified treemap tiler: windows dealt to the screens in turn, the smallest laid out first.
#include "arrange/Arranger.h"

#include <algorithm>
#include <limits>
#include <numeric>

// Items are dealt round-robin: item k goes to screen k % screens. For example, 5 items on 2
// screens give screen 0 items 0, 2, 4 and screen 1 items 1, 3. The results are joined screen by
// screen, so the input order is not kept.
void Arranger::Arrange(QVector<ArrangeItem>& items, const QList<QRect>& screens)
{
    if (items.isEmpty() || screens.isEmpty())
        return;
    QVector<QVector<ArrangeItem>> groups(screens.size());
    for (int k = 0; k < items.size(); ++k)
        groups[k % screens.size()].append(items[k]);
    QVector<ArrangeItem> arranged;
    arranged.reserve(items.size());
    for (int i = 0; i < screens.size(); ++i) {
        ArrangeOnScreen(groups[i], screens[i]);
        // `ArrangeOnScreen` drops untiled items, so `arranged` may hold fewer items than the
        // input.
        arranged += groups[i];
    }
    items = arranged;
}

void Arranger::ArrangeOnScreen(QVector<ArrangeItem>& group, const QRect& area)
{
    if (group.isEmpty())
        return;
    // `free` and `result` are member state shared with `Squarify` and `LayoutRow`, so they are
    // reset for each screen.
    free = area;
    result.clear();

    // Weight = the window's area; an invalid rectangle weighs nothing.
    QVector<qint64> weights(group.size());
    for (int i = 0; i < group.size(); ++i)
        weights[i] = qMax<qint64>(0, qint64(group[i].rect.width()) * group[i].rect.height());
    QVector<int> order(group.size());
    std::iota(order.begin(), order.end(), 0);
    // The sort is stable, so windows of equal area keep their input order.
    std::stable_sort(order.begin(), order.end(), [&weights](int a, int b) { return weights[a] < weights[b]; });

    const qint64 total = std::accumulate(weights.cbegin(), weights.cend(), qint64(0));
    const qint64 screenArea = qMax<qint64>(0, qint64(area.width()) * area.height());
    QVector<ArrangeItem> sorted;
    QVector<qint64> areas;
    sorted.reserve(group.size());
    areas.reserve(group.size());
    for (int i : order) {
        sorted.append(group[i]);
        // Both factors fit in 32 bits, so the unsigned product is exact.
        areas.append(total > 0 ? qint64(quint64(weights[i]) * quint64(screenArea) / quint64(total)) : 0);
    }

    result.reserve(group.size());
    Squarify(sorted, areas);
    group = result;
    result.clear();
}

void Arranger::Squarify(const QVector<ArrangeItem>& items, const QVector<qint64>& areas)
{
    const int n = items.size();
    int next = 0;
    int rowFirst = 0;
    int rowCount = 0;
    qint64 sum = 0, smallest = 0, largest = 0;
    // `w` is the short side of `free` when a row starts. It is recomputed only after a row is laid
    // out.
    double w = ShortSide();
    for (;;) {
        if (next == n) {
            LayoutRow(items, areas, rowFirst, rowCount);
            return;
        }
        // A single remaining item forms its own row.
        if (rowCount == 0 && n - next == 1) {
            LayoutRow(items, areas, next, 1);
            return;
        }
        if (rowCount == 0) {
            rowFirst = next++;
            rowCount = 1;
            sum = smallest = largest = areas[rowFirst];
        }
        const qint64 c = areas[next];
        // The next item joins the row only when the worst ratio strictly improves. On a tie or
        // worse, the row is laid out and `next` stays, so that item opens the following row.
        if (Worst(sum + c, qMin(smallest, c), qMax(largest, c), w) < Worst(sum, smallest, largest, w)) {
            ++rowCount;
            ++next;
            sum += c;
            smallest = qMin(smallest, c);
            largest = qMax(largest, c);
        } else {
            LayoutRow(items, areas, rowFirst, rowCount);
            rowCount = 0;
            w = ShortSide();
        }
    }
}

double Arranger::Worst(qint64 sum, qint64 smallest, qint64 largest, double w)
{
    // Computes max(side²·largest/sum², sum²/(side²·smallest)). For side 100 with areas 2000 and
    // 3000: 3e7/2.5e7 = 1.2 and 2.5e7/2e7 = 1.25, giving 1.25, which matches a 50x40 tile.
    const qint64 side = qint64(w);
    const qint64 sumSquared = sum * sum;
    const qint64 thinnest = side * side * smallest;
    // Infinity makes `Squarify`'s strict comparison fail, which closes the row.
    if (smallest <= 0 || thinnest <= 0 || sumSquared <= 0)
        return std::numeric_limits<double>::infinity();
    return qMax(double(side * side * largest) / double(sumSquared), double(sumSquared) / double(thinnest));
}

void Arranger::LayoutRow(const QVector<ArrangeItem>& items, const QVector<qint64>& areas, int first, int count)
{
    qint64 sum = 0;
    for (int i = first; i < first + count; ++i)
        sum += areas[i];
    if (count <= 0 || sum <= 0)
        return;
    // The row runs along the shorter side: in a wide free area it is a column whose length is the
    // height.
    const bool column = free.width() > free.height();
    const qint64 side = column ? free.height() : free.width();
    if (side <= 0)
        return;
    // The thickness is floored. For example, a sum of 200000 along a side of 800 gives 250.
    const qint64 thickness = sum / side;
    if (thickness <= 0)
        return; // thinner than a pixel: the lengths would divide by zero, so these stay untiled
    const int t = int(thickness);
    QPoint at = free.topLeft();
    // The thickness is rounded down, so the lengths can add up to a few pixels more than the side;
    // the tiles are cut at its end rather than reach past the work area into other tiles.
    const int end = column ? free.top() + int(side) : free.left() + int(side);
    for (int i = first; i < first + count; ++i) {
        const int room = qMax(0, end - (column ? at.y() : at.x()));
        // The length is area / thickness, clamped to the room left. With thickness 250, an area of
        // 50000 gives 200.
        const int length = int(qMin<qint64>(areas[i] / thickness, room));
        ArrangeItem tiled = items[i];
        if (column) {
            tiled.rect = QRect(at.x(), at.y(), t, length);
            at.ry() += length;
        } else {
            tiled.rect = QRect(at.x(), at.y(), length, t);
            at.rx() += length;
        }
        result.append(tiled);
    }
    // The laid-out strip is cut off `free` by the thickness, from the left for a column or from
    // the top for a strip.
    if (column)
        free.setLeft(free.left() + t);
    else
        free.setTop(free.top() + t);
}

int Arranger::ShortSide() const
{
    return qMin(free.width(), free.height());
}
