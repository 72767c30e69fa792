// The squarified treemap tiler.
#include "arrange/Arranger.h"

// Placeholder bodies; the tiling algorithm replaces them.
void Arranger::Arrange(QVector<ArrangeItem>&, const QList<QRect>&) {}
void Arranger::ArrangeOnScreen(QVector<ArrangeItem>&, const QRect&) {}
void Arranger::Squarify(QVector<ArrangeItem>, QVector<ArrangeItem>, double) {}
double Arranger::Worst(const QVector<ArrangeItem>&, double) { return 0; }
void Arranger::LayoutRow(const QVector<ArrangeItem>&) {}
int Arranger::ShortSide() const { return qMin(free.width(), free.height()); }
