// The translucent sheet over the work area under the pointer that shows, while a window is arranged
// by hand, the cell it will land in and a small picture of every cell the pointer lies in. Without
// a compositor, which alone can make a window translucent, only the landing cell's frame and the
// pictures are shown.
#pragma once

#include "arrange/Layout.h"

#include <QDialog>

class QImage;

class QScreenOverlay : public QDialog
{
    Q_OBJECT

public:
    /// A hidden top-level window without frame that stays on top, never takes the focus nor the
    /// mouse, and has the opacity 0.25.
    QScreenOverlay();
    ~QScreenOverlay() override;

    /// Keeps a copy of the cells to show, the landing cell first, and the work area they were mapped
    /// onto. Does not repaint: the caller asks for that.
    void SetLayout(const Layout& cells);
    /// Sets the window's opacity from 0 (invisible) to 1 (opaque); a value outside that range makes
    /// the overlay invisible.
    void SetOpacity(float value);
    float Opacity() const { return opacity; }

    /// Paints `target` (of `size`) as a picture of the work area: white, with cell `index` of
    /// `cells` filled red when `landing`, else blue, and framed by a white 4-pixel border.
    static void DrawCellIcon(QImage& target, const Layout& cells, int index, const QSize& size, bool landing);

protected:
    /// Covers the work area of the screen under the pointer, draws the landing cell green with a
    /// black outline and each cell's picture centred on its anchor. Without a compositor the landing
    /// cell is a green frame and the window is shaped to the frame and the pictures. An empty layout
    /// paints nothing.
    void paintEvent(QPaintEvent* event) override;

private:
    Layout layout;
    float opacity = 0.25f;
};
