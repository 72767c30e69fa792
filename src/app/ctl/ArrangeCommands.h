// brivanectl's arrangement commands: move, next-screen, arrange, undo.
#pragma once

#include "app/ctl/CtlCommand.h"

/// The arrangement command group.
const CtlCommandGroup& ArrangeCommands();
