// Moves and resizes frameless top-level windows with the mouse, as a window frame would.
#pragma once

#include <QHash>
#include <QObject>

#include <memory>

class FramelessTarget;
class QWidget;

/// Watches the events of the widgets attached to it: a left-button drag on the surface moves
/// the window, one within 5 pixels of the border resizes it, and the cursor shows the resize
/// direction over that band. Never consumes an event.
class NcFramelessHelper : public QObject
{
    Q_OBJECT

public:
    /// A helper managing no widget yet.
    explicit NcFramelessHelper(QObject* parent = nullptr);
    /// Gives every managed widget its window flags back.
    ~NcFramelessHelper() override;

    /// Makes the widget frameless and starts watching it; a widget already attached is left as is.
    void attachTo(QWidget* widget);
    /// Stops watching `widget` and gives it nothing back: for a widget being destroyed, which
    /// restored flags would show again (a new native window, mapped and moved) on its way out.
    void release(QWidget* widget);

protected:
    /// Hands mouse, hover and leave events of managed widgets to their targets; always false.
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    QHash<QObject*, std::shared_ptr<FramelessTarget>> targets;
};
