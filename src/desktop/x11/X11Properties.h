// Typed readers of property replies: each answers an empty or default value for a reply that is
// missing (the window vanished) or does not have the property's form.
#pragma once

#include "desktop/x11/X11FrameArithmetic.h"

#include <QString>
#include <QVector>

#include <xcb/xcb.h>

/// The 32-bit values of a property (CARDINAL, WINDOW, ATOM).
QVector<quint32> X11Cardinals(xcb_get_property_reply_t* reply);
/// Exactly four 32-bit values as extents; false (and `extents` untouched) otherwise.
bool X11ReadExtents(xcb_get_property_reply_t* reply, X11Extents& extents);
/// A text property: UTF-8 when the reply's type is `utf8`, else Latin-1.
QString X11Text(xcb_get_property_reply_t* reply, xcb_atom_t utf8);
/// The class part of WM_CLASS (the second of its two strings).
QString X11ClassOf(xcb_get_property_reply_t* reply);
/// WM_NORMAL_HINTS; false when the window has none.
bool X11ReadSizeHints(xcb_get_property_reply_t* reply, X11SizeHints& hints);
