// Global key grabs on the root window.
#include "desktop/x11/X11KeyGrabber.h"

#include "desktop/WindowHandle.h"
#include "desktop/x11/X11VirtualKeys.h"

#include <X11/keysym.h>
#include <xcb/xinput.h>

#include "desktop/x11/X11Reply.h"

#include <vector>

namespace {
// Modifier bits of a key event that take part in matching a grab (buttons excluded).
constexpr quint16 kKeyModifierBits = 0xFF;
} // namespace

X11KeyGrabber::X11KeyGrabber(xcb_connection_t* c, xcb_window_t r) : connection(c), root(r)
{
    symbols.reset(xcb_key_symbols_alloc(connection));
    ReadModifiers();
    if (const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_input_id);
        extension && extension->present) {
        X11Pending<xcb_input_xi_query_version, xcb_input_xi_query_version_reply> version(connection, uint16_t(2),
                                                                                          uint16_t(2));
        xinput2 = version && version->major_version >= 2;
        xinputOpcode = extension->major_opcode;
    }
}

void X11KeyGrabber::ReadModifiers()
{
    X11Pending<xcb_get_modifier_mapping, xcb_get_modifier_mapping_reply> mods(connection);
    numLockMask = 0;
    altMask = XCB_MOD_MASK_1;
    if (!mods || !symbols)
        return;

    // Which of the eight modifiers carries a keysym: NumLock is usually Mod2 and Alt Mod1, but a
    // keymap may put them elsewhere.
    const xcb_keycode_t* table = xcb_get_modifier_mapping_keycodes(mods.get());
    const int perModifier = mods->keycodes_per_modifier;
    const auto maskCarrying = [&](xcb_keysym_t keysym) -> quint16 {
        X11Owned<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols.get(), keysym));
        for (int modifier = 0; codes && modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = table[modifier * perModifier + i];
                for (const xcb_keycode_t* c = codes.get(); code != 0 && *c != XCB_NO_SYMBOL; ++c) {
                    if (*c == code)
                        return quint16(1u << modifier);
                }
            }
        }
        return 0;
    };
    numLockMask = maskCarrying(XK_Num_Lock);
    if (const quint16 alt = maskCarrying(XK_Alt_L))
        altMask = alt;
}

X11KeyGrabber::~X11KeyGrabber()
{
    const QList<int> ids = hotkeys.keys();
    for (int id : ids)
        Unregister(id);
    xcb_flush(connection);
}

QVector<xcb_keycode_t> X11KeyGrabber::KeycodesFor(int virtualKey) const
{
    QVector<xcb_keycode_t> keycodes;
    if (!symbols)
        return keycodes;
    for (xcb_keysym_t keysym : KeysymsForVirtualKey(virtualKey)) {
        X11Owned<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols.get(), keysym));
        for (const xcb_keycode_t* c = codes.get(); c && *c != XCB_NO_SYMBOL; ++c) {
            if (!keycodes.contains(*c))
                keycodes.append(*c);
        }
    }
    return keycodes;
}

quint16 X11KeyGrabber::MaskFor(int modifiers) const
{
    quint16 mask = 0;
    if (modifiers & kModAlt)
        mask |= altMask;
    if (modifiers & kModControl)
        mask |= XCB_MOD_MASK_CONTROL;
    return mask;
}

QVector<uint32_t> X11KeyGrabber::CombinationsFor(quint16 mask) const
{
    QVector<uint32_t> combinations{mask, uint32_t(mask | XCB_MOD_MASK_LOCK)};
    if (numLockMask != 0)
        combinations << uint32_t(mask | numLockMask) << uint32_t(mask | numLockMask | XCB_MOD_MASK_LOCK);
    return combinations;
}

bool X11KeyGrabber::Register(int id, int modifiers, int virtualKey)
{
    if (hotkeys.contains(id))
        Unregister(id);
    const quint16 mask = MaskFor(modifiers);
    const Hotkey hotkey{KeycodesFor(virtualKey), mask, CombinationsFor(mask), modifiers, virtualKey};
    if (hotkey.keycodes.isEmpty())
        return false;
    const QVector<uint32_t>& combinations = hotkey.combinations;
    // A key grabbed through XInput 2 (some window managers grab their shortcuts so) takes the press
    // from a core grab, which it does not make fail: the same grab through XInput 2 fails where
    // another client holds it. Released at once, before the core grabs, so that a press in between
    // goes where it would have gone without this program. A press the server handles between the
    // two requests still lands in the probe grab: it arrives as an XInput 2 event, which
    // `HandleInputKeyPress` takes as the hotkey it is.
    using XiGrab = X11Pending<xcb_input_xi_passive_grab_device, xcb_input_xi_passive_grab_device_reply>;
    std::vector<XiGrab> xiGrabs;
    xiGrabs.reserve(hotkey.keycodes.size());
    const uint32_t keyPress = XCB_INPUT_XI_EVENT_MASK_KEY_PRESS;
    for (xcb_keycode_t keycode : hotkey.keycodes) {
        if (!xinput2)
            break;
        xiGrabs.emplace_back(connection, xcb_timestamp_t(XCB_CURRENT_TIME), root, xcb_cursor_t(XCB_NONE),
                             uint32_t(keycode), xcb_input_device_id_t(XCB_INPUT_DEVICE_ALL_MASTER),
                             uint16_t(combinations.size()), uint16_t(1), uint8_t(XCB_INPUT_GRAB_TYPE_KEYCODE),
                             uint8_t(XCB_INPUT_GRAB_MODE_22_ASYNC), uint8_t(XCB_INPUT_GRAB_MODE_22_ASYNC),
                             uint8_t(0), &keyPress, combinations.constData());
        xcb_input_xi_passive_ungrab_device(connection, root, keycode, XCB_INPUT_DEVICE_ALL_MASTER,
                                           uint16_t(combinations.size()), XCB_INPUT_GRAB_TYPE_KEYCODE,
                                           combinations.constData());
    }
    // Send every grab, then check them all: one round-trip per key, not per grab.
    QVector<xcb_void_cookie_t> cookies;
    for (xcb_keycode_t keycode : hotkey.keycodes) {
        for (uint32_t combination : combinations) {
            cookies.append(xcb_grab_key_checked(connection, 0, root, combination, keycode, XCB_GRAB_MODE_ASYNC,
                                                XCB_GRAB_MODE_ASYNC));
        }
    }
    bool refused = false;
    for (XiGrab& grab : xiGrabs) {
        // The combinations listed in the reply are the ones another client holds.
        refused = refused || !grab || grab->num_modifiers > 0;
    }
    for (const xcb_void_cookie_t& cookie : cookies) {
        // BadAccess: another client holds this combination. Any error refuses the key.
        X11Owned<xcb_generic_error_t> error(xcb_request_check(connection, cookie));
        refused = refused || error != nullptr;
    }
    if (refused) {
        Release(id, hotkey);
        xcb_flush(connection);
        return false;
    }
    hotkeys.insert(id, hotkey);
    return true;
}

void X11KeyGrabber::Release(int id, const Hotkey& hotkey)
{
    for (xcb_keycode_t keycode : hotkey.keycodes) {
        bool shared = false;
        for (auto it = hotkeys.cbegin(); it != hotkeys.cend() && !shared; ++it)
            shared = it.key() != id && it->mask == hotkey.mask && it->keycodes.contains(keycode);
        if (shared)
            continue;
        for (uint32_t combination : hotkey.combinations)
            xcb_ungrab_key(connection, keycode, root, combination);
    }
}

bool X11KeyGrabber::Unregister(int id)
{
    const auto it = hotkeys.constFind(id);
    if (it == hotkeys.constEnd())
        return false;
    const Hotkey hotkey = *it;
    hotkeys.erase(it);
    Release(id, hotkey);
    xcb_flush(connection);
    return true;
}

bool X11KeyGrabber::HandleKeyPress(const xcb_key_press_event_t* event, int& id, quint32& modifiers)
{
    return event && Match(event->detail, event->state, id, modifiers);
}

bool X11KeyGrabber::HandleInputKeyPress(const xcb_ge_generic_event_t* event, int& id, quint32& modifiers)
{
    if (!event || !xinput2 || event->extension != xinputOpcode || event->event_type != XCB_INPUT_KEY_PRESS)
        return false;
    const auto* press = reinterpret_cast<const xcb_input_key_press_event_t*>(event);
    return Match(xcb_keycode_t(press->detail), quint16(press->mods.effective), id, modifiers);
}

bool X11KeyGrabber::Match(xcb_keycode_t keycode, quint16 state, int& id, quint32& modifiers) const
{
    const quint16 held = state & kKeyModifierBits & ~(XCB_MOD_MASK_LOCK | numLockMask);
    for (auto it = hotkeys.cbegin(); it != hotkeys.cend(); ++it) {
        if (it->mask == held && it->keycodes.contains(keycode)) {
            id = it.key();
            modifiers = ((held & altMask) ? quint32(kModAlt) : 0) | ((held & XCB_MOD_MASK_CONTROL) ? quint32(kModControl) : 0);
            return true;
        }
    }
    return false;
}

void X11KeyGrabber::Remap(xcb_mapping_notify_event_t* event)
{
    if (event->request != XCB_MAPPING_KEYBOARD && event->request != XCB_MAPPING_MODIFIER)
        return;
    if (symbols)
        xcb_refresh_keyboard_mapping(symbols.get(), event);
    // Grab anew only the hotkeys whose keycodes or modifier combinations moved: between ungrab and
    // grab a press goes to whoever grabbed the key lower down (icewm binds Ctrl+Alt+keypad on its
    // frames), and a new keyboard device or a tool pressing keys through XTEST sends this notice
    // without changing anything. A hotkey another client took meanwhile stays unregistered.
    ReadModifiers();
    const QHash<int, Hotkey> before = hotkeys;
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (KeycodesFor(it->virtualKey) != it->keycodes || CombinationsFor(MaskFor(it->modifiers)) != it->combinations)
            Register(it.key(), it->modifiers, it->virtualKey);
    }
    xcb_flush(connection);
}
