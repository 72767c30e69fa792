// The overlay of manual arrangement: the landing cell and the pictures of the candidate cells, on a
// translucent sheet where a compositor blends it with the desktop, else alone in a shaped window.
#include "arrange/QScreenOverlay.h"

#include "desktop/Geometry.h"
#include "desktop/WidgetUnits.h"
#include "desktop/WindowSystem.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

namespace {
// Each cell's picture is the work area shrunk this many times.
constexpr double kPictureScale = 20.0;
// Without a compositor the landing cell is only framed, by a band this wide inside its outline.
constexpr int kFrameBand = 6;
} // namespace

QScreenOverlay::QScreenOverlay()
    : QDialog(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus |
                           Qt::WindowTransparentForInput)
{
    // Shown in the middle of another window's drag: it must not take the focus from that window.
    setAttribute(Qt::WA_ShowWithoutActivating);
    SetOpacity(0.25f);
}

QScreenOverlay::~QScreenOverlay() = default;

void QScreenOverlay::SetLayout(const Layout& cells)
{
    layout = cells;
}

void QScreenOverlay::SetOpacity(float value)
{
    opacity = value >= 0.0f && value <= 1.0f ? value : 0.0f;
    setWindowOpacity(opacity);
}

void QScreenOverlay::DrawCellIcon(QImage& target, const Layout& cells, int index, const QSize& size, bool landing)
{
    QPainter painter(&target);
    const QRect frame(QPoint(0, 0), size);
    painter.fillRect(frame, Qt::white);
    const QVector<LayoutCell> all = cells.GetCells();
    if (index >= 0 && index < all.size())
        painter.fillRect(cells.MapCell(all[index], frame).rect, landing ? Qt::red : Qt::blue);
    painter.setPen(QPen(Qt::white, 4));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(frame);
}

void QScreenOverlay::paintEvent(QPaintEvent*)
{
    const QVector<LayoutCell> cells = layout.GetCells();
    if (cells.isEmpty())
        return;
    // Follow the pointer from screen to screen, over the work area only (not the task bar).
    const QRect area = AvailableRectAt(WindowSystem::Current().CursorPosition());
    const QRect widgetArea = WidgetUnits::FromDevice(area);
    setGeometry(widgetArea);

    // Window opacity needs a compositor. Without one the sheet would hide the desktop and the
    // dragged window: the overlay then keeps only the landing cell's frame and the pictures, and
    // the window's shape lets everything else show through.
    const bool composited = WindowSystem::Current().HasCompositor();
    const QRect landing = cells.first().rect.translated(-area.topLeft()).adjusted(1, 1, -1, -1);
    const QRect hole = landing.adjusted(kFrameBand, kFrameBand, -kFrameBand, -kFrameBand);
    QRegion shape = QRegion(landing.adjusted(-1, -1, 1, 1)) - QRegion(hole);

    // The cells are the desktop's pixels: drawn at that scale they land on the pixels they name.
    QTransform toWidget;
    if (!widgetArea.isEmpty())
        toWidget.scale(double(widgetArea.width()) / area.width(), double(widgetArea.height()) / area.height());
    QPainter painter(this);
    painter.setTransform(toWidget);
    painter.setPen(QPen(Qt::black, 2));
    painter.setBrush(Qt::green);
    if (!composited)
        painter.setClipRegion(shape);
    painter.drawRect(landing);
    if (!composited) {
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(hole); // its outer half outlines the band inside
        painter.setClipping(false);
    }

    const QSize size(qRound(area.width() / kPictureScale), qRound(area.height() / kPictureScale));
    if (!size.isEmpty()) {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        for (int i = 0; i < cells.size(); ++i) {
            DrawCellIcon(picture, layout, i, size, i == 0);
            const QPoint corner = cells[i].anchor - area.topLeft() - QPoint(size.width() / 2, size.height() / 2);
            painter.drawImage(corner, picture);
            shape += QRect(corner, size);
        }
    }
    // This paint was clipped to the shape in force before it: a new shape is painted again, whole.
    const QRegion wanted = composited ? QRegion() : toWidget.map(shape);
    if (mask() != wanted) {
        setMask(wanted);
        update();
    }
}
