// The hotkeys registered with the window system: which assignment on which window, so that the
// next registration releases exactly what the last one took, and which keys another program holds.
#pragma once

#include "desktop/HotKeyConfiguration.h"
#include "desktop/WindowHandle.h"

#include <QList>

class HotKeyRegistration
{
public:
    /// Releases the keys registered before, then registers every key of `hotkeys` on `window`.
    /// True when every platform call succeeded; a refused key does not stop the others, and stays
    /// in the registered assignment so that the next registration tries it again.
    bool Register(WindowHandle window, const HotKeyConfiguration& hotkeys);
    /// The assignment last registered.
    const HotKeyConfiguration& Registered() const { return registered; }
    /// The keys of the last registration that the window system refused (another program holds
    /// them), in the assignment's order.
    const QList<int>& Refused() const { return refused; }

private:
    HotKeyConfiguration registered;
    WindowHandle window = 0;
    QList<int> refused;
};
