// brivanectl's commands on the desktop: windows, place, minimize, restore, launch, screens.
#pragma once

#include "app/ctl/CtlCommand.h"

/// The desktop command group.
const CtlCommandGroup& DesktopCommands();
