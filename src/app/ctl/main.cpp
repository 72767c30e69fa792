// brivanectl: drives the desktop's windows from scripts and key bindings through the same libraries
// as the program. Usage: brivanectl COMMAND [ARGUMENTS]; exit 0 success, 1 failure, 2 bad usage.
#include "app/ctl/ArrangeCommands.h"
#include "app/ctl/CtlCommand.h"
#include "app/ctl/CtlSupport.h"
#include "app/ctl/DesktopCommands.h"
#include "app/ctl/SnapshotCommands.h"
#include "desktop/PlatformWindowSystem.h"

#include <QCoreApplication>

namespace {
// Every command group, one line each.
const CtlCommandGroup& (*const kGroups[])() = {
    &DesktopCommands,
    &ArrangeCommands,
    &SnapshotCommands,
};

int PrintUsage()
{
    CtlErr() << "usage: brivanectl COMMAND [ARGUMENTS]" << Qt::endl << "commands:" << Qt::endl;
    for (const auto group : kGroups) {
        for (const CtlCommand& command : group())
            CtlErr() << "  " << command.name << (*command.arguments ? " " : "") << command.arguments << Qt::endl;
    }
    return kCtlBadUsage;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return PrintUsage();
    const QString name = args.takeFirst();
    for (const auto group : kGroups) {
        for (const CtlCommand& command : group()) {
            if (name != QLatin1String(command.name))
                continue;
            QString error;
            const std::unique_ptr<WindowSystem> desktop = CreatePlatformWindowSystem(error);
            if (!desktop)
                return CtlFail(error);
            WindowSystem::SetCurrent(desktop.get());
            const int rc = command.run(args);
            CtlOut().flush();
            WindowSystem::SetCurrent(nullptr);
            return rc;
        }
    }
    CtlErr() << "brivanectl: unknown command \"" << name << '"' << Qt::endl;
    return PrintUsage();
}
