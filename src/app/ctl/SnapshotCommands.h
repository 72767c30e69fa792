// brivanectl's snapshot commands: take, list and restore snapshots in a store file.
#pragma once

#include "app/ctl/CtlCommand.h"

/// The snapshot command group.
const CtlCommandGroup& SnapshotCommands();
