// Fuzz target: reading a whole snapshot store (ZIP archive, texts, PNG pictures) from bytes; what
// was read must write out and read back the same.
#include "snapshots/SnapshotsSerializer.h"
#include "FuzzDesktop.h"
#include "RoundTrip.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDesktop();
    QVector<Snapshot> snapshots;
    SnapshotsSerializer::LoadFromBytes(snapshots, QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size)));
    if (snapshots.size() > 8)
        __builtin_trap(); // never more than the most the Model holds

    const QByteArray archive = SnapshotsSerializer::ToArchive(snapshots);
    if (archive.isEmpty())
        __builtin_trap(); // whatever was read can be written
    QVector<Snapshot> again;
    SnapshotsSerializer::LoadFromBytes(again, archive);
    if (again.size() != snapshots.size())
        __builtin_trap();
    for (int i = 0; i < snapshots.size(); ++i)
        ExpectSameSnapshot(snapshots[i], again[i], true);
    return 0;
}
