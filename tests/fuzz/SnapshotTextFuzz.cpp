// Fuzz target: the snapshot text parser, fed UTF-16LE text as the store holds it.
#include "snapshots/SnapshotsSerializer.h"
#include "FuzzDesktop.h"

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
    // Whatever was read must write out again.
    SnapshotsSerializer::SnapshotToText(snapshot);
    return 0;
}
