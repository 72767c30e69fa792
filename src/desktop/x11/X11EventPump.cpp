// Reading, holding and handing out the events of the backend's connection.
#include "desktop/x11/X11EventPump.h"

#include "desktop/x11/X11Log.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QSocketNotifier>
#include <QThread>

#include <cstdlib>
#include <utility>

#include <poll.h>

Q_LOGGING_CATEGORY(lcX11, "brivane.x11")

X11EventPump::X11EventPump(xcb_connection_t* c, Observer observer, Handler handler, QObject* parent)
    : QObject(parent), connection(c), observe(std::move(observer)), handle(std::move(handler))
{
    notifier = new QSocketNotifier(xcb_get_file_descriptor(connection), QSocketNotifier::Read, this);
    connect(notifier, &QSocketNotifier::activated, this, &X11EventPump::Drain);
    // xcb reads events together with replies and keeps them where the socket no longer shows them:
    // one drain before the loop sleeps hands them out.
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance(thread()))
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &X11EventPump::Drain);
}

X11EventPump::~X11EventPump()
{
    for (xcb_generic_event_t* e : held)
        std::free(e);
}

void X11EventPump::Hold(xcb_generic_event_t* event)
{
    observe(event);
    held.append(event);
}

void X11EventPump::Poll()
{
    while (xcb_generic_event_t* e = xcb_poll_for_event(connection))
        Hold(e);
}

void X11EventPump::CatchUp()
{
    if (dispatching)
        return;
    // Any reply will do: the server sends the events it made before it, and xcb queues them.
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    Poll();
}

void X11EventPump::Drain()
{
    if (dispatching) {
        // A handler ran an event loop: hold what arrived (so the socket stops calling) for the
        // outer drain, which hands it out after the handler returns, in order.
        Poll();
        return;
    }
    dispatching = true;
    // Held events came off the connection before any still queued there, also those a handler's
    // request held meanwhile: they go first, so every event is handled in the server's order.
    while (true) {
        xcb_generic_event_t* e = nullptr;
        if (!held.isEmpty()) {
            e = held.takeFirst();
        } else if ((e = xcb_poll_for_event(connection))) {
            observe(e);
        } else {
            break;
        }
        if ((e->response_type & 0x7f) == 0)
            LogError(reinterpret_cast<const xcb_generic_error_t*>(e));
        else
            handle(e);
        std::free(e);
    }
    dispatching = false;
    ConnectionBroken();
}

void X11EventPump::LogError(const xcb_generic_error_t* error)
{
    // Errors of requests without a reply: mostly a window that vanished before the request reached
    // the server, which the next read notices. Logged so that a real fault does not go unseen.
    qCInfo(lcX11, "X error %d of request %d.%d on resource 0x%x", error->error_code, error->major_code,
           error->minor_code, error->resource_id);
}

bool X11EventPump::ConnectionBroken()
{
    if (!xcb_connection_has_error(connection))
        return false;
    if (!lostReported) {
        lostReported = true;
        notifier->setEnabled(false);
        // From the event loop, never from inside a caller's query.
        QMetaObject::invokeMethod(this, &X11EventPump::ConnectionLost, Qt::QueuedConnection);
    }
    return true;
}

bool X11EventPump::Await(const std::function<bool(const xcb_generic_event_t*)>& wanted,
                         const std::function<bool(const xcb_generic_event_t*)>& gone,
                         const std::function<bool()>& done, int timeoutMs)
{
    xcb_flush(connection);
    QDeadlineTimer deadline(timeoutMs);
    const int fd = xcb_get_file_descriptor(connection);
    bool seen = false;
    const auto take = [&](xcb_generic_event_t* e) {
        seen = seen || wanted(e);
        if (gone(e))
            deadline = QDeadlineTimer(0);
        Hold(e);
    };
    while (!ConnectionBroken()) {
        while (xcb_generic_event_t* e = xcb_poll_for_event(connection))
            take(e);
        if (seen && done())
            break;
        if (deadline.hasExpired())
            break;
        // `done` reads replies, and xcb queues the events that came in with them: the socket no
        // longer shows those, so look at the queue before sleeping on the socket.
        if (xcb_generic_event_t* e = xcb_poll_for_queued_event(connection)) {
            take(e);
            continue;
        }
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime())));
    }
    return seen;
}
