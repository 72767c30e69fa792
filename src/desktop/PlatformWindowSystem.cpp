// Backend choice: X11 where it is built, nothing elsewhere yet.
#include "desktop/PlatformWindowSystem.h"

#if BRIVANE_HAVE_X11
#include "desktop/x11/X11WindowSystem.h"
using PlatformImpl = X11WindowSystem;
#endif

std::unique_ptr<WindowSystem> CreatePlatformWindowSystem(QString& error)
{
#if BRIVANE_HAVE_X11
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        error = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                    ? QStringLiteral("Brivane needs an X11 session: DISPLAY is not set.")
                    : QStringLiteral("Brivane needs an X11 session: this is a Wayland session without "
                                     "XWayland (DISPLAY is not set).");
        return nullptr;
    }
    return PlatformImpl::Connect(error);
#else
    error = QStringLiteral("Brivane was built without a window-system backend for this platform.");
    return nullptr;
#endif
}
