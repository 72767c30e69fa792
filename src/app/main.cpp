// Entry point: one instance per user and executable, then the event loop.
#include "app/Application.h"
#include "desktop/PlatformWindowSystem.h"

#include <cstdio>

int main(int argc, char** argv)
{
    QString error;
    if (!PrepareQtPlatform(error)) {
        std::fprintf(stderr, "brivane: %s\n", qPrintable(error));
        return 1;
    }

    Application app(argc, argv);
    if (app.IsRunning())
        return 0;
    if (!app.Init())
        return 1;
    return app.exec();
}
