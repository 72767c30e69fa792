// The session-bus interface of the running program.
#include "app/BrivaneDBus.h"

#include "app/BrivaneDBusNames.h"
#include "arrange/Position.h"
#include "desktop/DesktopWindows.h"
#include "desktop/WindowSystem.h"
#include "snapshots/Model.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>

#include <cstdio>

// The object is exported before the name is claimed, so a refused name must also unregister the
// object; on every failure path the unique_ptr deletes the object, and the caller gets null.
std::unique_ptr<BrivaneDBus> BrivaneDBus::Register(Model& model)
{
    // Without an address the bus library would start a bus of its own through the X server
    // (autolaunch), which then ties the program's exit to that server: only a session's own bus.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
        std::fprintf(stderr, "brivane: no session bus, so no scripting interface\n");
        return nullptr;
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        std::fprintf(stderr, "brivane: no session bus, so no scripting interface: %s\n",
                     qPrintable(bus.lastError().message()));
        return nullptr;
    }
    // Lets the bus marshal ListSnapshots' list-of-maps answer; it has to be registered before the
    // slots are exported.
    qDBusRegisterMetaType<QList<QVariantMap>>();
    // The constructor is private, so std::make_unique cannot reach it and the member function
    // calls new itself.
    std::unique_ptr<BrivaneDBus> object(new BrivaneDBus(model));
    if (!bus.registerObject(brivaneDBusPath, object.get(), QDBusConnection::ExportScriptableSlots)) {
        std::fprintf(stderr, "brivane: cannot offer the scripting interface: %s\n",
                     qPrintable(bus.lastError().message()));
        return nullptr;
    }
    // Another instance (another build of the program) may hold the name already; it keeps it.
    if (!bus.registerService(brivaneDBusService)) {
        std::fprintf(stderr, "brivane: %s is taken on the session bus, so no scripting interface\n",
                     qPrintable(brivaneDBusService));
        // Takes the object off the path again, so no interface stays exported under a name this
        // process does not own.
        bus.unregisterObject(brivaneDBusPath);
        return nullptr;
    }
    return object;
}

BrivaneDBus::BrivaneDBus(Model& m) : model(m) {}

// Releases the name first and then the path, on the same session connection that Register used.
BrivaneDBus::~BrivaneDBus()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(brivaneDBusService);
    bus.unregisterObject(brivaneDBusPath);
}

// sendErrorReply only works while a bus call is being handled, so only the slots' checks call
// this; once it has replied, the slot's own return value is not sent.
void BrivaneDBus::Refuse(const QString& message)
{
    sendErrorReply(QDBusError::InvalidArgs, message);
}

bool BrivaneDBus::CheckIndex(int index)
{
    // With three snapshots, indexes 0 to 2 pass, and 3 is refused as "no snapshot 3 (there are
    // 3)".
    if (index >= 0 && index < model.GetSnapshotCount())
        return true;
    Refuse(QStringLiteral("no snapshot %1 (there are %2)").arg(index).arg(model.GetSnapshotCount()));
    return false;
}

bool BrivaneDBus::CheckActiveWindow()
{
    if (model.GetSelectedWindow() != 0)
        return true;
    Refuse(QStringLiteral("no active window of another program to move"));
    return false;
}

bool BrivaneDBus::CheckWindow(qulonglong window)
{
    const auto handle = WindowHandle(window);
    // The round-trip comparison rejects numbers that change when narrowed to WindowHandle, so a
    // truncated value can never name some other window.
    if (window == 0 || qulonglong(handle) != window || !IsManagedWindow(handle)) {
        Refuse(QStringLiteral("0x%1 is no window Brivane can move").arg(window, 0, 16));
        return false;
    }
    // Compares the window owner's process id with this process, so the program never moves its own
    // windows.
    if (WindowSystem::Current().ProcessIdOf(handle) == QCoreApplication::applicationPid()) {
        Refuse(QStringLiteral("0x%1 is Brivane's own window, which Brivane does not place").arg(window, 0, 16));
        return false;
    }
    return true;
}

bool BrivaneDBus::CheckPosition(int position)
{
    if (position >= UpLeft && position <= DownRight)
        return true;
    Refuse(QStringLiteral("position %1 is not 1 to 9").arg(position));
    return false;
}

bool BrivaneDBus::CheckPlacing()
{
    // Answers NotSupported rather than InvalidArgs, because the arguments are fine and only the
    // desktop rules the call out.
    if (!WindowSystem::Current().TilesWindows())
        return true;
    sendErrorReply(QDBusError::NotSupported,
                   QStringLiteral("the window manager tiles the windows here: placing them is its job"));
    return false;
}

int BrivaneDBus::TakeSnapshot()
{
    // A full list stays as it is, as with the camera button: dropping a snapshot the user kept is
    // for the user to decide.
    if (model.GetSnapshotCount() >= model.GetMaximumSnapshots()) {
        Refuse(QStringLiteral("the list is full (%1 snapshots); remove one first").arg(model.GetMaximumSnapshots()));
        return -1;
    }
    model.TakeSnapshot();
    // The answer is the last index: with two snapshots before the call, it answers 2.
    return model.GetSnapshotCount() - 1;
}

QList<QVariantMap> BrivaneDBus::ListSnapshots()
{
    QList<QVariantMap> list;
    for (int i = 0; i < model.GetSnapshotCount(); ++i) {
        const Snapshot& snapshot = model.GetSnapshots()[i];
        list.append(QVariantMap{{QStringLiteral("index"), i},
                                {QStringLiteral("windows"), snapshot.WindowCount()},
                                {QStringLiteral("width"), snapshot.GetThumbnail().width()},
                                {QStringLiteral("height"), snapshot.GetThumbnail().height()}});
    }
    return list;
}

QVariantMap BrivaneDBus::RestoreSnapshot(int index)
{
    if (!CheckIndex(index))
        return {};
    const RestoreResult result = model.RestoreSnapshot(index);
    return {{QStringLiteral("placed"), result.placed},
            {QStringLiteral("started"), result.started},
            {QStringLiteral("minimized"), result.minimized}};
}

void BrivaneDBus::RemoveSnapshot(int index)
{
    if (CheckIndex(index))
        model.RemoveSnapshot(index);
}

void BrivaneDBus::Arrange()
{
    if (CheckPlacing())
        model.Arrange();
}

void BrivaneDBus::MoveActiveWindow(int position)
{
    // The checks short-circuit, so only the first failing check sends its reply; the placing check
    // comes first, ahead of the argument checks.
    if (CheckPlacing() && CheckPosition(position) && CheckActiveWindow())
        model.MoveSelectedWindow(position);
}

void BrivaneDBus::MoveActiveWindowToNextScreen()
{
    if (CheckPlacing() && CheckActiveWindow())
        model.ChangeScreen();
}

void BrivaneDBus::MoveWindow(qulonglong window, int position)
{
    if (!CheckPlacing() || !CheckPosition(position) || !CheckWindow(window))
        return;
    // Forgetting the cycle makes the move start again at the position's first cell, so repeating
    // the call lands in the same place.
    model.ForgetPositionCycle(WindowHandle(window));
    model.MoveWindowToPosition(WindowHandle(window), position);
}

void BrivaneDBus::MoveWindowToNextScreen(qulonglong window)
{
    if (CheckPlacing() && CheckWindow(window))
        model.SendWindowToNextScreen(WindowHandle(window));
}

int BrivaneDBus::Undo()
{
    const int restored = model.Undo();
    // A negative count means there was nothing to undo; the error reply replaces the returned
    // value.
    if (restored < 0)
        sendErrorReply(QDBusError::Failed, QStringLiteral("nothing to undo"));
    return restored;
}
