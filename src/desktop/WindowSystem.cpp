// The installed window-system backend.
#include "desktop/WindowSystem.h"

#include <QtGlobal>

namespace {
WindowSystem* current = nullptr;
}

WindowSystem::~WindowSystem()
{
    if (current == this)
        current = nullptr;
}

WindowSystem& WindowSystem::Current()
{
    Q_ASSERT_X(current, "WindowSystem::Current", "no window-system backend installed");
    return *current;
}

void WindowSystem::SetCurrent(WindowSystem* backend)
{
    current = backend;
}

bool WindowSystem::HasCurrent()
{
    return current != nullptr;
}
