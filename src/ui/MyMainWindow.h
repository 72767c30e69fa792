// The program's frameless main window and the receiver of platform messages: global hotkey
// presses leave it as Qt signals.
#pragma once

#include <QMainWindow>

class MyMainWindow : public QMainWindow
{
    Q_OBJECT

public:
    /// A frameless window that stays on top of the others, titled "Brivane".
    MyMainWindow();

public slots:
    /// A global hotkey fired with `id` (its virtual-key code) and the held `modifiers` (1 Alt,
    /// 2 Control): 27 is Escape and never a hotkey; any other id is reported when the modifiers
    /// share a bit with the assignment's modifier mask, and dropped otherwise.
    void OnHotkeyMessage(quint32 id, quint32 modifiers);

signals:
    /// The hotkey of the Escape key fired.
    void EscPressed();
    /// A hotkey other than Escape fired with matching modifiers; `id` is its virtual-key code.
    void HotkeyPressed(quint32 id);
};
