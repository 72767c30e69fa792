// The snapshot store: a ZIP archive with a UTF-16LE text entry and a PNG entry per snapshot.
#pragma once

#include "snapshots/Snapshot.h"

#include <QByteArray>
#include <QString>
#include <QVector>

class SnapshotsSerializer
{
public:
    /// Largest text entry read back; a larger one counts as damaged. It bounds the time a load
    /// takes: some 5,000 windows of the shortest form, 1,500 of a usual one, per snapshot.
    static constexpr qint64 kMaxTextBytes = 512 * 1024;
    /// Largest picture entry read back, and the most memory its decoding may take; a larger entry
    /// counts as damaged.
    static constexpr qint64 kMaxPictureBytes = 64 * 1024 * 1024;
    /// Most entries an archive may list, and the largest central directory it may have; a store
    /// beyond either is refused whole, as an unreadable one. Eight snapshots take 16 entries.
    static constexpr int kMaxEntries = 1024;
    static constexpr int kMaxDirectoryBytes = 256 * 1024;

    SnapshotsSerializer() = default;
    virtual ~SnapshotsSerializer() = default;

    /// Writes the whole list to `path`, readable by the user only. The file is replaced in one
    /// step, so an interrupted save leaves the previous store complete; the temporary files of
    /// saves that were killed are removed (the caller holds the store's lock, `StoreLock`). A file
    /// at `path` that is not an intact archive (`IsIntactStore`) is first kept aside, renamed to `path` + ".unreadable-" + local date and
    /// time (and a counter when that name is taken). False when the
    /// store could not be written; the previous store then stays as it was.
    bool Save(const QVector<Snapshot>& snapshots, const QString& path);
    /// Empties `snapshots`, then fills it with what can be read from `path` (at most
    /// `maximumSnapshots`). A missing or unreadable store yields no snapshots. A damaged text
    /// entry loses its own snapshot only; a damaged picture leaves a null one. Always true.
    bool Load(QVector<Snapshot>& snapshots, const QString& path, int maximumSnapshots = 8);
    /// `Load` from the bytes of an archive.
    static void LoadFromBytes(QVector<Snapshot>& snapshots, const QByteArray& archive, int maximumSnapshots = 8);
    /// Whether `path` is a file that opens as an archive (a store, possibly without snapshots).
    static bool IsReadableStore(const QString& path);
    /// Whether `path` is a readable store whose every entry reads back whole.
    static bool IsIntactStore(const QString& path);
    /// The bytes of the archive `Save` writes; empty when it could not be built.
    static QByteArray ToArchive(const QVector<Snapshot>& snapshots);
    /// The text of one snapshot: its window blocks, then "end".
    static QString SnapshotToText(const Snapshot& snapshot);
    /// One six-line window block; the window's states follow its placement values, by name.
    static QString WindowToText(const Window& window);
    /// Fills `snapshot`'s windows from `text`. A placement line without state names (as older
    /// versions write it) reads as no state; names this version does not know are passed over.
    /// Malformed numbers read as 0; a block with a handle
    /// already present is dropped, except the null handle of entries that found no window;
    /// anything but "window" where a block should start ends the list.
    static void ParseSnapshot(const QString& text, Snapshot& snapshot);
};
