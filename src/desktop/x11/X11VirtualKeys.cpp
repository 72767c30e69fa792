// Virtual-key codes to X keysyms.
#include "desktop/x11/X11VirtualKeys.h"

#include <X11/XF86keysym.h>
#include <X11/keysym.h>

QVector<xcb_keysym_t> KeysymsForVirtualKey(int vk)
{
    // Letters and the digit row: the code is the character itself. The keysym of a letter is its
    // lower-case form, the one in the key's first column.
    if (vk >= '0' && vk <= '9')
        return {xcb_keysym_t(vk)};
    // 'C' (0x43) gives XK_a + 2, that is XK_c.
    if (vk >= 'A' && vk <= 'Z')
        return {xcb_keysym_t(vk - 'A' + XK_a)};
    // Keypad digits: one key, whose keysym depends on NumLock (KP_4 / KP_Left); either finds it.
    static const xcb_keysym_t keypadWithoutNumLock[10] = {XK_KP_Insert, XK_KP_End,  XK_KP_Down, XK_KP_Next,
                                                          XK_KP_Left,   XK_KP_Begin, XK_KP_Right, XK_KP_Home,
                                                          XK_KP_Up,     XK_KP_Prior};
    // 0x64 gives XK_KP_0 + 4 = XK_KP_4 and entry 4 of the table, XK_KP_Left, so the key is found
    // whichever keysym the current NumLock state puts on it.
    if (vk >= 0x60 && vk <= 0x69)
        return {xcb_keysym_t(XK_KP_0 + (vk - 0x60)), keypadWithoutNumLock[vk - 0x60]};
    // F1 to F24.
    if (vk >= 0x70 && vk <= 0x87)
        return {xcb_keysym_t(XK_F1 + (vk - 0x70))};

    // Codes outside the ranges above get one keysym each, or two where one virtual key covers two
    // keys or one key carries two keysyms.
    switch (vk) {
    case 0x08: return {XK_BackSpace};
    case 0x09: return {XK_Tab};
    case 0x0C: return {XK_Clear, XK_KP_Begin}; // keypad 5 without NumLock
    // Both the main Return key and the keypad Enter key carry this code, so a hotkey on it is
    // grabbed on both.
    case 0x0D: return {XK_Return, XK_KP_Enter};
    // These generic codes cover the left and right keys together, while 0xA0 to 0xA5 below name
    // one side each.
    case 0x10: return {XK_Shift_L, XK_Shift_R};
    case 0x11: return {XK_Control_L, XK_Control_R};
    case 0x12: return {XK_Alt_L, XK_Alt_R};
    case 0x13: return {XK_Pause};
    case 0x14: return {XK_Caps_Lock};
    case 0x1B: return {XK_Escape};
    case 0x20: return {XK_space};
    case 0x21: return {XK_Prior};
    case 0x22: return {XK_Next};
    case 0x23: return {XK_End};
    case 0x24: return {XK_Home};
    case 0x25: return {XK_Left};
    case 0x26: return {XK_Up};
    case 0x27: return {XK_Right};
    case 0x28: return {XK_Down};
    case 0x29: return {XK_Select};
    case 0x2B: return {XK_Execute};
    case 0x2C: return {XK_Print};
    case 0x2D: return {XK_Insert};
    case 0x2E: return {XK_Delete};
    case 0x2F: return {XK_Help};
    case 0x5B: return {XK_Super_L};
    case 0x5C: return {XK_Super_R};
    case 0x5D: return {XK_Menu};
    case 0x5F: return {XF86XK_Sleep};
    case 0x6A: return {XK_KP_Multiply};
    case 0x6B: return {XK_KP_Add};
    case 0x6C: return {XK_KP_Separator};
    case 0x6D: return {XK_KP_Subtract};
    // Like the keypad digits, the decimal key carries one keysym with NumLock and another without.
    case 0x6E: return {XK_KP_Decimal, XK_KP_Delete};
    case 0x6F: return {XK_KP_Divide};
    case 0x90: return {XK_Num_Lock};
    case 0x91: return {XK_Scroll_Lock};
    case 0xA0: return {XK_Shift_L};
    case 0xA1: return {XK_Shift_R};
    case 0xA2: return {XK_Control_L};
    case 0xA3: return {XK_Control_R};
    case 0xA4: return {XK_Alt_L};
    case 0xA5: return {XK_Alt_R};
    case 0xAD: return {XF86XK_AudioMute};
    case 0xAE: return {XF86XK_AudioLowerVolume};
    case 0xAF: return {XF86XK_AudioRaiseVolume};
    case 0xB0: return {XF86XK_AudioNext};
    case 0xB1: return {XF86XK_AudioPrev};
    case 0xB2: return {XF86XK_AudioStop};
    case 0xB3: return {XF86XK_AudioPlay};
    // The punctuation keys of a US layout.
    case 0xBA: return {XK_semicolon};
    case 0xBB: return {XK_equal};
    case 0xBC: return {XK_comma};
    case 0xBD: return {XK_minus};
    case 0xBE: return {XK_period};
    case 0xBF: return {XK_slash};
    case 0xC0: return {XK_grave};
    case 0xDB: return {XK_bracketleft};
    case 0xDC: return {XK_backslash};
    case 0xDD: return {XK_bracketright};
    case 0xDE: return {XK_apostrophe};
    // An unlisted code gives no keysym and hence no keycode, so `Register` answers false for it.
    default: return {};
    }
}
