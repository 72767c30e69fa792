// The focused button's claim on Space and Enter.
#include "ui/FocusedButtonKeys.h"

#include <QAbstractButton>
#include <QKeyEvent>

namespace {
bool IsButtonKey(const QKeyEvent* key)
{
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false; // with a modifier the key is a shortcut of its own
    return key->key() == Qt::Key_Space || key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}
} // namespace

void FocusedButtonKeys::Watch(QAbstractButton* button)
{
    button->installEventFilter(this);
}

bool FocusedButtonKeys::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button)
        return false;
    switch (event->type()) {
    case QEvent::ShortcutOverride: {
        // Accepting the override keeps the window's shortcut from firing: the key goes to the
        // button instead. Left alone, a focused camera button took two snapshots for one Space (its
        // shortcut's animated click, then the release of Space on the pressed-looking button).
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsButtonKey(key) && button->isEnabled()) {
            key->accept();
            return true;
        }
        return false;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // A button in a main window does not take Enter by itself; Space it handles as a press and
        // a click on release.
        if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
            return false;
        if (!IsButtonKey(key) || !button->isEnabled())
            return false;
        if (!key->isAutoRepeat())
            button->click();
        return true;
    }
    default:
        return false;
    }
}
