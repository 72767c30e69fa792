// Entry point: --help and --version, the X11 session check, one instance per user and executable,
// then the event loop.
#include "app/Application.h"

#include <cstdio>
#include <cstring>

namespace {
const char* const kHelp =
    "usage: brivane [--help | --version]\n"
    "\n"
    "Brivane organises the windows of an X11 desktop: it takes snapshots of their arrangement and\n"
    "restores them, tiles all windows, snaps a window dragged with Ctrl+Alt into layout cells, and\n"
    "sends the active window to nine screen positions with Ctrl+Alt and the numeric keypad\n"
    "(Ctrl+Alt+keypad 0: the next monitor).\n"
    "\n"
    "Only one Brivane runs per user; starting it again leaves the running one alone.\n"
    "Snapshots and settings: ~/.local/share/VarnelStudio/Brivane/\n"
    "Scripting: brivanectl --help\n"
    "\n"
    "  -h, --help     print this text and exit\n"
    "  -V, --version  print the version and exit\n";

bool IsArgument(const char* arg, const char* shortForm, const char* longForm)
{
    return std::strcmp(arg, shortForm) == 0 || std::strcmp(arg, longForm) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (IsArgument(argv[i], "-h", "--help")) {
            std::fputs(kHelp, stdout);
            return 0;
        }
        if (IsArgument(argv[i], "-V", "--version")) {
            std::printf("brivane %s\n", PROJECT_VERSION);
            return 0;
        }
    }

    const bool offscreen = qEnvironmentVariable("QT_QPA_PLATFORM") == QLatin1String("offscreen");
    const bool wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    if (qEnvironmentVariableIsEmpty("DISPLAY") && !offscreen) {
        std::fprintf(stderr, "brivane: Brivane needs an X11 session (or XWayland): %s\n",
                     wayland ? "this Wayland session has no DISPLAY" : "DISPLAY is not set");
        return 1;
    }
    // The program arranges X11 windows; its own windows must be X11 windows too, or its main
    // window's id would name no X window.
    if (!offscreen) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        if (wayland)
            std::fprintf(stderr, "brivane: a Wayland session: only X11 (XWayland) windows can be arranged.\n");
    }

    Application app(argc, argv);
    if (app.IsRunning())
        return 0;
    if (!app.Init())
        return 1;
    return app.exec();
}
