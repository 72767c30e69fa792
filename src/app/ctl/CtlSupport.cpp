// Argument parsing and output streams of brivanectl.
#include "app/ctl/CtlSupport.h"

#include "app/ctl/CtlCommand.h"
#include "desktop/WindowSystem.h"

#include <QEventLoop>
#include <QTimer>

#include <cstdio>

namespace {
// How long "active" waits for the window system to report the foreground window.
constexpr int kActiveWindowTimeoutMs = 1000;
} // namespace

QTextStream& CtlOut()
{
    static QTextStream out(stdout);
    return out;
}

QTextStream& CtlErr()
{
    static QTextStream err(stderr);
    return err;
}

int CtlFail(const QString& message)
{
    CtlErr() << "brivanectl: " << message << Qt::endl;
    return kCtlFailure;
}

int CtlUsage(const QString& message, const QString& usage)
{
    CtlErr() << "brivanectl: " << message << Qt::endl << "usage: brivanectl " << usage << Qt::endl;
    return kCtlBadUsage;
}

bool ParseInt(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok;
}

bool ParseHandle(const QString& text, WindowHandle& handle)
{
    bool ok = false;
    if (text == QLatin1String("active")) {
        // The window system reports the foreground window once it runs its event loop.
        WindowHandle active = 0;
        QEventLoop loop;
        QObject::connect(&WindowSystem::Current(), &WindowSystem::ForegroundChanged, &loop,
                         [&](WindowHandle window) {
                             active = window;
                             loop.quit();
                         });
        QTimer::singleShot(kActiveWindowTimeoutMs, &loop, &QEventLoop::quit);
        loop.exec();
        handle = active;
        return active != 0;
    }
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        handle = text.mid(2).toUInt(&ok, 16);
    else
        handle = text.toUInt(&ok, 10);
    return ok;
}

bool IsLiveWindow(WindowHandle handle)
{
    return handle != 0 && WindowSystem::Current().IsWindowVisible(handle);
}
