// The main window's construction and its dispatch of hotkey presses.
#include "ui/MyMainWindow.h"

#include "desktop/WindowHandle.h"
#include "snapshots/Model.h"

MyMainWindow::MyMainWindow() : QMainWindow(nullptr, Qt::WindowFlags())
{
    setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowTitle(QStringLiteral("Brivane"));
}

void MyMainWindow::OnHotkeyMessage(quint32 id, quint32 modifiers)
{
    if (id == quint32(kVkEscape)) {
        emit EscPressed();
        return;
    }
    if (quint32(Model::Instance().GetHotKeyConfiguration().GetModifiers()) & modifiers)
        emit HotkeyPressed(id);
}
