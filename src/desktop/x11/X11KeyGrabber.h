// Owns every global key grab on the root window: maps virtual-key codes to keycodes, grabs each
// hotkey for every combination of the lock modifiers, and recognises the presses.
#pragma once

#include <QHash>
#include <QVector>
#include <QtGlobal>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <memory>

class X11KeyGrabber
{
public:
    /// Grabs on `root` through `connection` (not owned; the backend's own connection). Reads the
    /// keyboard and modifier mappings here, and again on `Remap`.
    X11KeyGrabber(xcb_connection_t* connection, xcb_window_t root);
    /// Releases every grab still held.
    ~X11KeyGrabber();
    X11KeyGrabber(const X11KeyGrabber&) = delete;
    X11KeyGrabber& operator=(const X11KeyGrabber&) = delete;

    /// Grabs `modifiers` (1 Alt, 2 Control) plus `virtualKey` under every lock-modifier combination,
    /// reported with `id` (an `id` registered before is released first). False when the key has no
    /// keycode or another client holds one of the grabs; nothing of it stays grabbed then.
    bool Register(int id, int modifiers, int virtualKey);
    /// Releases the grabs of `id`. False when `id` was not registered.
    bool Unregister(int id);
    /// For a key press the backend received: true, with the hotkey's `id` and the held modifiers
    /// (1 Alt, 2 Control) in `modifiers`, when it is one of the registered hotkeys.
    bool HandleKeyPress(const xcb_key_press_event_t* event, int& id, quint32& modifiers);
    /// The same for an XInput 2 event: a press that came while `Register` probed the key's XInput 2
    /// grab went to that grab, not to the core one. Anything but an XInput 2 key press is false.
    bool HandleInputKeyPress(const xcb_ge_generic_event_t* event, int& id, quint32& modifiers);
    /// After a change of the keyboard or modifier mapping: reads the key symbols and the lock and
    /// Alt modifiers again and grabs each registered hotkey whose keys or modifiers moved anew.
    void Remap(xcb_mapping_notify_event_t* event);

private:
    struct Hotkey
    {
        QVector<xcb_keycode_t> keycodes;
        quint16 mask = 0; // X modifier mask, lock modifiers excluded
        QVector<uint32_t> combinations; // `mask` with each combination of lock modifiers: the grabs
        int modifiers = 0; // as registered
        int virtualKey = 0;
    };
    struct SymbolsDeleter
    {
        void operator()(xcb_key_symbols_t* symbols) const { xcb_key_symbols_free(symbols); }
    };

    /// Which modifiers carry NumLock and Alt.
    void ReadModifiers();
    /// The keycodes that carry any of the virtual key's keysyms, each once.
    QVector<xcb_keycode_t> KeycodesFor(int virtualKey) const;
    /// The X modifier mask for 1 Alt | 2 Control.
    quint16 MaskFor(int modifiers) const;
    /// `mask` with each lock-modifier combination a grab must cover (none, CapsLock, NumLock, both).
    QVector<uint32_t> CombinationsFor(quint16 mask) const;
    /// The registered hotkey a press of `keycode` with modifier `state` (lock modifiers ignored) is.
    bool Match(xcb_keycode_t keycode, quint16 state, int& id, quint32& modifiers) const;
    /// Ungrabs `hotkey`'s keys, except the ones another registered id (other than `id`) still uses.
    void Release(int id, const Hotkey& hotkey);

    xcb_connection_t* connection;
    xcb_window_t root;
    std::unique_ptr<xcb_key_symbols_t, SymbolsDeleter> symbols;
    quint16 altMask = XCB_MOD_MASK_1;
    quint16 numLockMask = 0;
    bool xinput2 = false; // the server speaks XInput 2, whose key grabs a core grab does not see
    uint8_t xinputOpcode = 0;
    QHash<int, Hotkey> hotkeys;
};
