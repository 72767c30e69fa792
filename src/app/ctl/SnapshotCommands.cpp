// brivanectl's snapshot commands: without a store, calls to the running program on the session
// bus; with one, run through a Model of their own on that store, as the program runs them on its own.
#include "app/ctl/SnapshotCommands.h"

#include "app/ctl/CtlSupport.h"
#include "snapshots/Model.h"
#include "snapshots/ModelHost.h"
#include "snapshots/SnapshotsSerializer.h"
#include "snapshots/StoreLock.h"

#ifdef BRIVANE_DBUS
#include <QDBusArgument>
#endif
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {
const QString kUsage = QStringLiteral("snapshot take [STORE] | snapshot list [STORE] [--json] | "
                                      "snapshot restore [STORE] INDEX | snapshot remove [STORE] INDEX");

// The running program's main window as the Model's host, so that restore neither moves nor
// minimises it, as the program's own restore does not.
class RunningProgram : public ModelHost
{
public:
    RunningProgram()
    {
        const QVector<WindowHandle> own = ProgramWindows();
        if (!own.isEmpty())
            mainWindow = own.first();
    }
    WindowHandle MainWindowHandle() const override { return mainWindow; }
    void ApplyShape(Shape, Shape) override {}
    void ApplyAlwaysOnTop(bool) override {}

private:
    WindowHandle mainWindow = 0;
};

// "INDEX WINDOWS WIDTH HEIGHT" of one snapshot.
void PrintSnapshot(int index, const Snapshot& snapshot)
{
    const QImage& picture = snapshot.GetThumbnail();
    CtlOut() << index << ' ' << snapshot.WindowCount() << ' ' << picture.width() << ' ' << picture.height()
             << Qt::endl;
}

// Loads an existing store into `model`; a failure message (and false) when there is none to read.
bool LoadExisting(Model& model, const QString& store, int& rc)
{
    if (!QFileInfo(store).isFile()) {
        rc = CtlFail(QStringLiteral("no snapshot store at ") + store);
        return false;
    }
    if (!SnapshotsSerializer::IsReadableStore(store)) {
        rc = CtlFail(store + QStringLiteral(" is not a snapshot store"));
        return false;
    }
    model.SetSnapshotsPath(store);
    model.LoadSnapshots();
    return true;
}

// Commands that write the store refuse one that another process holds: the running program
// writes its own list over it when it exits.
bool RefuseHeldStore(const QString& store, int& rc)
{
    if (!StoreLock::IsHeldElsewhere(store))
        return false;
    rc = CtlFail(store + QStringLiteral(" is in use by a running Brivane, which writes it when it exits; "
                                        "leave STORE out to change the program's snapshots"));
    return true;
}

// Captures the desktop and appends it; with the store full, its oldest snapshot makes room.
int Take(Model& model, const QString& store)
{
    int rc = kCtlSuccess;
    if (RefuseHeldStore(store, rc))
        return rc;
    if (QFileInfo(store).exists() && !SnapshotsSerializer::IsReadableStore(store))
        CtlErr() << "brivanectl: " << store << " is not a snapshot store; it is kept aside as "
                 << QFileInfo(store).fileName() << ".unreadable-…" << Qt::endl;
    model.SetSnapshotsPath(store);
    model.LoadSnapshots();
    if (model.GetSnapshotCount() >= model.GetMaximumSnapshots())
        model.RemoveSnapshot(0);
    // As the program's camera button records the desktop without the program's own window.
    Snapshot snapshot;
    snapshot.Capture(model.GetThumbnailSize());
    const QVector<WindowHandle> own = ProgramWindows();
    QVector<Window>& windows = snapshot.GetWindows();
    windows.erase(std::remove_if(windows.begin(), windows.end(),
                                 [&](const Window& w) { return own.contains(w.GetHwnd()); }),
                  windows.end());
    model.AddSnapshot(snapshot);
    if (!model.SaveSnapshots())
        return CtlFail(QStringLiteral("cannot write ") + store);
    PrintSnapshot(model.GetSnapshotCount() - 1, model.GetSnapshots().last());
    return kCtlSuccess;
}

int List(Model& model, const QString& store, bool json)
{
    int rc = kCtlSuccess;
    if (!LoadExisting(model, store, rc))
        return rc;
    QJsonArray list;
    for (int i = 0; i < model.GetSnapshotCount(); ++i) {
        const Snapshot& snapshot = model.GetSnapshots()[i];
        if (json)
            list.append(QJsonObject{{"index", i},
                                    {"windows", snapshot.WindowCount()},
                                    {"width", snapshot.GetThumbnail().width()},
                                    {"height", snapshot.GetThumbnail().height()}});
        else
            PrintSnapshot(i, snapshot);
    }
    return json ? CtlPrintJson(list) : kCtlSuccess;
}

// Restores one snapshot, then writes the store back with the handles of the windows it found.
int Restore(Model& model, const QString& store, int index)
{
    int rc = kCtlSuccess;
    if (RefuseHeldStore(store, rc) || !LoadExisting(model, store, rc))
        return rc;
    if (index < 0 || index >= model.GetSnapshotCount())
        return CtlFail(QStringLiteral("no snapshot %1 in %2 (it holds %3)").arg(index).arg(store).arg(model.GetSnapshotCount()));
    const auto handles = [&] {
        QVector<WindowHandle> list;
        for (const Window& window : model.GetSnapshots()[index].GetWindows())
            list.append(window.GetHwnd());
        return list;
    };
    const QVector<WindowHandle> found = handles();
    RunningProgram program;
    model.SetApplication(&program);
    const RestoreResult result = model.RestoreSnapshot(index);
    model.SetApplication(nullptr);
    CtlOut() << "placed " << result.placed << ", started " << result.started << ", minimized " << result.minimized
             << Qt::endl;
    // Where every entry kept its window the store would be written unchanged: it is left as it is.
    if (handles() != found && !model.SaveSnapshots())
        return CtlFail(QStringLiteral("restored, but cannot write ") + store);
    return kCtlSuccess;
}

int Remove(Model& model, const QString& store, int index)
{
    int rc = kCtlSuccess;
    if (RefuseHeldStore(store, rc) || !LoadExisting(model, store, rc))
        return rc;
    if (index < 0 || index >= model.GetSnapshotCount())
        return CtlFail(QStringLiteral("no snapshot %1 in %2 (it holds %3)").arg(index).arg(store).arg(model.GetSnapshotCount()));
    model.RemoveSnapshot(index);
    if (!model.SaveSnapshots())
        return CtlFail(QStringLiteral("cannot write ") + store);
    return kCtlSuccess;
}

// ---- The running program, over the session bus ---------------------------------------------------
#ifdef BRIVANE_DBUS

// What to do when the program is not there to take a snapshot command.
const QString kNoProgramHint = QStringLiteral("name a STORE file to work on a store instead");

// Reads the a{sv} in `argument` (as a reply's argument arrives, or already converted).
QVariantMap ToMap(const QVariant& argument)
{
    if (argument.canConvert<QDBusArgument>()) {
        QVariantMap map;
        argument.value<QDBusArgument>() >> map;
        return map;
    }
    return argument.toMap();
}

int TakeInProgram()
{
    QVariantList reply;
    int rc = kCtlSuccess;
    if (!CallProgram(QStringLiteral("TakeSnapshot"), {}, reply, rc, kNoProgramHint))
        return rc;
    const int index = reply.value(0).toInt();
    // The new snapshot's line, as with a store.
    if (!CallProgram(QStringLiteral("ListSnapshots"), {}, reply, rc, kNoProgramHint))
        return rc;
    QList<QVariantMap> list;
    reply.value(0).value<QDBusArgument>() >> list;
    for (const QVariantMap& entry : list) {
        if (entry.value(QStringLiteral("index")).toInt() == index)
            CtlOut() << index << ' ' << entry.value(QStringLiteral("windows")).toInt() << ' '
                     << entry.value(QStringLiteral("width")).toInt() << ' '
                     << entry.value(QStringLiteral("height")).toInt() << Qt::endl;
    }
    return kCtlSuccess;
}

int ListInProgram(bool json)
{
    QVariantList reply;
    int rc = kCtlSuccess;
    if (!CallProgram(QStringLiteral("ListSnapshots"), {}, reply, rc, kNoProgramHint))
        return rc;
    QList<QVariantMap> list;
    reply.value(0).value<QDBusArgument>() >> list;
    QJsonArray array;
    for (const QVariantMap& entry : list) {
        const auto field = [&](const char* name) { return entry.value(QLatin1String(name)).toInt(); };
        if (json)
            array.append(QJsonObject{{"index", field("index")},
                                     {"windows", field("windows")},
                                     {"width", field("width")},
                                     {"height", field("height")}});
        else
            CtlOut() << field("index") << ' ' << field("windows") << ' ' << field("width") << ' ' << field("height")
                     << Qt::endl;
    }
    return json ? CtlPrintJson(array) : kCtlSuccess;
}

int RestoreInProgram(int index)
{
    QVariantList reply;
    int rc = kCtlSuccess;
    if (!CallProgram(QStringLiteral("RestoreSnapshot"), {index}, reply, rc, kNoProgramHint))
        return rc;
    const QVariantMap result = ToMap(reply.value(0));
    CtlOut() << "placed " << result.value(QStringLiteral("placed")).toInt() << ", started "
             << result.value(QStringLiteral("started")).toInt() << ", minimized "
             << result.value(QStringLiteral("minimized")).toInt() << Qt::endl;
    return kCtlSuccess;
}

int RemoveInProgram(int index)
{
    QVariantList reply;
    int rc = kCtlSuccess;
    CallProgram(QStringLiteral("RemoveSnapshot"), {index}, reply, rc, kNoProgramHint);
    return rc;
}
#else
// A build without a session bus (Windows) reaches the running program through its store only.
int NoSessionBus()
{
    return CtlFail(QStringLiteral("this build cannot reach the running Brivane; name a STORE file"));
}
int TakeInProgram() { return NoSessionBus(); }
int ListInProgram(bool) { return NoSessionBus(); }
int RestoreInProgram(int) { return NoSessionBus(); }
int RemoveInProgram(int) { return NoSessionBus(); }
#endif

int SnapshotCommand(const QStringList& arguments)
{
    QStringList args = arguments;
    const bool json = TakeFlag(args, "--json");
    if (json && args.value(0) != QLatin1String("list"))
        return CtlUsage(QStringLiteral("only snapshot list takes --json"), kUsage);
    const QString verb = args.value(0);
    const bool indexed = verb == QLatin1String("restore") || verb == QLatin1String("remove");
    // Without a store the command goes to the running program: one argument fewer.
    const bool inProgram = args.size() == (indexed ? 2 : 1);
    if (!inProgram && args.size() != (indexed ? 3 : 2))
        return CtlUsage(QStringLiteral("expected take, list, restore INDEX or remove INDEX, each with an optional STORE"),
                        kUsage);
    int index = -1;
    if (indexed && !ParseInt(args.last(), index))
        return CtlUsage(QStringLiteral("INDEX must be a number"), kUsage);
    if (inProgram) {
        if (verb == QLatin1String("take"))
            return TakeInProgram();
        if (verb == QLatin1String("list"))
            return ListInProgram(json);
        if (verb == QLatin1String("restore"))
            return RestoreInProgram(index);
        if (verb == QLatin1String("remove"))
            return RemoveInProgram(index);
    } else {
        Model model;
        if (verb == QLatin1String("take"))
            return Take(model, args[1]);
        if (verb == QLatin1String("list"))
            return List(model, args[1], json);
        if (verb == QLatin1String("restore"))
            return Restore(model, args[1], index);
        if (verb == QLatin1String("remove"))
            return Remove(model, args[1], index);
    }
    return CtlUsage(QStringLiteral("expected take, list, restore INDEX or remove INDEX, each with an optional STORE"),
                    kUsage);
}
} // namespace

const CtlCommandGroup& SnapshotCommands()
{
    static const CtlCommandGroup group = {
        {"snapshot", "take [STORE] | list [STORE] [--json] | restore [STORE] INDEX | remove [STORE] INDEX",
         "take, list, restore and remove snapshots",
         "Without STORE the command goes to the running Brivane over the session bus: its snapshot\n"
         "list changes at once and the program keeps the result. STORE is a snapshot store file (the\n"
         "program keeps its own in the file \"snapshots\" of the folder `brivane --help` names; a store\n"
         "the running program holds is refused for writing: leave STORE out to change that one).\n"
         "take     captures the desktop (without Brivane's own window) and appends it; prints INDEX\n"
         "         WINDOWS WIDTH HEIGHT of the new one. A store holding eight loses its oldest; the\n"
         "         running program refuses when its list is full.\n"
         "list     prints INDEX WINDOWS WIDTH HEIGHT per snapshot, or with --json one JSON array of\n"
         "         objects with index, windows, width and height.\n"
         "restore  puts snapshot INDEX (from 0) back: its windows return to their rectangles, states and\n"
         "         stacking, closed applications start again, other windows are minimised; prints\n"
         "         \"placed P, started S, minimized M\" (a store is written back with the windows found).\n"
         "remove   removes snapshot INDEX.\n",
         &SnapshotCommand},
    };
    return group;
}
