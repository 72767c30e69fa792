// The program's frameless main window and the receiver of platform messages: global hotkey
// presses and the drag reports of other windows leave it as Qt signals. It also sticks to the
// work area's edges and asks before the program ends.
#pragma once

#include "desktop/ResizingInfo.h"
#include "desktop/WindowHandle.h"
#include "snapshots/Shape.h"
#include "ui/NcFramelessHelper.h"

#include <QMainWindow>
#include <QPoint>
#include <QRect>

class MyMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    /// Edges of the work area the window can be docked at (`DockedEdge`).
    enum Edge { EdgeNone = 0, EdgeTop = 1, EdgeBottom = 2, EdgeLeft = 3, EdgeRight = 4 };

    /// A frameless window that stays on top of the others, moved and resized by its helper.
    MyMainWindow();
    /// Goes without being shown or moved again: nothing of the desktop is reached on the way out.
    ~MyMainWindow() override;

    /// The edge of the work area the window sits at: top before left before right; never bottom.
    int DockedEdge() const;
    /// Keeps a shrunk or grown window flush with the edge it was docked at: right for
    /// `ShapeTabRight`, bottom for `ShapeTabBottom`; other shapes do nothing.
    void KeepDockedEdge(Shape shape);

    /// Where a window of `width` whose top-left corner is put at `p` ends up on work area `r`: a
    /// top within 49 pixels of the work area's top, or outside its vertical extent, goes to the
    /// top; a left within 49 pixels of the left edge goes left, one whose right side comes within
    /// 49 pixels of the last column goes right (ending one pixel short of the border).
    static QPoint SnappedPosition(QPoint p, int width, const QRect& r);
    /// The edge a window of `width` at `p` is docked at on work area `r` (see `DockedEdge`).
    static int DockedEdgeAt(QPoint p, int width, const QRect& r);

    /// Draws every picture label (a label with the dynamic property "picture" naming its file) from
    /// the file's version for the window's pixel density ("@2x" on a screen of twice the density).
    void ShowSharpPictures();

public slots:
    /// Opaque while active; while not, the setting's opacity, but only where a compositor can show
    /// it: without one, the opacity effect would only darken the window.
    void ApplyOpacity();
    /// A global hotkey fired with `id` (its virtual-key code) and the held `modifiers` (1 Alt,
    /// 2 Control): 27 is Escape and never a hotkey; any other id is reported when the modifiers
    /// share a bit with the assignment's modifier mask, and dropped otherwise.
    void OnHotkeyMessage(quint32 id, quint32 modifiers);
    /// A drag report of another application's window (a `DragReportKind`). Each known kind first reports whether Ctrl and Alt are held, then itself; other kinds
    /// are dropped.
    void OnHookReport(int kind, const ResizingInfo& info);

signals:
    /// A drag (move or resize) of `window` begins.
    void EnterResizingHook(WindowHandle window);
    /// A resize step of the dragged window.
    void ResizingHook(const ResizingInfo& info);
    /// The drag of `window` ended.
    void ExitResizingHook(WindowHandle window);
    /// A move step of the dragged window.
    void MovingHook(WindowHandle window);
    /// The mouse entered this window.
    void MouseEnters(QEvent* event);
    /// The mouse left this window.
    void MouseLeaves(QEvent* event);
    /// Enter or Space was pressed on the folded tab: it unfolds as if the mouse had entered it.
    void UnfoldRequested();
    /// The hotkey of the Escape key fired.
    void EscPressed();
    /// A hotkey other than Escape fired with matching modifiers; `id` is its virtual-key code.
    void HotkeyPressed(quint32 id);
    /// The user confirmed that the program ends.
    void ApplicationClosing();
    /// Sent before every drag report: whether Ctrl and Alt are both held.
    void ManualArrangementSwitchOn(bool keysHeld);

protected:
    /// Shown, or moved to another screen: the pictures follow the screen's density.
    bool event(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    /// On a folded tab (reached with the window manager's keys) Enter or Space unfolds it, before
    /// any hidden button that kept the focus could take the key.
    bool eventFilter(QObject* watched, QEvent* event) override;
    /// Sticks the window to the top, left and right edges of the work area.
    void moveEvent(QMoveEvent* event) override;
    /// Asks "Are you sure you want to exit?"; only Yes (also Escape) lets the window close.
    void closeEvent(QCloseEvent* event) override;
    /// Opaque while active, the setting's opacity while not.
    void changeEvent(QEvent* event) override;

private:
    NcFramelessHelper framelessHelper;
};
