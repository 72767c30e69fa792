// The oracle both fuzz targets share: what was read, written and read again is what was read.
#pragma once

#include "snapshots/SnapshotsSerializer.h"

#include <cstdio>
#include <cstdlib>

/// Stops the run (a crash libFuzzer reports with the input) when `read` and `again` differ in
/// any window field or, with `pictures`, in any pixel of their pictures.
inline void ExpectSameSnapshot(const Snapshot& read, const Snapshot& again, bool pictures)
{
    const auto fail = [](const char* what) {
        std::fprintf(stderr, "round trip changed %s\n", what);
        std::abort();
    };
    if (read.WindowCount() != again.WindowCount())
        fail("the number of windows");
    for (int i = 0; i < read.WindowCount(); ++i) {
        // The block holds every field of a window.
        if (SnapshotsSerializer::WindowToText(read.GetWindows()[i]) != SnapshotsSerializer::WindowToText(again.GetWindows()[i]))
            fail("a window");
    }
    if (!pictures)
        return;
    const QImage& a = read.GetThumbnail();
    const QImage& b = again.GetThumbnail();
    if (a.isNull() != b.isNull() || a.size() != b.size())
        fail("the picture's size");
    if (!a.isNull() && a.convertToFormat(QImage::Format_ARGB32) != b.convertToFormat(QImage::Format_ARGB32))
        fail("the picture's pixels");
}
