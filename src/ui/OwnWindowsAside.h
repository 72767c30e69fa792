// Takes the program's own windows off the screen while the desktop is photographed, and puts them
// back where, as and in the order they were.
#pragma once

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QVector>
#include <QWidget>

#include <functional>

class OwnWindowsAside
{
public:
    /// Withdraws every shown top-level window of the program (modal dialogs excepted: hiding one
    /// ends its question) and returns once the window manager has let them go and the uncovered
    /// parts of the screen have settled, or after a short time-out. Their widgets learn nothing of
    /// it: no visibility or pointer signals, no focus change they act on.
    void Withdraw();
    /// Shows again what `Withdraw` took away, lowest first, the window that was active activated
    /// and the others without taking the focus, and returns once the window manager has them back
    /// where they were, or after a short time-out. Does nothing when nothing was withdrawn.
    void Restore();

private:
    struct Entry
    {
        QPointer<QWidget> widget;
        QRect frame;    // on the virtual desktop, as the window system sees it
        QRect geometry; // the widget's own
        QImage seen;    // that part of the screen while the window showed
        bool managed = false; // the window manager had taken it on
        bool active = false;
        bool signalsBlocked = false; // the widget's own blocking, given back at the end
    };

    /// Waits until `done` holds or `timeoutMs` passed, looking again every few milliseconds.
    static void WaitUntil(const std::function<bool()>& done, int timeoutMs);

    QVector<Entry> withdrawn; // lowest first
};
