// Space and Enter belong to the focused button: pressed there they click that button once, and
// the window's own shortcuts on those keys (Space takes a snapshot, Enter restores) stay silent.
#pragma once

#include <QObject>

class QAbstractButton;

class FocusedButtonKeys : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Watches `button`; it must outlive this filter or be removed from it.
    void Watch(QAbstractButton* button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
