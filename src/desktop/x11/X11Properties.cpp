// Decoding property replies.
#include "desktop/x11/X11Properties.h"

#include <xcb/xcb_icccm.h>

#include <cstring>

// The reply's value length is in bytes, so a 32-bit property of 12 values (48 bytes) yields 12
// entries; a missing reply or any other format yields an empty vector.
QVector<quint32> X11Cardinals(xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 32)
        return {};
    const auto* data = static_cast<const quint32*>(xcb_get_property_value(reply));
    return QVector<quint32>(data, data + xcb_get_property_value_length(reply) / 4);
}

bool X11ReadExtents(xcb_get_property_reply_t* reply, X11Extents& extents)
{
    // Exactly 16 bytes, four 32-bit values; a longer or shorter property is rejected rather than
    // read in part.
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply) != 16)
        return false;
    const auto* v = static_cast<const quint32*>(xcb_get_property_value(reply));
    extents = X11Extents{int(v[0]), int(v[1]), int(v[2]), int(v[3])};
    return true;
}

QString X11Text(xcb_get_property_reply_t* reply, xcb_atom_t utf8)
{
    if (!reply || reply->format != 8)
        return QString();
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    // Only the `utf8` atom's type decodes as UTF-8; STRING and every other type of format 8 decode
    // as Latin-1.
    return reply->type == utf8 ? QString::fromUtf8(data, length) : QString::fromLatin1(data, length);
}

QString X11ClassOf(xcb_get_property_reply_t* reply)
{
    if (!reply || reply->format != 8 || reply->type != XCB_ATOM_STRING)
        return QString();
    const auto* data = static_cast<const char*>(xcb_get_property_value(reply));
    const int length = xcb_get_property_value_length(reply);
    // WM_CLASS holds the instance and then the class, each NUL-terminated; without a first NUL
    // there is no class part, so the result is empty.
    const auto* instanceEnd = static_cast<const char*>(memchr(data, 0, size_t(length)));
    if (!instanceEnd)
        return QString();
    const char* name = instanceEnd + 1;
    const int rest = int(data + length - name);
    // The class ends at the next NUL, or at the end of the data when its terminator is missing:
    // "xterm\0XTerm\0" (12 bytes) puts the name at offset 6 with 6 bytes left, finds the NUL at
    // 11, and gives "XTerm".
    const auto* nameEnd = static_cast<const char*>(memchr(name, 0, size_t(rest)));
    return QString::fromLatin1(name, nameEnd ? int(nameEnd - name) : rest);
}

bool X11ReadSizeHints(xcb_get_property_reply_t* reply, X11SizeHints& hints)
{
    xcb_size_hints_t h{};
    if (!reply || !xcb_icccm_get_wm_size_hints_from_reply(&h, reply))
        return false;
    // Each flag comes from its own bit, while the four sizes are copied whatever the flags say, so
    // a size counts only where its flag is set.
    hints.hasMin = h.flags & XCB_ICCCM_SIZE_HINT_P_MIN_SIZE;
    hints.hasBase = h.flags & XCB_ICCCM_SIZE_HINT_BASE_SIZE;
    hints.hasMax = h.flags & XCB_ICCCM_SIZE_HINT_P_MAX_SIZE;
    hints.hasIncrement = h.flags & XCB_ICCCM_SIZE_HINT_P_RESIZE_INC;
    hints.min = QSize(h.min_width, h.min_height);
    hints.base = QSize(h.base_width, h.base_height);
    hints.max = QSize(h.max_width, h.max_height);
    hints.increment = QSize(h.width_inc, h.height_inc);
    return true;
}
