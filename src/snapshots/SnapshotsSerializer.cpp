// Reading and writing the snapshot store on libzip.
#include "snapshots/SnapshotsSerializer.h"

#include "desktop/AtomicFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QSet>
#include <QTextStream>
#include <QtEndian>
#include <QtGlobal>

#include <zip.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {
// An empty archive is its end-of-central-directory record alone; libzip writes nothing at all
// for an archive without entries.
const QByteArray kEmptyArchive = QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0');

struct ZipDiscard
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipPtr = std::unique_ptr<zip_t, ZipDiscard>;

struct ZipFileClose
{
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};
using ZipFilePtr = std::unique_ptr<zip_file_t, ZipFileClose>;

QByteArray Utf16LittleEndian(const QString& text)
{
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i)
        qToLittleEndian<quint16>(text.at(i).unicode(), bytes.data() + 2 * i);
    return bytes;
}

QString FromUtf16LittleEndian(const QByteArray& bytes)
{
    QString text(bytes.size() / 2, Qt::Uninitialized); // an odd last byte is ignored
    for (int i = 0; i < text.size(); ++i)
        text[i] = QChar(qFromLittleEndian<quint16>(bytes.constData() + 2 * i));
    return text;
}

QByteArray EncodePng(const QImage& picture)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QImage DecodePng(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "PNG");
    // A small file may still claim an enormous picture; refuse to allocate one.
    reader.setAllocationLimit(int(SnapshotsSerializer::kMaxPictureBytes / (1024 * 1024)));
    return reader.read();
}

// How reading an entry went: a damaged entry is there but cannot be read whole (a broken
// checksum or deflate stream, or a size over its limit).
enum class EntryRead { Read, Missing, Damaged };

EntryRead ReadIndex(zip_t* archive, zip_uint64_t index, qint64 limit, QByteArray& out)
{
    zip_stat_t stat;
    if (zip_stat_index(archive, index, 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > zip_uint64_t(limit))
        return EntryRead::Damaged;
    ZipFilePtr file(zip_fopen_index(archive, index, 0));
    if (!file)
        return EntryRead::Damaged;
    out.clear();
    out.reserve(int(stat.size));
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), chunk, sizeof chunk);
        if (n < 0)
            return EntryRead::Damaged;
        if (n == 0)
            break;
        if (out.size() + n > limit)
            return EntryRead::Damaged;
        out.append(chunk, int(n));
    }
    return zip_uint64_t(out.size()) == stat.size ? EntryRead::Read : EntryRead::Damaged;
}

// The entry `name` (any letter case), read whole, within `limit` bytes.
EntryRead ReadEntry(zip_t* archive, const QByteArray& name, qint64 limit, QByteArray& out)
{
    const zip_int64_t index = zip_name_locate(archive, name.constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return EntryRead::Missing;
    return ReadIndex(archive, zip_uint64_t(index), limit, out);
}

// The end of an archive, where the ZIP reader looks for the central directory: the last record
// (22 bytes), a comment of at most 65535 bytes, and the 20-byte locator of a 64-bit record.
constexpr qint64 kTailBytes = 22 + 65535 + 20;

// Whether every end-of-central-directory record the ZIP reader could take in `tail` (the last
// bytes of an archive of `size` bytes) stays within the entry count and directory size a store
// can have. The reader parses the whole directory of every consistent candidate before anything
// else, so an archive crafted to list millions of entries is refused before it is opened.
bool WithinBounds(const QByteArray& tail, qint64 size)
{
    const qint64 tailStart = size - tail.size();
    const auto u16 = [&](qint64 at) { return qFromLittleEndian<quint16>(tail.constData() + at); };
    const auto u32 = [&](qint64 at) { return qFromLittleEndian<quint32>(tail.constData() + at); };
    for (qint64 at = tail.lastIndexOf("PK\x05\x06"); at >= 0; at = at > 0 ? tail.lastIndexOf("PK\x05\x06", at - 1) : -1) {
        if (at + 22 > tail.size())
            continue;
        const qint64 position = tailStart + at;
        const bool wide = at >= 20 && tail.mid(at - 20, 4) == QByteArray("PK\x06\x07", 4);
        const quint32 directorySize = u32(at + 12);
        const quint32 directoryOffset = u32(at + 16);
        if (!wide && qint64(directoryOffset) + directorySize > position)
            continue; // inconsistent: the reader passes over it
        if (wide || u16(at + 8) > SnapshotsSerializer::kMaxEntries || u16(at + 10) > SnapshotsSerializer::kMaxEntries ||
            directorySize > SnapshotsSerializer::kMaxDirectoryBytes)
            return false;
    }
    return true;
}

ZipPtr OpenWithinBounds(zip_source_t* source, const QByteArray& tail, qint64 size, const QString& what)
{
    if (!WithinBounds(tail, size)) {
        qWarning("Snapshot store %s refused: it lists more than %d entries or a directory over %d bytes",
                 qUtf8Printable(what), SnapshotsSerializer::kMaxEntries, SnapshotsSerializer::kMaxDirectoryBytes);
        zip_source_free(source);
        return nullptr;
    }
    zip_error_t error;
    zip_error_init(&error);
    ZipPtr archive(zip_open_from_source(source, ZIP_RDONLY, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(source);
        return nullptr;
    }
    if (zip_get_num_entries(archive.get(), 0) > SnapshotsSerializer::kMaxEntries)
        return nullptr;
    return archive;
}

// The archive at `path`, open for reading; null when it is not a regular file, not an archive, or
// out of bounds.
ZipPtr OpenStore(const QString& path)
{
    // Only a regular file: a pipe or device at the path must not block or flood the reader.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return nullptr;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    const qint64 size = file.size();
    if (!file.seek(qMax<qint64>(0, size - kTailBytes)))
        return nullptr;
    const QByteArray tail = file.read(kTailBytes);
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_file_create(QFile::encodeName(path).constData(), 0, -1, &error);
    zip_error_fini(&error);
    if (!source)
        return nullptr;
    return OpenWithinBounds(source, tail, size, path);
}

// Reads the snapshots. A damaged text loses its own snapshot only; a damaged picture leaves a
// null one.
void LoadFromArchive(zip_t* archive, QVector<Snapshot>& snapshots, int maximumSnapshots)
{
    for (int i = 0; i < maximumSnapshots; ++i) {
        const QByteArray name = QByteArray::number(i);
        QByteArray bytes;
        const EntryRead text = ReadEntry(archive, name, SnapshotsSerializer::kMaxTextBytes, bytes);
        if (text == EntryRead::Missing)
            break;
        Snapshot snapshot;
        if (text == EntryRead::Read)
            SnapshotsSerializer::ParseSnapshot(FromUtf16LittleEndian(bytes), snapshot);
        const EntryRead picture = ReadEntry(archive, name + "ss", SnapshotsSerializer::kMaxPictureBytes, bytes);
        if (picture == EntryRead::Missing)
            break;
        if (text == EntryRead::Damaged || picture == EntryRead::Damaged) {
            qWarning("Snapshot store: the %s of snapshot %d is damaged or too large; %s", text == EntryRead::Damaged ? "text" : "picture",
                     i + 1, text == EntryRead::Damaged ? "that snapshot is skipped" : "it has no picture");
        }
        if (text == EntryRead::Damaged)
            continue;
        if (picture == EntryRead::Read)
            snapshot.GetThumbnail() = DecodePng(bytes); // a picture that does not decode stays null
        snapshots.append(snapshot);
    }
}

// The names of the states a window block lists after its placement values. Readers that know
// none of them discard the rest of that line, so older versions load the window without them;
// a name this version does not know is passed over the same way.
struct StateName
{
    quint32 bit;
    const char* name;
};
constexpr StateName kStateNames[] = {
    {kStateMaximizedVert, "maximized_vert"},
    {kStateMaximizedHorz, "maximized_horz"},
    {kStateFullscreen, "fullscreen"},
    {kStateShaded, "shaded"},
};

quint32 StatesFromWords(const QString& line)
{
    quint32 states = 0;
    for (const QString& word : line.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        for (const StateName& state : kStateNames) {
            if (word == QLatin1String(state.name))
                states |= state.bit;
        }
    }
    return states;
}

// The atomic write puts the new store beside the old one under this suffix and six random
// characters (desktop/AtomicFile).
const QString kTemporarySuffix = QStringLiteral(".saving-");

// Removes what saves that were killed left behind: regular files (no links) in the store's
// folder named after the store with the temporary suffix. Runs only under the store's lock, so
// no other save is writing one of them.
void RemoveLeftoverTemporaries(const QString& path)
{
    const QFileInfo store(path);
    const QRegularExpression ours(QLatin1Char('^') + QRegularExpression::escape(store.fileName() + kTemporarySuffix) +
                                  QStringLiteral("[A-Za-z0-9]{6}$"));
    const QDir folder = store.absoluteDir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QFileInfo file(folder.filePath(name));
        if (ours.match(name).hasMatch() && file.isFile() && !file.isSymLink())
            QFile::remove(file.filePath());
    }
}

// A file at `path` that is not an intact archive is renamed aside rather than overwritten: it may
// be the user's only copy of some snapshots. False when it is there and could not be moved.
bool KeepAsideUnreadableStore(const QString& path)
{
    const QFileInfo info(path);
    if ((!info.exists() && !info.isSymLink()) || SnapshotsSerializer::IsIntactStore(path))
        return true;
    const QString base =
        path + QStringLiteral(".unreadable-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside) || QFileInfo(aside).isSymLink(); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    return ::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) == 0;
}
} // namespace

bool SnapshotsSerializer::IsReadableStore(const QString& path)
{
    return OpenStore(path) != nullptr;
}

bool SnapshotsSerializer::IsIntactStore(const QString& path)
{
    const ZipPtr archive = OpenStore(path);
    if (!archive)
        return false;
    QByteArray bytes;
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < entries; ++i) {
        const char* name = zip_get_name(archive.get(), zip_uint64_t(i), 0);
        const bool picture = name && QByteArray(name).toLower().endsWith("ss");
        if (ReadIndex(archive.get(), zip_uint64_t(i), picture ? kMaxPictureBytes : kMaxTextBytes, bytes) != EntryRead::Read)
            return false;
    }
    return true;
}

QByteArray SnapshotsSerializer::ToArchive(const QVector<Snapshot>& snapshots)
{
    if (snapshots.isEmpty())
        return kEmptyArchive;

    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!memory)
        return QByteArray();
    ZipPtr archive(zip_open_from_source(memory, ZIP_TRUNCATE, &error));
    zip_error_fini(&error);
    if (!archive) {
        zip_source_free(memory);
        return QByteArray();
    }
    zip_source_keep(memory); // outlives the archive: the written bytes are read from it below

    // libzip reads the entries' buffers only when the archive is closed.
    std::vector<QByteArray> contents;
    contents.reserve(size_t(snapshots.size()) * 2);
    bool ok = true;
    for (int i = 0; i < snapshots.size() && ok; ++i) {
        const QByteArray name = QByteArray::number(i);
        contents.push_back(Utf16LittleEndian(SnapshotToText(snapshots[i])));
        contents.push_back(EncodePng(snapshots[i].GetThumbnail()));
        const QByteArray names[2] = {name, name + "ss"};
        for (int part = 0; part < 2 && ok; ++part) {
            const QByteArray& data = contents[contents.size() - 2 + size_t(part)];
            zip_source_t* source = zip_source_buffer(archive.get(), data.constData(), zip_uint64_t(data.size()), 0);
            const zip_int64_t index = source ? zip_file_add(archive.get(), names[part].constData(), source, 0) : -1;
            if (index < 0) {
                if (source)
                    zip_source_free(source);
                ok = false;
            } else {
                ok = zip_set_file_compression(archive.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0) == 0;
            }
        }
    }
    if (!ok || zip_close(archive.get()) != 0) {
        zip_source_free(memory);
        return QByteArray();
    }
    archive.release(); // closed

    QByteArray bytes;
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(memory, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) && zip_source_open(memory) == 0) {
        bytes.resize(qsizetype(stat.size));
        if (zip_source_read(memory, bytes.data(), stat.size) != zip_int64_t(stat.size))
            bytes.clear();
        zip_source_close(memory);
    }
    zip_source_free(memory);
    return bytes;
}

bool SnapshotsSerializer::Save(const QVector<Snapshot>& snapshots, const QString& path)
{
    if (path.isEmpty())
        return false;
    const QByteArray bytes = ToArchive(snapshots);
    if (bytes.isEmpty() || !KeepAsideUnreadableStore(path))
        return false;
    RemoveLeftoverTemporaries(path);
    return WriteFileAtomically(path, bytes);
}

bool SnapshotsSerializer::Load(QVector<Snapshot>& snapshots, const QString& path, int maximumSnapshots)
{
    snapshots.clear();
    const ZipPtr archive = OpenStore(path);
    if (archive)
        LoadFromArchive(archive.get(), snapshots, maximumSnapshots);
    return true;
}

void SnapshotsSerializer::LoadFromBytes(QVector<Snapshot>& snapshots, const QByteArray& bytes, int maximumSnapshots)
{
    snapshots.clear();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* memory = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_error_fini(&error);
    if (!memory)
        return;
    const ZipPtr archive = OpenWithinBounds(memory, bytes.right(kTailBytes), bytes.size(), QStringLiteral("(in memory)"));
    if (archive)
        LoadFromArchive(archive.get(), snapshots, maximumSnapshots);
}

QString SnapshotsSerializer::SnapshotToText(const Snapshot& snapshot)
{
    QString text;
    for (const Window& window : snapshot.GetWindows())
        text += WindowToText(window);
    return text + QStringLiteral("end");
}

QString SnapshotsSerializer::WindowToText(const Window& window)
{
    const PlatformRect& r = window.GetRect();
    const WindowPlacement& p = window.GetPlacement();
    QString text;
    QTextStream out(&text);
    out << "window" << '\n'
        << r.left << ' ' << r.top << ' ' << r.right << ' ' << r.bottom << '\n'
        << "0x" << QString::number(window.GetHwnd(), 16) << '\n'
        << window.GetShowState() << '\n'
        << p.flags << ' ' << p.length << ' ' << p.ptMaxPosition.x << ' ' << p.ptMaxPosition.y << ' '
        << p.ptMinPosition.x << ' ' << p.ptMinPosition.y << ' ' << p.rcNormalPosition.left << ' '
        << p.rcNormalPosition.top << ' ' << p.rcNormalPosition.right << ' ' << p.rcNormalPosition.bottom
        << ' ' << p.showCmd;
    for (const StateName& state : kStateNames) {
        if (window.GetStates() & state.bit)
            out << ' ' << state.name;
    }
    out << '\n'
        << (Snapshot::IsStorablePath(window.GetExecutablePath()) ? window.GetExecutablePath() : QString())
        << '\n';
    out.flush();
    return text;
}

void SnapshotsSerializer::ParseSnapshot(const QString& text, Snapshot& snapshot)
{
    QString source = text;
    QTextStream in(&source, QIODevice::ReadOnly);
    // The handles read so far, for a duplicate check in constant time. An entry that found no
    // window at its last restore holds no handle; every one of those is kept.
    QSet<WindowHandle> handles;
    for (const Window& window : snapshot.GetWindows())
        handles.insert(window.GetHwnd());
    for (;;) {
        in.skipWhiteSpace();
        if (in.atEnd())
            return;
        QString word;
        in >> word;
        if (word != QLatin1String("window"))
            return;

        Window window;
        PlatformRect rect;
        in >> rect.left >> rect.top >> rect.right >> rect.bottom;
        window.SetRect(rect);
        qint64 handle = 0; // "0x…" reads as hexadecimal: the stream detects the base
        in >> handle;
        window.SetHwnd(WindowHandle(handle));
        quint32 showState = 0;
        in >> showState;
        window.SetShowState(showState);
        WindowPlacement& p = window.GetPlacement();
        in >> p.flags >> p.length >> p.ptMaxPosition.x >> p.ptMaxPosition.y >> p.ptMinPosition.x >>
            p.ptMinPosition.y >> p.rcNormalPosition.left >> p.rcNormalPosition.top >> p.rcNormalPosition.right >>
            p.rcNormalPosition.bottom >> p.showCmd;
        window.SetStates(StatesFromWords(in.readLine())); // the rest of the placement line
        const QString path = in.readLine();
        window.SetExecutablePath(Snapshot::IsStorablePath(path) ? path : QString());
        if (window.GetHwnd() == 0 || !handles.contains(window.GetHwnd())) {
            handles.insert(window.GetHwnd());
            snapshot.GetWindows().append(window);
        }
    }
}
