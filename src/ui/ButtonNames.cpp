// Buttons named by their tool tips.
#include "ui/ButtonNames.h"

#include <QAbstractButton>
#include <QEvent>

namespace {
void Name(QAbstractButton* button)
{
    // A button with text is named by it, and its tool tip describes it.
    if (button->text().isEmpty() && !button->toolTip().isEmpty())
        button->setAccessibleName(button->toolTip());
}
} // namespace

void ButtonNames::Follow(QWidget* window)
{
    if (window->findChild<ButtonNames*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    auto* names = new ButtonNames(window);
    for (QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        Name(button);
        button->installEventFilter(names);
    }
}

bool ButtonNames::eventFilter(QObject* watched, QEvent* event)
{
    // The camera's tool tip, for one, says when the store is full.
    if (event->type() == QEvent::ToolTipChange) {
        if (auto* button = qobject_cast<QAbstractButton*>(watched))
            Name(button);
    }
    return false;
}
