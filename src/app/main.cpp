// Entry point: --help and --version, the X11 session check, one instance per user and executable,
// then the event loop.
#include "app/Application.h"
#include "app/Constants.h"
#include "Version.h"
#include "desktop/DataLocation.h"
#include "desktop/PlatformWindowSystem.h"

#include <cstdio>
#include <cstring>

namespace {
// The single %s is filled with the data folder path at the `printf` below. The text has no other
// conversion, so that one argument matches.
const char* const kHelp =
    "usage: brivane [--help | --version]\n"
    "\n"
    "Brivane organises the windows of the desktop: it takes snapshots of their arrangement and\n"
    "restores them, tiles all windows, snaps a window dragged with Ctrl+Alt into layout cells, and\n"
    "sends the active window to nine screen positions with Ctrl+Alt and the numeric keypad\n"
    "(Ctrl+Alt+keypad 0: the next monitor).\n"
    "\n"
    "Only one Brivane runs per user; starting it again leaves the running one alone.\n"
    "Snapshots and settings: %s\n"
    "Scripting: brivanectl --help\n"
    "\n"
    "  -h, --help     print this text and exit\n"
    "  -V, --version  print the version and exit\n";

// Only exact, case-sensitive matches count: neither combined short flags nor "--help=..." forms
// are recognised.
bool IsArgument(const char* arg, const char* shortForm, const char* longForm)
{
    return std::strcmp(arg, shortForm) == 0 || std::strcmp(arg, longForm) == 0;
}
} // namespace

int main(int argc, char** argv)
{
    // Every argument is scanned before Qt starts, so "--help" or "--version" anywhere exits 0
    // without a display. The first match decides: "brivane -V --help" prints the version.
    for (int i = 1; i < argc; ++i) {
        if (IsArgument(argv[i], "-h", "--help")) {
            // The folder as this platform and this user's environment place it.
            const QString folder = QDir::toNativeSeparators(UserDataLocation() + QDir::separator() + dataFolderName +
                                                            QDir::separator());
            std::printf(kHelp, qPrintable(folder));
            return 0;
        }
        if (IsArgument(argv[i], "-V", "--version")) {
            std::printf("brivane %s\n", BRIVANE_VERSION);
            return 0;
        }
    }

    QString error;
    // On failure the reason goes to stderr and the program exits 1 before any `Application` is
    // built.
    if (!PrepareQtPlatform(error)) {
        std::fprintf(stderr, "brivane: %s\n", qPrintable(error));
        return 1;
    }

    Application app(argc, argv);
    // Finding another instance exits 0 silently, as the help text promises. A failed `Init` exits
    // 1.
    if (app.IsRunning())
        return 0;
    if (!app.Init())
        return 1;
    return app.exec();
}
