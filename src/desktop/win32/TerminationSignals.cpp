// Windows ends a GUI program at log-off or shut-down right after its windows have answered
// WM_ENDSESSION, so the request is reported from inside that message, synchronously.
#include "desktop/TerminationSignals.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>

#include <csignal>

#include <windows.h>

struct TerminationSignals::Watch : QAbstractNativeEventFilter
{
    explicit Watch(TerminationSignals* owner) : owner(owner) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        // Every top-level window of the program receives it; one report is enough.
        if (msg->message == WM_ENDSESSION && msg->wParam && !reported) {
            reported = true;
            emit owner->Received(SIGTERM);
        }
        return false;
    }

    TerminationSignals* owner;
    bool reported = false;
};

TerminationSignals::TerminationSignals(QObject* parent) : QObject(parent), watch(std::make_unique<Watch>(this))
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->installNativeEventFilter(watch.get());
}

TerminationSignals::~TerminationSignals()
{
    if (QCoreApplication::instance())
        QCoreApplication::instance()->removeNativeEventFilter(watch.get());
}
