// Size hints, frame margins and struts as plain arithmetic.
#include "desktop/x11/X11FrameArithmetic.h"

// Clamps to the maximum first, then the minimum (so a minimum above the maximum wins), then rounds
// down to the base plus whole increments; for example min 100, base 20, increment 10 and a request
// of 137 gives 20 + 117 / 10 * 10 = 130.
QSize GrantedClientSize(const X11SizeHints& hints, QSize requested)
{
    // Increments count only when both are positive, which also keeps the division away from zero.
    const bool hasInc = hints.hasIncrement && hints.increment.width() > 0 && hints.increment.height() > 0;
    const auto grant = [&](int size, int min, int base, int max, int inc) {
        const int minimum = hints.hasMin ? min : hints.hasBase ? base : 0;
        const int baseSize = hints.hasBase ? base : hints.hasMin ? min : 0;
        // A maximum of 0 or less counts as no maximum.
        if (hints.hasMax && max > 0)
            size = qMin(size, max);
        size = qMax(size, minimum);
        if (hasInc)
            size = baseSize + (size - baseSize) / inc * inc;
        return qMax(1, size);
    };
    return QSize(grant(requested.width(), hints.min.width(), hints.base.width(), hints.max.width(),
                       hints.increment.width()),
                 grant(requested.height(), hints.min.height(), hints.base.height(), hints.max.height(),
                       hints.increment.height()));
}

// Only equal minimum and maximum sizes, both given, fix the size; a missing one leaves the window
// resizable.
bool IsResizableUnder(const X11SizeHints& hints)
{
    return !(hints.hasMin && hints.hasMax && hints.min == hints.max);
}

// For example, a client at (100, 50) sized 200x100 with frame extents 4, 4, 20, 4 and no shadow
// gives left 96, top 30, right 304, bottom 154.
PlatformRect OuterRect(const QRect& client, const X11Extents& frame, const X11Extents& shadow)
{
    return PlatformRect{client.x() - frame.left + shadow.left, client.y() - frame.top + shadow.top,
                        client.x() + client.width() + frame.right - shadow.right,
                        client.y() + client.height() + frame.bottom - shadow.bottom};
}

// The size part of `OuterRect` run backwards: frame extents come off and shadow extents go back
// on.
QSize ClientSizeFor(QSize outer, const X11Extents& frame, const X11Extents& shadow)
{
    return QSize(qMax(1, outer.width() - frame.left - frame.right + shadow.left + shadow.right),
                 qMax(1, outer.height() - frame.top - frame.bottom + shadow.top + shadow.bottom));
}

X11Extents FrameMargins(QSize frame, int border, QSize client, QPoint offset, const X11Extents& decoration,
                        const X11Extents& shadow)
{
    // From the frame's outer corner to the client's area, then out by the decorations the window
    // manager reports and in by the client's shadow.
    const int left = offset.x() + border;
    const int top = offset.y() + border;
    // The outer width holds both borders, so the right margin is what is left after the left
    // margin and the client; a 210x130 frame with border 1, offset (5, 24) and a 200x100 client
    // gives left 6, top 25, right 6, bottom 7.
    const int right = frame.width() + 2 * border - left - client.width();
    const int bottom = frame.height() + 2 * border - top - client.height();
    return X11Extents{left - decoration.left + shadow.left, right - decoration.right + shadow.right,
                      top - decoration.top + shadow.top, bottom - decoration.bottom + shadow.bottom};
}

QVector<quint32> WidenStrut(const QVector<quint32>& plain, QSize root)
{
    // Any other length gives an empty strut, which `ClipWorkAreas` skips because it lacks twelve
    // values.
    if (plain.size() != 4)
        return {};
    // The last row and column of the root; `qMax` keeps an empty root from going negative.
    const quint32 h = quint32(qMax(0, root.height() - 1)), w = quint32(qMax(0, root.width() - 1));
    // Left and right bands span the full height, top and bottom ones the full width.
    return {plain[0], plain[1], plain[2], plain[3], 0, h, 0, h, 0, w, 0, w};
}

void ClipWorkAreas(QVector<ScreenInfo>& screens, const QVector<QVector<quint32>>& struts, QSize root)
{
    const int rootW = root.width(), rootH = root.height();
    for (const QVector<quint32>& s : struts) {
        if (s.size() != 12)
            continue;
        // Values from another client: clamp them to the root before any arithmetic.
        const auto size = [](quint32 v, int limit) { return int(qMin<quint32>(v, quint32(qMax(0, limit)))); };
        // Clamped to the root, so `rootW - right` and `rootH - bottom` stay inside it.
        const int left = size(s[0], rootW), right = size(s[1], rootW), top = size(s[2], rootH),
                  bottom = size(s[3], rootH);
        const auto overlaps = [](quint32 start, quint32 end, int first, int last) {
            // A range whose start lies past its end matches nothing; `qint64` keeps negative
            // monitor coordinates from turning into large unsigned values.
            return start <= end && qint64(start) <= last && qint64(end) >= first;
        };
        // Edges only move inwards here, so several struts on one monitor add up to the narrowest
        // work area.
        for (ScreenInfo& info : screens) {
            const QRect& g = info.geometry;
            QRect& a = info.available;
            // The first free column or row past the band, or the last one before it.
            if (left > g.left() && left <= g.right() && overlaps(s[4], s[5], g.top(), g.bottom()))
                a.setLeft(qMax(a.left(), left));
            // With a root 3840 wide and a right strut of 40, the inner side is column 3800: a
            // monitor spanning 1920 to 3839 ends its work area at 3799, one spanning 0 to 1919
            // keeps its own.
            if (rootW - right > g.left() && rootW - right <= g.right() && overlaps(s[6], s[7], g.top(), g.bottom()))
                a.setRight(qMin(a.right(), rootW - right - 1));
            if (top > g.top() && top <= g.bottom() && overlaps(s[8], s[9], g.left(), g.right()))
                a.setTop(qMax(a.top(), top));
            if (rootH - bottom > g.top() && rootH - bottom <= g.bottom() &&
                overlaps(s[10], s[11], g.left(), g.right()))
                a.setBottom(qMin(a.bottom(), rootH - bottom - 1));
        }
    }
}
