// The hotkeys registered with the window system: which assignment on which window, so that the
// next registration releases exactly what the last one took.
#pragma once

#include "desktop/HotKeyConfiguration.h"
#include "desktop/WindowHandle.h"

class HotKeyRegistration
{
public:
    /// Releases the keys registered before, then registers every key of `hotkeys` on `window`.
    /// True when every platform call succeeded; a refused key does not stop the others, and stays
    /// in the registered assignment so that the next registration tries it again.
    bool Register(WindowHandle window, const HotKeyConfiguration& hotkeys);
    /// The assignment last registered.
    const HotKeyConfiguration& Registered() const { return registered; }

private:
    HotKeyConfiguration registered;
    WindowHandle window = 0;
};
