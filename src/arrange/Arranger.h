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
    void Squarify(QVector<ArrangeItem> children, QVector<ArrangeItem> row, double w);
    static double Worst(const QVector<ArrangeItem>& row, double w);
    void LayoutRow(const QVector<ArrangeItem>& row);
    int ShortSide() const;

    QRect free;
    QVector<ArrangeItem> result;
};
