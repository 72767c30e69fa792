// The X keysyms that stand for each of the platform's virtual-key codes.
#pragma once

#include <QVector>

#include <xcb/xcb.h>

/// The keysyms of the key a virtual-key code names (a keypad digit has two: with and without
/// NumLock); empty for a code without a key here.
QVector<xcb_keysym_t> KeysymsForVirtualKey(int virtualKey);
