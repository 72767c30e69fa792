// brivanectl's snapshot commands, run through a Model of their own on the store named on the
// command line, as the program runs them on its own store.
#include "app/ctl/SnapshotCommands.h"

#include "app/ctl/CtlSupport.h"
#include "snapshots/Model.h"
#include "snapshots/ModelHost.h"
#include "snapshots/SnapshotsSerializer.h"
#include "snapshots/StoreLock.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>

namespace {
const QString kUsage =
    QStringLiteral("snapshot take STORE | snapshot list STORE [--json] | snapshot restore STORE INDEX");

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
                                        "quit Brivane first"));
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
    RunningProgram program;
    model.SetApplication(&program);
    const RestoreResult result = model.RestoreSnapshot(index);
    model.SetApplication(nullptr);
    CtlOut() << "placed " << result.placed << ", started " << result.started << ", minimized " << result.minimized
             << Qt::endl;
    if (!model.SaveSnapshots())
        return CtlFail(QStringLiteral("restored, but cannot write ") + store);
    return kCtlSuccess;
}

int SnapshotCommand(const QStringList& arguments)
{
    QStringList args = arguments;
    const bool json = TakeFlag(args, "--json");
    if (json && args.value(0) != QLatin1String("list"))
        return CtlUsage(QStringLiteral("only snapshot list takes --json"), kUsage);
    const QString verb = args.value(0);
    int index = -1;
    if (args.size() == 2 && verb == QLatin1String("take")) {
        Model model;
        return Take(model, args[1]);
    }
    if (args.size() == 2 && verb == QLatin1String("list")) {
        Model model;
        return List(model, args[1], json);
    }
    if (args.size() == 3 && verb == QLatin1String("restore")) {
        if (!ParseInt(args[2], index))
            return CtlUsage(QStringLiteral("INDEX must be a number"), kUsage);
        Model model;
        return Restore(model, args[1], index);
    }
    return CtlUsage(QStringLiteral("expected take STORE, list STORE or restore STORE INDEX"), kUsage);
}
} // namespace

const CtlCommandGroup& SnapshotCommands()
{
    static const CtlCommandGroup group = {
        {"snapshot", "take STORE | list STORE [--json] | restore STORE INDEX", "take, list and restore snapshots",
         "STORE is a snapshot store file (the program keeps its own in\n"
         "~/.local/share/VarnelStudio/Brivane/snapshots; use a copy or end the program first).\n"
         "take     captures the desktop (without Brivane's own window) and appends it, removing the\n"
         "         oldest when the store holds eight; prints INDEX WINDOWS WIDTH HEIGHT of the new one.\n"
         "list     prints INDEX WINDOWS WIDTH HEIGHT per snapshot, or with --json one JSON array of\n"
         "         objects with index, windows, width and height.\n"
         "restore  puts snapshot INDEX (from 0) back: its windows return to their rectangles, states and\n"
         "         stacking, closed applications start again, other windows are minimised; prints\n"
         "         \"placed P, started S, minimized M\" and writes the store back with the windows found.\n",
         &SnapshotCommand},
    };
    return group;
}
