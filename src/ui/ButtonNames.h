// The names assistive technology reads for the buttons of a window: a button shown as a picture
// has no text to be read, so it is named by its tool tip, and stays so when the tool tip changes.
#pragma once

#include <QObject>

class QWidget;

class ButtonNames : public QObject
{
    Q_OBJECT

public:
    /// Names every button without text inside `window` by its tool tip from now on; the follower lives as long
    /// as the window. Following a window twice changes nothing.
    static void Follow(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
