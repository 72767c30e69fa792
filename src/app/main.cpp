// Entry point: one instance per user and executable, then the event loop.
#include "app/Application.h"

#include <cstdio>

int main(int argc, char** argv)
{
    // The program arranges X11 windows; its own windows must be X11 windows too.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariable("QT_QPA_PLATFORM") != QLatin1String("offscreen")) {
        std::fprintf(stderr, "brivane: Brivane needs an X11 session (or XWayland): DISPLAY is not set.\n");
        return 1;
    }

    Application app(argc, argv);
    if (app.IsRunning())
        return 0;
    if (!app.Init())
        return 1;
    return app.exec();
}
