// Fuzz target: reading a whole snapshot store (ZIP archive, texts, PNG pictures) from bytes.
#include "snapshots/SnapshotsSerializer.h"
#include "FuzzDesktop.h"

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
    return 0;
}
