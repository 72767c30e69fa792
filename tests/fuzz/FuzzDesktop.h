// The fake desktop every fuzz input runs against: snapshots ask the window system for the
// program's own executable when they are made.
#pragma once

#include "desktop/fake/FakeWindowSystem.h"

/// Installs one fake desktop for the life of the process (first call only).
inline void InstallFuzzDesktop()
{
    static FakeWindowSystem* desktop = [] {
        // Warnings about damaged inputs are expected by the million; they would only slow the run.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        auto* fake = new FakeWindowSystem();
        WindowSystem::SetCurrent(fake);
        return fake;
    }();
    (void)desktop;
}
