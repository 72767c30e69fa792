// A store writer for the kill-during-save campaign (scripts/reliability/kill-saves.sh).
//   store_writer write STORE   holds the store's lock and saves two different lists in turn,
//                              forever, until killed
//   store_writer check STORE   exit 0 and prints "first" or "second" when the store loads whole as
//                              one of the two lists; exit 1 and says what is wrong otherwise
//   store_writer leftovers STORE  prints the number of temporary files beside the store
//   store_writer load STORE    loads the store and prints its snapshots, windows and milliseconds
#include "desktop/fake/FakeWindowSystem.h"
#include "snapshots/SnapshotsSerializer.h"
#include "snapshots/StoreLock.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>

namespace {

QVector<Snapshot> List(int which)
{
    const int snapshots = which == 0 ? 3 : 5;
    const int windows = which == 0 ? 40 : 70;
    QVector<Snapshot> list;
    for (int s = 0; s < snapshots; ++s) {
        Snapshot snapshot;
        for (int w = 0; w < windows; ++w) {
            Window window;
            window.SetHwnd(WindowHandle(0x400000 + 0x100 * which + w));
            window.SetRect(PlatformRect{w, s, 800 + w, 600 + which});
            window.SetShowState(1);
            window.SetExecutablePath(QStringLiteral("/usr/bin/app-%1-%2").arg(which).arg(w));
            snapshot.AddWindow(window);
        }
        // Noise makes a picture that compresses slowly: saves take long enough to be killed midway.
        QImage picture(320, 180, QImage::Format_RGB32);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixel(x, y, qRgb((x * 7919 + y * 104729 + s) % 251, (x * y + which) % 241, (x ^ y) % 239));
        snapshot.GetThumbnail() = picture;
        list.append(snapshot);
    }
    return list;
}

bool Same(const QVector<Snapshot>& a, const QVector<Snapshot>& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (SnapshotsSerializer::SnapshotToText(a[i]) != SnapshotsSerializer::SnapshotToText(b[i]) ||
            a[i].GetThumbnail().convertToFormat(QImage::Format_RGB32) != b[i].GetThumbnail())
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    FakeWindowSystem desktop; // snapshots ask the window system for the program's own executable
    WindowSystem::SetCurrent(&desktop);
    const QStringList args = app.arguments();
    if (args.size() != 3)
        return 2;
    const QString store = args[2];
    if (args[1] == QLatin1String("write")) {
        StoreLock lock;
        if (!lock.Lock(store)) {
            std::fprintf(stderr, "store_writer: the store is held elsewhere\n");
            return 1;
        }
        const QVector<Snapshot> lists[2] = {List(0), List(1)};
        for (int i = 0;; i = 1 - i) {
            if (!SnapshotsSerializer().Save(lists[i], store)) {
                std::fprintf(stderr, "store_writer: save failed\n");
                return 1;
            }
        }
    }
    if (args[1] == QLatin1String("check")) {
        if (!QFileInfo::exists(store)) {
            std::printf("none\n");
            return 0;
        }
        if (!SnapshotsSerializer::IsIntactStore(store)) {
            std::printf("damaged\n");
            return 1;
        }
        QVector<Snapshot> loaded;
        SnapshotsSerializer().Load(loaded, store);
        for (int which = 0; which < 2; ++which) {
            if (Same(loaded, List(which))) {
                std::printf(which == 0 ? "first\n" : "second\n");
                return 0;
            }
        }
        std::printf("mixed\n");
        return 1;
    }
    if (args[1] == QLatin1String("load")) {
        QElapsedTimer timer;
        timer.start();
        QVector<Snapshot> loaded;
        SnapshotsSerializer().Load(loaded, store);
        const qint64 ms = timer.elapsed();
        int windows = 0;
        for (const Snapshot& snapshot : loaded)
            windows += snapshot.WindowCount();
        std::printf("snapshots %d windows %d milliseconds %lld\n", int(loaded.size()), windows, qlonglong(ms));
        return 0;
    }
    if (args[1] == QLatin1String("leftovers")) {
        const QFileInfo info(store);
        std::printf("%lld\n", qlonglong(info.absoluteDir()
                                            .entryList({info.fileName() + QStringLiteral(".saving-*")}, QDir::Files | QDir::Hidden)
                                            .size()));
        return 0;
    }
    return 2;
}
