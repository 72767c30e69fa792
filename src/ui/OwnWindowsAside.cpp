// The program's windows out of the desktop's picture: withdrawn through Qt, so that the window
// manager forgets them and the server uncovers what lies beneath at once, and shown again by Qt,
// which hands the window manager their place, size, size limits and states anew.
#include "ui/OwnWindowsAside.h"

#include "desktop/WidgetUnits.h"
#include "desktop/WindowSystem.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <numeric>

namespace {
// How long the window manager and the uncovered windows get, at most, on either way.
constexpr int kSettleTimeoutMs = 1000;
// How often the screen and the window manager are looked at meanwhile.
constexpr int kLookIntervalMs = 15;

WindowHandle HandleOf(const QWidget* widget)
{
    return WindowHandle(widget->winId());
}

// Windows that stay up until dismissed; tool tips and menus close by themselves.
bool IsWithdrawable(const QWidget* widget)
{
    const Qt::WindowType type = widget->windowType();
    return widget->isVisible() && !widget->isModal() && widget->testAttribute(Qt::WA_WState_Created) &&
           (type == Qt::Window || type == Qt::Dialog || type == Qt::Tool);
}
} // namespace

void OwnWindowsAside::WaitUntil(const std::function<bool()>& done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired()) {
        // Repaints and the window system's answers go on; user input, scripts and hotkeys wait
        // until the picture is taken, so nothing re-enters the snapshot.
        QEventLoop loop;
        QTimer::singleShot(kLookIntervalMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::ExcludeSocketNotifiers);
    }
}

void OwnWindowsAside::Withdraw()
{
    Restore(); // never two withdrawals on top of each other
    QVector<QWidget*> shown;
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (IsWithdrawable(widget))
            shown.append(widget);
    // A window shown a moment ago (at start) is not on the screen yet, and withdrawn while the
    // window manager takes it on it would end up misplaced: it is left alone.
    const auto exposed = [](const QWidget* w) { return w->windowHandle() && w->windowHandle()->isExposed(); };
    shown.erase(std::remove_if(shown.begin(), shown.end(), [&](QWidget* w) { return !exposed(w); }), shown.end());
    WindowSystem& ws = WindowSystem::Current();
    // Qt may be a step ahead of the server with a size it has asked for: the place and size to put
    // a window back in are the ones the screen shows, once Qt has heard of them.
    const auto agreed = [&](const QWidget* w) {
        PlatformRect r;
        return !ws.GetWindowRect(HandleOf(w), r) ||
               WidgetUnits::FromDevice(QRect(r.left, r.top, r.Width(), r.Height())) == w->frameGeometry();
    };
    WaitUntil([&] { return std::all_of(shown.cbegin(), shown.cend(), agreed); }, kSettleTimeoutMs);

    const QVector<WindowHandle> stacking = ws.TopLevelWindows(); // topmost first
    QVector<int> height;                                         // index in `stacking`; -1 unlisted
    for (QWidget* widget : std::as_const(shown)) {
        if (!IsWithdrawable(widget)) // closed meanwhile
            continue;
        Entry entry;
        entry.widget = widget;
        PlatformRect r;
        entry.frame = ws.GetWindowRect(HandleOf(widget), r) ? QRect(r.left, r.top, r.Width(), r.Height())
                                                            : widget->frameGeometry();
        entry.geometry = widget->geometry();
        entry.managed = ws.IsWindowVisible(HandleOf(widget));
        entry.active = widget->isActiveWindow();
        entry.seen = ws.GrabDesktop(entry.frame);
        entry.signalsBlocked = widget->blockSignals(true);
        withdrawn.append(entry);
        height.append(stacking.indexOf(HandleOf(widget)));
    }
    // Lowest first, windows the window manager does not list (not yet managed) last.
    QVector<int> order(withdrawn.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) { return height[a] > height[b]; });
    QVector<Entry> sorted;
    for (int i : order)
        sorted.append(withdrawn[i]);
    withdrawn = sorted;

    for (const Entry& entry : std::as_const(withdrawn))
        entry.widget->hide();

    // Settled once the window manager has let every window go and the uncovered part of the
    // screen looks the same twice running. A compositor repaints a moment after the server: until
    // it has, the screen still shows the window there.
    const bool compositor = ws.HasCompositor();
    QVector<QImage> last(withdrawn.size());
    WaitUntil(
        [&] {
            bool settled = true;
            for (int i = 0; i < withdrawn.size(); ++i) {
                const Entry& entry = withdrawn[i];
                if (!entry.widget)
                    continue;
                if (entry.managed && ws.IsWindowVisible(HandleOf(entry.widget))) {
                    settled = false;
                    continue;
                }
                if (entry.seen.isNull()) // nothing to compare with: the grab failed
                    continue;
                QImage now = ws.GrabDesktop(entry.frame);
                if (now != last[i] || (compositor && now == entry.seen))
                    settled = false;
                last[i] = std::move(now);
            }
            return settled;
        },
        kSettleTimeoutMs);
}

void OwnWindowsAside::Restore()
{
    if (withdrawn.isEmpty())
        return;
    for (const Entry& entry : std::as_const(withdrawn)) {
        QWidget* widget = entry.widget;
        if (!widget)
            continue;
        // Each window comes back above the ones shown before it, as they were stacked; only the
        // window that had the focus takes it again.
        // Set on the native window too, the place is handed to the window manager as the program's
        // own: otherwise a dialog would be sized and centred anew, or placed where the window
        // manager likes.
        widget->setGeometry(entry.geometry);
        if (QWindow* window = widget->windowHandle())
            window->setGeometry(entry.geometry);
        const bool quiet = widget->testAttribute(Qt::WA_ShowWithoutActivating);
        widget->setAttribute(Qt::WA_ShowWithoutActivating, quiet || !entry.active);
        widget->show();
        widget->setAttribute(Qt::WA_ShowWithoutActivating, quiet);
    }
    WindowSystem& ws = WindowSystem::Current();
    WaitUntil(
        [&] {
            for (const Entry& entry : std::as_const(withdrawn))
                if (entry.widget && entry.managed && !ws.IsWindowVisible(HandleOf(entry.widget)))
                    return false;
            return true;
        },
        kSettleTimeoutMs);
    // A window manager keeps a window it takes on inside the screen; one the user had pushed partly
    // off it is moved back there, as the window manager then allows.
    const auto displaced = [&](const Entry& entry) {
        PlatformRect r;
        return entry.widget && entry.managed && ws.GetWindowRect(HandleOf(entry.widget), r) &&
               QRect(r.left, r.top, r.Width(), r.Height()) != entry.frame;
    };
    QVector<Entry> moved;
    for (const Entry& entry : std::as_const(withdrawn))
        if (displaced(entry) && entry.widget->windowHandle())
            moved.append(entry);
    if (!moved.isEmpty()) {
        // Qt asks for a place only when it differs from the one it knows: first it learns the new one.
        WaitUntil(
            [&] {
                return std::all_of(moved.cbegin(), moved.cend(),
                                   [](const Entry& e) { return !e.widget || e.widget->geometry() != e.geometry; });
            },
            kSettleTimeoutMs);
        for (const Entry& entry : std::as_const(moved))
            if (entry.widget)
                entry.widget->windowHandle()->setGeometry(entry.geometry);
        WaitUntil([&] { return std::none_of(moved.cbegin(), moved.cend(), displaced); }, kSettleTimeoutMs);
    }
    for (const Entry& entry : std::as_const(withdrawn)) {
        if (!entry.widget)
            continue;
        // Asked once the window manager has the window again: it does not activate one it lacks.
        if (entry.active)
            entry.widget->activateWindow();
        entry.widget->blockSignals(entry.signalsBlocked);
    }
    withdrawn.clear();
}
