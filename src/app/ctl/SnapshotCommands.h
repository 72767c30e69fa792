// brivanectl's snapshot commands: take, list, restore and remove snapshots in the running
// program or in a store file.
#pragma once

#include "app/ctl/CtlCommand.h"

/// The snapshot command group.
const CtlCommandGroup& SnapshotCommands();
