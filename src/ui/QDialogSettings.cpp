// Visibility reports and the key capture of the settings dialog.
#include "ui/QDialogSettings.h"

#include "desktop/QtVirtualKeys.h"

#include <QKeyEvent>
#include <QWindow>

QDialogSettings::QDialogSettings(QWidget* parent, Qt::WindowFlags flags) : QDialog(parent, flags)
{
}

void QDialogSettings::showEvent(QShowEvent*)
{
    // The native window exists from the first show on and is made anew when the window flags
    // change; installing again is harmless (a filter is installed once per object).
    if (QWindow* window = windowHandle())
        window->installEventFilter(this);
    emit VisibilityChanged(QEvent::Show);
}

void QDialogSettings::hideEvent(QHideEvent*)
{
    emit VisibilityChanged(QEvent::Hide);
}

bool QDialogSettings::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || watched != windowHandle())
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Alt combinations belong to the window manager and the menus: neither taken nor reported.
    if ((key->modifiers() & Qt::AltModifier) || key->key() == Qt::Key_Alt)
        return false;
    // Taken whether or not anyone captures a shortcut: the dialog's widgets never see key presses.
    if (const int virtualKey = VirtualKeyFromQtKey(key->key(), key->modifiers()))
        emit VirtualKeyPressed(quint32(virtualKey));
    return true;
}
