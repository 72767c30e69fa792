// The arrangements before the last few changes the program made to other windows (arrange,
// restore, placement, snap), kept in memory so that each change can be taken back.
#pragma once

#include "desktop/Window.h"
#include "desktop/WindowHandle.h"

#include <QVector>

class UndoHistory
{
public:
    /// Steps kept; the oldest is dropped when another is recorded.
    static constexpr int kDepth = 16;

    /// Records the managed windows as they are now (rectangle, show state, stacking), all but
    /// `own`, as the state the next change can be undone to.
    void Record(WindowHandle own);
    /// Steps that can be undone.
    int Depth() const { return steps.size(); }
    /// Puts the windows of the last step back (each window still there returns to its rectangle
    /// and show state, and the recorded stacking is rebuilt beneath windows opened since) and
    /// forgets the step. The number of windows put back; -1 when there was no step.
    int Undo();

private:
    QVector<QVector<Window>> steps; // oldest first; each topmost first
};
