// brivanectl's snapshot commands, run through a Model of their own on the store named on the
// command line, as the program runs them on its own store.
#include "app/ctl/SnapshotCommands.h"

#include "app/ctl/CtlSupport.h"
#include "snapshots/Model.h"
#include "snapshots/SnapshotsSerializer.h"
#include "snapshots/StoreLock.h"

#include <QFileInfo>

namespace {
const QString kUsage = QStringLiteral("snapshot take STORE | snapshot list STORE | snapshot restore STORE INDEX");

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
    model.TakeSnapshot();
    if (!model.SaveSnapshots())
        return CtlFail(QStringLiteral("cannot write ") + store);
    PrintSnapshot(model.GetSnapshotCount() - 1, model.GetSnapshots().last());
    return kCtlSuccess;
}

int List(Model& model, const QString& store)
{
    int rc = kCtlSuccess;
    if (!LoadExisting(model, store, rc))
        return rc;
    for (int i = 0; i < model.GetSnapshotCount(); ++i)
        PrintSnapshot(i, model.GetSnapshots()[i]);
    return kCtlSuccess;
}

// Restores one snapshot, then writes the store back with the handles of the windows it found.
int Restore(Model& model, const QString& store, int index)
{
    int rc = kCtlSuccess;
    if (RefuseHeldStore(store, rc) || !LoadExisting(model, store, rc))
        return rc;
    if (index < 0 || index >= model.GetSnapshotCount())
        return CtlFail(QStringLiteral("no snapshot %1 in %2 (it holds %3)").arg(index).arg(store).arg(model.GetSnapshotCount()));
    model.RestoreSnapshot(index);
    if (!model.SaveSnapshots())
        return CtlFail(QStringLiteral("restored, but cannot write ") + store);
    return kCtlSuccess;
}

int SnapshotCommand(const QStringList& args)
{
    const QString verb = args.value(0);
    int index = -1;
    if (args.size() == 2 && verb == QLatin1String("take")) {
        Model model;
        return Take(model, args[1]);
    }
    if (args.size() == 2 && verb == QLatin1String("list")) {
        Model model;
        return List(model, args[1]);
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
        {"snapshot", "take STORE | list STORE | restore STORE INDEX", &SnapshotCommand},
    };
    return group;
}
