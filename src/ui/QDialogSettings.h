// The settings dialog's window: reports its showing and hiding, and while someone listens (the
// shortcut capture) hands every key pressed in it to them as a virtual-key code.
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
    /// A key went down in the dialog (not together with Alt) while this signal is connected;
    /// `virtualKey` is its code. Keys without a virtual-key code are swallowed without a signal.
    void VirtualKeyPressed(quint32 virtualKey);
    /// The dialog was shown (QEvent::Show) or hidden (QEvent::Hide).
    void VisibilityChanged(QEvent::Type type);

protected:
    /// Emits VisibilityChanged(QEvent::Show), starts watching the window's keys and names the
    /// buttons for assistive technology.
    void showEvent(QShowEvent* event) override;
    /// Emits VisibilityChanged(QEvent::Hide).
    void hideEvent(QHideEvent* event) override;
    /// While VirtualKeyPressed is connected, takes every key press of the dialog's window before
    /// any of its widgets sees it and reports it; presses with Alt, and every press while nobody
    /// listens, pass on untouched.
    bool eventFilter(QObject* watched, QEvent* event) override;
};
