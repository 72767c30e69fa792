// brivanectl: drives the desktop's windows from scripts and key bindings through the same libraries
// as the program. Usage: brivanectl COMMAND [ARGUMENTS]; exit 0 success, 1 failure, 2 bad usage.
#include "app/ctl/ArrangeCommands.h"
#include "app/ctl/CtlCommand.h"
#include "app/ctl/CtlSupport.h"
#include "app/ctl/DesktopCommands.h"
#include "app/ctl/SnapshotCommands.h"
#include "Version.h"
#include "desktop/PlatformWindowSystem.h"

#include <QCoreApplication>

namespace {
// Every command group, one line each.
const CtlCommandGroup& (*const kGroups[])() = {
    &DesktopCommands,
    &ArrangeCommands,
    &SnapshotCommands,
};

// This text is appended after the overview and after each command's help, so every help text ends
// with the same exit code list.
const char* const kExitCodes = "Exit codes: 0 success, 1 failure (no such window, no display, a command that\n"
                               "did not take effect), 2 wrong usage.\n";

// Width of the usage column in the command list.
constexpr int kUsageWidth = 36;

// Searches the groups in `kGroups` order, then each group's commands in order, and returns the
// first exact, case-sensitive name match. A name repeated in a later group is never reached, and
// an unknown name yields nullptr. `main` handles "help", "--help" and "--version" before it calls
// this.
const CtlCommand* FindCommand(const QString& name)
{
    for (const auto group : kGroups) {
        for (const CtlCommand& command : group()) {
            if (name == QLatin1String(command.name))
                return &command;
        }
    }
    return nullptr;
}

QString UsageLine(const CtlCommand& command)
{
    // `*command.arguments` tests the first character, so an empty argument string adds no trailing
    // space. For example, "list" with "" gives "list", and with "WINDOW" gives "list WINDOW".
    // `arguments` must therefore never be null.
    return QString::fromLatin1(command.name) + (*command.arguments ? QStringLiteral(" ") : QString()) +
           QString::fromLatin1(command.arguments);
}

void PrintOverview(QTextStream& out)
{
    out << "usage: brivanectl COMMAND [ARGUMENTS]\n"
           "       brivanectl help [COMMAND] | --help | --version\n\n"
           "Arranges the windows of the desktop as Brivane does.\n\ncommands:\n";
    for (const auto group : kGroups) {
        for (const CtlCommand& command : group()) {
            // Each usage is padded to 36 columns so the summaries line up. A 10-character usage
            // gets 26 spaces. A 40-character one exceeds the width, so its summary moves to the
            // next line, indented 2 + 36 spaces.
            const QString usage = UsageLine(command);
            // A long usage line gets its summary on a line of its own.
            out << "  " << usage << (usage.size() > kUsageWidth ? QStringLiteral("\n  ") + QString(kUsageWidth, QLatin1Char(' ')) : QString(kUsageWidth - usage.size(), QLatin1Char(' ')))
                << "  " << command.summary << '\n';
        }
    }
    // "help" belongs to no group, so its line is written by hand and padded with `leftJustified`
    // to the same column.
    out << "  " << QStringLiteral("help [COMMAND]").leftJustified(kUsageWidth) << "  this text, or one command's\n\n"
        << kWindowHelp << '\n'
        << kPositionHelp << '\n'
        << kExitCodes;
    out.flush();
}

// `args` are the words after "help". None prints the overview on stdout and returns success.
// Exactly one known name prints that command's details. Two or more words, or an unknown name,
// print the error and the overview on stderr and return bad usage.
int Help(const QStringList& args)
{
    if (args.isEmpty()) {
        PrintOverview(CtlOut());
        return kCtlSuccess;
    }
    const CtlCommand* command = args.size() == 1 ? FindCommand(args[0]) : nullptr;
    if (!command) {
        CtlErr() << "brivanectl: no command \"" << args.join(QLatin1Char(' ')) << "\" to explain" << Qt::endl;
        PrintOverview(CtlErr());
        return kCtlBadUsage;
    }
    QTextStream& out = CtlOut();
    out << "usage: brivanectl " << UsageLine(*command) << "\n\n" << command->details;
    const QString arguments = QString::fromLatin1(command->arguments);
    // These are plain substring tests on the argument text. A command taking both WINDOW and
    // POSITION gets both shared explanations, in that order.
    if (arguments.contains(QLatin1String("WINDOW")))
        out << '\n' << kWindowHelp;
    if (arguments.contains(QLatin1String("POSITION")))
        out << '\n' << kPositionHelp;
    out << '\n' << kExitCodes;
    out.flush();
    return kCtlSuccess;
}

// The desktop a command needs; one line on stderr when there is none to reach.
std::unique_ptr<WindowSystem> ConnectDesktop()
{
    QString error;
    // `error` carries the reason only when no window system is returned.
    std::unique_ptr<WindowSystem> desktop = CreatePlatformWindowSystem(error);
    if (!desktop)
        CtlFail(error);
    return desktop;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationVersion(QStringLiteral(BRIVANE_VERSION));
    // `mid(1)` drops the program name, so `args` starts at the command.
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        PrintOverview(CtlErr());
        return kCtlBadUsage;
    }
    // Flags and "help" are checked before the command lookup, so they work without a display and
    // never count as unknown commands.
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h"))
        return Help({});
    if (name == QLatin1String("help"))
        return Help(args);
    if (name == QLatin1String("--version") || name == QLatin1String("-V")) {
        CtlOut() << "brivanectl " << QCoreApplication::applicationVersion() << Qt::endl;
        return kCtlSuccess;
    }
    const CtlCommand* command = FindCommand(name);
    if (!command) {
        CtlErr() << "brivanectl: unknown command \"" << name << "\"; try brivanectl --help" << Qt::endl;
        return kCtlBadUsage;
    }
    // A help flag anywhere among a command's arguments prints its help instead of running it. This
    // happens before connecting, so it works with no desktop at all.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h")))
        return Help({name});
    const std::unique_ptr<WindowSystem> desktop = ConnectDesktop();
    if (!desktop)
        return kCtlFailure;
    // The current window system is set only while the command runs. It is reset before `desktop`
    // is destroyed at return, so it never points at a freed object.
    WindowSystem::SetCurrent(desktop.get());
    const int rc = command->run(args);
    CtlOut().flush();
    WindowSystem::SetCurrent(nullptr);
    return rc;
}
