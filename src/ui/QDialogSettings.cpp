// Visibility reports and the key capture of the settings dialog.
#include "ui/QDialogSettings.h"

#include "desktop/QtVirtualKeys.h"
#include "ui/ButtonNames.h"

#include <QKeyEvent>
#include <QMetaMethod>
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
    ButtonNames::Follow(this);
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
    // Someone listens only while a shortcut is captured; otherwise Tab, Escape, Enter and Space
    // work as in any dialog.
    if (!isSignalConnected(QMetaMethod::fromSignal(&QDialogSettings::VirtualKeyPressed)))
        return false;
    // Taken while captured: the pressed key is the new shortcut, not a move of the focus.
    if (const int virtualKey = VirtualKeyFromQtKey(key->key(), key->modifiers()))
        emit VirtualKeyPressed(quint32(virtualKey));
    return true;
}
