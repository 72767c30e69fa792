// Which desktop windows the program manages, and which executable owns a window.
#pragma once

#include "desktop/Window.h"
#include "desktop/WindowDescription.h"
#include "desktop/WindowHandle.h"

#include <QString>
#include <QVector>

/// A window the program records, arranges and restores: not null, visible (minimised counts),
/// with a non-empty title, and not the task bar or desktop window.
bool IsManagedWindow(WindowHandle window);
/// The same filter on a window already read.
bool IsManagedWindow(const WindowDescription& window);
/// Every top-level window that passes `IsManagedWindow`, topmost first.
QVector<WindowHandle> ManagedWindows();
/// Every managed window as read in one batch with all it shows, topmost first.
QVector<WindowDescription> DescribeManagedWindows();
/// The record a description reads as.
Window RecordOf(const WindowDescription& description);
/// A window on another workspace that would be managed if it were on the one shown.
bool IsManagedElsewhere(const WindowDescription& window);
/// The records of every managed window, executable paths included, topmost first. With
/// `elsewhere`, the records of the windows `IsManagedElsewhere` go there, from the same reading.
QVector<Window> ReadManagedWindows(QVector<Window>* elsewhere = nullptr);
/// Full path of the executable owning the window; empty when it cannot be found.
QString ExecutablePathOf(WindowHandle window);
/// Full path of this program's executable; empty on failure.
QString OwnExecutablePath();
/// The file-name part of this program's executable path; empty until `InitOwnExecutableName` ran.
const QString& OwnExecutableName();
/// Sets `OwnExecutableName` from `OwnExecutablePath` while it is still empty; later calls do nothing.
void InitOwnExecutableName();
