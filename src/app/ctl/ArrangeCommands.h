// brivanectl's arrangement commands: move, next-screen, arrange.
#pragma once

#include "app/ctl/CtlCommand.h"

/// The arrangement command group.
const CtlCommandGroup& ArrangeCommands();
