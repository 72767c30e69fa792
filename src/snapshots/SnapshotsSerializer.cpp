// Reading and writing the snapshot store on libzip.
#include "snapshots/SnapshotsSerializer.h"

#include "desktop/AtomicFile.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QTextStream>
#include <QtEndian>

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

// The entry `name` (any letter case), read whole. False, as for a missing entry, when it is not
// there, cannot be read, or claims or inflates to more than `limit` bytes.
bool ReadEntry(zip_t* archive, const QByteArray& name, qint64 limit, QByteArray& out)
{
    const zip_int64_t index = zip_name_locate(archive, name.constData(), ZIP_FL_NOCASE);
    if (index < 0)
        return false;
    zip_stat_t stat;
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > zip_uint64_t(limit))
        return false;
    ZipFilePtr file(zip_fopen_index(archive, zip_uint64_t(index), 0));
    if (!file)
        return false;
    out.clear();
    out.reserve(int(stat.size));
    char chunk[64 * 1024];
    for (;;) {
        const zip_int64_t n = zip_fread(file.get(), chunk, sizeof chunk);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (out.size() + n > limit)
            return false;
        out.append(chunk, int(n));
    }
    return zip_uint64_t(out.size()) == stat.size;
}

void LoadFromArchive(zip_t* archive, QVector<Snapshot>& snapshots, int maximumSnapshots)
{
    for (int i = 0; i < maximumSnapshots; ++i) {
        const QByteArray name = QByteArray::number(i);
        QByteArray bytes;
        if (!ReadEntry(archive, name, SnapshotsSerializer::kMaxTextBytes, bytes))
            return;
        Snapshot snapshot;
        SnapshotsSerializer::ParseSnapshot(FromUtf16LittleEndian(bytes), snapshot);
        if (!ReadEntry(archive, name + "ss", SnapshotsSerializer::kMaxPictureBytes, bytes))
            return;
        snapshot.GetThumbnail() = DecodePng(bytes); // a picture that does not decode stays null
        snapshots.append(snapshot);
    }
}

// A file at `path` that is not a readable archive is renamed aside rather than overwritten: it may
// be the user's only copy of their snapshots. False when it is there and could not be moved.
bool KeepAsideUnreadableStore(const QString& path)
{
    const QFileInfo info(path);
    if ((!info.exists() && !info.isSymLink()) || SnapshotsSerializer::IsReadableStore(path))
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
    if (!QFileInfo(path).isFile())
        return false;
    int error = 0;
    ZipPtr archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
    return archive != nullptr;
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
    return WriteFileAtomically(path, bytes);
}

bool SnapshotsSerializer::Load(QVector<Snapshot>& snapshots, const QString& path, int maximumSnapshots)
{
    snapshots.clear();
    // Only a regular file: a pipe or device at the path must not block or flood the reader.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return true;
    int error = 0;
    ZipPtr archive(zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error));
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
    ZipPtr archive(memory ? zip_open_from_source(memory, ZIP_RDONLY, &error) : nullptr);
    zip_error_fini(&error);
    if (!archive) {
        if (memory)
            zip_source_free(memory);
        return;
    }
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
        << p.rcNormalPosition.top << ' ' << p.rcNormalPosition.right << ' ' << p.rcNormalPosition.bottom << ' '
        << p.showCmd << '\n'
        << window.GetExecutablePath() << '\n';
    out.flush();
    return text;
}

void SnapshotsSerializer::ParseSnapshot(const QString& text, Snapshot& snapshot)
{
    QString source = text;
    QTextStream in(&source, QIODevice::ReadOnly);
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
        in.readLine(); // the rest of the placement line
        window.SetExecutablePath(in.readLine());
        snapshot.AddWindow(window);
    }
}
