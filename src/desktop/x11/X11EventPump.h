// The event boundary of the backend's connection: reads X events, lets observers see each one as it
// comes off the connection, hands them out in the server's order, and logs X errors.
#pragma once

#include <QObject>
#include <QVector>

#include <functional>

#include <xcb/xcb.h>

class QSocketNotifier;

class X11EventPump : public QObject
{
    Q_OBJECT

public:
    /// Sees every event once, as soon as it is read (also while a caller waits for the window
    /// manager): caches use it to learn what changed.
    using Observer = std::function<void(const xcb_generic_event_t*)>;
    /// Handles one event, from the event loop, in the server's order.
    using Handler = std::function<void(xcb_generic_event_t*)>;

    X11EventPump(xcb_connection_t* connection, Observer observe, Handler handle, QObject* parent = nullptr);
    ~X11EventPump() override;

    /// Reads every event that has arrived, without waiting, and holds it for the event loop.
    void Poll();
    /// Flushes, then waits until an event matching `wanted` arrived and `done` holds, at most
    /// `timeoutMs`; every event read meanwhile is held for the event loop. False on time-out or when
    /// `gone` matched an event first.
    bool Await(const std::function<bool(const xcb_generic_event_t*)>& wanted,
               const std::function<bool(const xcb_generic_event_t*)>& gone, const std::function<bool()>& done,
               int timeoutMs);
    /// Makes the observers see every event the server sent before now: free while events are
    /// handed out (what they saw is as fresh as the event handled), else one small round trip.
    void CatchUp();
    /// True when the connection is broken; reports `ConnectionLost` once, from the event loop.
    bool ConnectionBroken();

signals:
    void ConnectionLost();

private:
    /// Hands out every held and arriving event. Runs before the event loop sleeps and when the
    /// socket has data, so events that xcb read along with a reply never wait for the next one.
    void Drain();
    void Hold(xcb_generic_event_t* event);
    static void LogError(const xcb_generic_error_t* error);

    xcb_connection_t* connection;
    Observer observe;
    Handler handle;
    QSocketNotifier* notifier = nullptr;
    QVector<xcb_generic_event_t*> held;
    bool dispatching = false;
    bool lostReported = false;
};
