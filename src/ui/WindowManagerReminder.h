// Keeps one of the program's own windows in the window manager's hands while it is shown: a window
// manager that starts in the same instant as the program can lose the request that shows the
// window, which then stays unmanaged and unseen until something else wakes the window manager.
#pragma once

#include <QObject>
#include <QTimer>

class QWidget;

class WindowManagerReminder : public QObject
{
    Q_OBJECT

public:
    explicit WindowManagerReminder(QWidget& window);

    /// Looks a moment later, and again at growing intervals, whether the window manager has taken the
    /// window on, reminding it each time it has not. Call it once the window is shown, and when a
    /// window manager takes the screen on. A hidden window is left alone.
    void Watch();

private:
    void Check();

    QWidget& window;
    QTimer timer;
    int delayMs = 0;
};
