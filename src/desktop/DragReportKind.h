// The kinds of report a drag of another application's window sends (their values are what the
// platforms' watchers send).
#pragma once

enum DragReportKind : int {
    DragResizeStep = 0,
    DragBegins = 1,
    DragEnds = 2,
    DragMoveStep = 3,
};
