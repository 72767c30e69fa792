// The running program's scripting interface on the user's session bus: snapshots, arranging and
// placing the active window, each done through the program's own Model as its buttons do them, so
// the cover flow shows the result at once and the program's next save keeps it.
#pragma once

#include <QDBusContext>
#include <QList>
#include <QObject>
#include <QVariantMap>

#include <memory>

class Model;

class BrivaneDBus : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "com.varnelstudio.Brivane")

public:
    /// Claims the program's name on the session bus and offers the interface there. Null, with one
    /// line on stderr, when there is no session bus or the name is taken: the program runs on
    /// without it.
    static std::unique_ptr<BrivaneDBus> Register(Model& model);
    ~BrivaneDBus() override;

public slots:
    /// Captures the desktop as the camera button does; answers the new snapshot's index. An error
    /// when the list is full.
    Q_SCRIPTABLE int TakeSnapshot();
    /// One entry per snapshot, in order: index, windows, width and height of its picture.
    Q_SCRIPTABLE QList<QVariantMap> ListSnapshots();
    /// Puts snapshot `index` (from 0) back; answers placed, started and minimized.
    Q_SCRIPTABLE QVariantMap RestoreSnapshot(int index);
    Q_SCRIPTABLE void RemoveSnapshot(int index);
    /// Tiles the desktop's windows.
    Q_SCRIPTABLE void Arrange();
    /// Moves the last active window of another program to the next cell of `position` (1 to 9,
    /// UpLeft to DownRight row by row, as on the numeric keypad seen from above).
    Q_SCRIPTABLE void MoveActiveWindow(int position);
    /// Sends the last active window of another program to the next screen.
    Q_SCRIPTABLE void MoveActiveWindowToNextScreen();
    /// Moves `window` to the first cell of `position` (as MoveActiveWindow numbers them), so that
    /// the same call twice lands in the same place; undoable like the program's own placements.
    Q_SCRIPTABLE void MoveWindow(qulonglong window, int position);
    /// Sends `window` to the next screen.
    Q_SCRIPTABLE void MoveWindowToNextScreen(qulonglong window);
    /// Puts the windows back as they were before the last arrange, restore, placement or snap not
    /// yet undone; answers how many windows it put back. An error when there is nothing to undo.
    Q_SCRIPTABLE int Undo();

private:
    explicit BrivaneDBus(Model& model);
    /// Answers the call with an InvalidArgs error carrying `message`.
    void Refuse(const QString& message);
    /// Whether `index` names a snapshot; refuses the call when not.
    bool CheckIndex(int index);
    /// Whether there is a window to move; refuses the call when not.
    bool CheckActiveWindow();
    /// Whether `window` is another program's window that the commands can move; refuses the call
    /// when not.
    bool CheckWindow(qulonglong window);
    /// Whether `position` is 1 to 9; refuses the call when not.
    bool CheckPosition(int position);
    /// Whether Brivane places windows on this desktop (its window manager does not tile them);
    /// fails the call when not.
    bool CheckPlacing();

    Model& model;
};
