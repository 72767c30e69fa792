// Virtual-key codes to X keysyms.
#include "desktop/x11/X11VirtualKeys.h"

// Placeholder body; the hotkey work replaces it.
QVector<xcb_keysym_t> KeysymsForVirtualKey(int)
{
    return {};
}
