// The settings dialog's window: reports its showing and hiding, and hands every key pressed in it
// to whoever listens (the shortcut capture) as a virtual-key code.
#pragma once

#include <QDialog>
#include <QEvent>

class QDialogSettings : public QDialog
{
    Q_OBJECT

public:
    /// An empty dialog; the settings form is built on it afterwards.
    explicit QDialogSettings(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

signals:
    /// A key went down in the dialog (not together with Alt); `virtualKey` is its code. Keys
    /// without a virtual-key code are swallowed without a signal.
    void VirtualKeyPressed(quint32 virtualKey);
    /// The dialog was shown (QEvent::Show) or hidden (QEvent::Hide).
    void VisibilityChanged(QEvent::Type type);

protected:
    /// Emits VisibilityChanged(QEvent::Show) and starts watching the window's keys.
    void showEvent(QShowEvent* event) override;
    /// Emits VisibilityChanged(QEvent::Hide).
    void hideEvent(QHideEvent* event) override;
    /// Takes every key press of the dialog's window before any of its widgets sees it and reports
    /// it; presses with Alt pass on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
