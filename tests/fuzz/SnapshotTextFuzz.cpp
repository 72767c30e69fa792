// Fuzz target: the snapshot text parser, fed UTF-16LE text as the store holds it; what was read
// must write out and read back the same.
#include "snapshots/SnapshotsSerializer.h"
#include "FuzzDesktop.h"
#include "RoundTrip.h"

#include <QtEndian>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InstallFuzzDesktop();
    QString text(int(size / 2), Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(data + 2 * i));
    Snapshot snapshot;
    SnapshotsSerializer::ParseSnapshot(text, snapshot);
    const QString written = SnapshotsSerializer::SnapshotToText(snapshot);
    Snapshot again;
    SnapshotsSerializer::ParseSnapshot(written, again);
    ExpectSameSnapshot(snapshot, again, false);
    if (SnapshotsSerializer::SnapshotToText(again) != written)
        __builtin_trap();
    return 0;
}
