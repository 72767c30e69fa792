// Registration of the hotkey assignment with the current window system.
#include "desktop/HotKeyRegistration.h"

#include "desktop/WindowSystem.h"

bool HotKeyRegistration::Register(WindowHandle newWindow, const HotKeyConfiguration& hotkeys)
{
    WindowSystem& ws = WindowSystem::Current();
    bool ok = true;
    if (window != 0) {
        for (int key : registered.Keys())
            ok = ws.UnregisterHotKey(window, key) && ok;
    }
    window = newWindow;
    for (int key : hotkeys.Keys())
        ok = ws.RegisterHotKey(window, key, hotkeys.GetModifiers(), key) && ok;
    registered = hotkeys;
    return ok;
}
