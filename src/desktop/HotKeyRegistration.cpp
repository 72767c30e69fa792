// Registration of the hotkey assignment with the current window system.
#include "desktop/HotKeyRegistration.h"

#include "desktop/WindowSystem.h"

bool HotKeyRegistration::Register(WindowHandle newWindow, const HotKeyConfiguration& hotkeys)
{
    WindowSystem& ws = WindowSystem::Current();
    bool ok = true;
    if (window != 0) {
        for (int key : registered.Keys()) {
            // A key refused last time was never registered: nothing to release.
            if (!refused.contains(key))
                ok = ws.UnregisterHotKey(window, key) && ok;
        }
    }
    window = newWindow;
    refused.clear();
    for (int key : hotkeys.Keys()) {
        if (!ws.RegisterHotKey(window, key, hotkeys.GetModifiers(), key)) {
            refused.append(key);
            ok = false;
        }
    }
    registered = hotkeys;
    return ok;
}
