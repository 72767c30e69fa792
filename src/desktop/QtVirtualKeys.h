// Qt key events to the platform's virtual-key codes, the numbering the hotkey assignment and the
// key names use.
#pragma once

#include <Qt>

/// The virtual-key code of the key that produced a Qt key event with `key` and `modifiers`; 0 when
/// the key has none. Keypad keys (Qt::KeypadModifier) give the keypad codes 0x60-0x6F whatever the
/// NumLock state, so keypad 4 is 0x64 also when it reports an arrow. Letters, digits and the
/// punctuation of a US layout give the code of their key also when Shift changed the character.
int VirtualKeyFromQtKey(int key, Qt::KeyboardModifiers modifiers);
