// Reading and writing the snapshot store.
#include "snapshots/SnapshotsSerializer.h"

// Placeholder bodies; the store replaces them.
bool SnapshotsSerializer::Save(const QVector<Snapshot>&, const QString&) { return false; }
bool SnapshotsSerializer::Load(QVector<Snapshot>& snapshots, const QString&, int)
{
    snapshots.clear();
    return true;
}
QString SnapshotsSerializer::SnapshotToText(const Snapshot&) { return QStringLiteral("end"); }
QString SnapshotsSerializer::WindowToText(const Window&) { return QString(); }
void SnapshotsSerializer::ParseSnapshot(const QString&, Snapshot&) {}
