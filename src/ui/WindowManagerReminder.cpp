// Reminding the window manager of a shown window it has not taken on, less and less often.
#include "ui/WindowManagerReminder.h"

#include "desktop/WindowSystem.h"

#include <QWidget>

namespace {
// The first look comes soon after the window shows; a window manager still busy starting gets
// until the last one, some fifteen seconds on, to take the window on by itself.
constexpr int kFirstLookMs = 250;
constexpr int kLastLookMs = 8000;
} // namespace

WindowManagerReminder::WindowManagerReminder(QWidget& w) : window(w)
{
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, this, &WindowManagerReminder::Check);
}

void WindowManagerReminder::Watch()
{
    delayMs = kFirstLookMs;
    timer.start(delayMs);
}

void WindowManagerReminder::Check()
{
    // Hidden on purpose (folded into the tray, set aside): there is nothing to show.
    if (!window.isVisible() || !WindowSystem::HasCurrent())
        return;
    if (!WindowSystem::Current().RemindWindowManager(WindowHandle(window.winId())) || delayMs >= kLastLookMs)
        return;
    delayMs *= 2;
    timer.start(delayMs);
}
