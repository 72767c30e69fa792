// Owns every global key grab on the root window: maps virtual-key codes to keycodes, grabs each
// hotkey for every combination of the lock modifiers, and recognises the presses.
#pragma once

#include <QHash>
#include <QtGlobal>

#include <xcb/xcb.h>

class X11KeyGrabber
{
public:
    /// Grabs on `root` through `connection` (not owned; the backend's own connection).
    X11KeyGrabber(xcb_connection_t* connection, xcb_window_t root);
    ~X11KeyGrabber();

    /// Grabs `modifiers` (1 Alt, 2 Control) plus `virtualKey` under every lock-modifier combination,
    /// reported with `id`. False when the key has no keycode or another client holds the grab.
    bool Register(int id, int modifiers, int virtualKey);
    /// Releases the grabs of `id`. False when `id` was not registered.
    bool Unregister(int id);
    /// For a key press the backend received: true, with the hotkey's `id` and the held modifiers
    /// (1 Alt, 2 Control) in `modifiers`, when it is one of the registered hotkeys.
    bool HandleKeyPress(const xcb_key_press_event_t* event, int& id, quint32& modifiers);

private:
    xcb_connection_t* connection;
    xcb_window_t root;
};
