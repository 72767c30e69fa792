// What the Model needs from the running application's main window; the application implements it,
// tests provide their own.
#pragma once

#include "desktop/WindowHandle.h"
#include "snapshots/Shape.h"

class ModelHost
{
public:
    /// The screen overlay's opacity until the configuration sets one.
    static constexpr float kInitialOverlayOpacity = 0.25f;

    virtual ~ModelHost() = default;

    /// The main window's native handle; 0 while it has none.
    virtual WindowHandle MainWindowHandle() const = 0;
    /// Carries out the main window's change into `shape`; `leaving` is the shape still in force.
    virtual void ApplyShape(Shape shape, Shape leaving) = 0;
    /// Adds or removes the main window's stay-on-top hint and shows the window.
    virtual void ApplyAlwaysOnTop(bool onTop) = 0;
    /// The screen overlay's opacity, 0.0 to 1.0 (the configuration saves it).
    virtual float OverlayOpacity() const { return kInitialOverlayOpacity; }
    /// Sets the screen overlay's opacity (the configuration loads it).
    virtual void SetOverlayOpacity(float) {}
    /// Sets the main window's whole-window opacity, 0.0 transparent to 1.0 opaque.
    virtual void SetOpacity(float opacity) { (void)opacity; }
};
