// Tiles windows over the screens' work areas without overlap, each in proportion to its size:
// dealt to the screens in turn, then a squarified treemap per screen.
#pragma once

#include "arrange/ArrangeItem.h"

#include <QList>
#include <QRect>
#include <QVector>

class Arranger
{
public:
    Arranger() = default;
    virtual ~Arranger() = default;

    /// Replaces `items` by the same items with their tiles as `rect`, grouped by screen in screen
    /// order (each group in placement order). Items left untiled are dropped. `screens` holds one
    /// work area per screen. Nothing changes when either list is empty.
    void Arrange(QVector<ArrangeItem>& items, const QList<QRect>& screens);
    /// Tiles one group into one work area; the group becomes the laid-out items in placement order.
    void ArrangeOnScreen(QVector<ArrangeItem>& group, const QRect& area);

private:
    /// Lays the items (ascending by area, `areas` alongside) out into `free` row by row, each row
    /// growing while that improves its worst aspect ratio. Iterative, linear in the item count.
    void Squarify(const QVector<ArrangeItem>& items, const QVector<qint64>& areas);
    /// The worst aspect ratio of a row with these area sum, smallest and largest area when laid
    /// along a side of length `w` (truncated); +infinity when a tile would have no area.
    static double Worst(qint64 sum, qint64 smallest, qint64 largest, double w);
    /// Lays `count` items from `first` out as one column along the left edge of `free` (when it is
    /// wider than high) or one strip along its top, appends them to `result` and shrinks `free`.
    /// Tiles are cut where the side ends. A row thinner than one pixel, or with no area, leaves its
    /// items untiled.
    void LayoutRow(const QVector<ArrangeItem>& items, const QVector<qint64>& areas, int first, int count);
    /// The smaller of `free`'s width and height.
    int ShortSide() const;

    QRect free;
    QVector<ArrangeItem> result;
};
