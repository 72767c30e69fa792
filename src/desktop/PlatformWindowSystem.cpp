// Backend choice: Win32 on Windows, X11 where it is built, nothing elsewhere.
#include "desktop/PlatformWindowSystem.h"

#include <cstdio>

#if defined(Q_OS_WIN)
#include "desktop/win32/Win32WindowSystem.h"
#elif BRIVANE_HAVE_X11
#include "desktop/x11/X11WindowSystem.h"
#endif

#if !defined(Q_OS_WIN)
namespace {
bool HasDisplay(QString& error)
{
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        return true;
    error = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                ? QStringLiteral("Brivane needs an X11 session (or XWayland): DISPLAY is not set")
                : QStringLiteral("Brivane needs an X11 session (or XWayland): this Wayland session has no DISPLAY");
    return false;
}
} // namespace
#endif

bool PrepareQtPlatform(QString& error)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(error);
    return true; // Qt's Windows plugin is the only one built in
#else
    const bool offscreen = qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (!offscreen && !HasDisplay(error))
        return false;
    // The program arranges X11 windows; its own windows must be X11 windows too, or its main
    // window's id would name no X window. Only the tests' offscreen platform is kept.
    if (!offscreen) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (wayland)
            std::fprintf(stderr, "brivane: a Wayland session: only X11 (XWayland) windows can be arranged.\n");
    }
    return true;
#endif
}

std::unique_ptr<WindowSystem> CreatePlatformWindowSystem(QString& error)
{
#if defined(Q_OS_WIN)
    Q_UNUSED(error);
    return std::make_unique<Win32WindowSystem>();
#elif BRIVANE_HAVE_X11
    if (!HasDisplay(error))
        return nullptr;
    return X11WindowSystem::Connect(error);
#else
    error = QStringLiteral("Brivane was built without a window-system backend for this platform.");
    return nullptr;
#endif
}
