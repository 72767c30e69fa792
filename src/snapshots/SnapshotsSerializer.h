// The snapshot store: a ZIP archive with a UTF-16LE text entry and a PNG entry per snapshot.
#pragma once

#include "snapshots/Snapshot.h"

#include <QString>
#include <QVector>

class SnapshotsSerializer
{
public:
    SnapshotsSerializer() = default;
    virtual ~SnapshotsSerializer() = default;

    /// Writes the whole list to `path` atomically. False when the store could not be written.
    bool Save(const QVector<Snapshot>& snapshots, const QString& path);
    /// Empties `snapshots`, then fills it with what can be read from `path` (at most
    /// `maximumSnapshots`). Always true.
    bool Load(QVector<Snapshot>& snapshots, const QString& path, int maximumSnapshots = 8);
    /// The text of one snapshot: its window blocks, then "end".
    static QString SnapshotToText(const Snapshot& snapshot);
    /// One six-line window block.
    static QString WindowToText(const Window& window);
    /// Fills `snapshot`'s windows from `text`.
    static void ParseSnapshot(const QString& text, Snapshot& snapshot);
};
