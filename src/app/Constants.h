// Names and values fixed for the whole program.
#pragma once

#include <QColor>
#include <QDir>
#include <QString>

inline const QString dataFolderName = QStringLiteral("VarnelStudio") + QDir::separator() + QStringLiteral("Brivane");
inline const QString snapshotsFileName = QStringLiteral("snapshots");
inline const QString configFileName = QStringLiteral("config.ini");
inline const QColor coverFlowBackground = QColor(214, 214, 214, 255);
// The lock an installer tests to see whether the program runs.
inline const QString installerMutexName = QStringLiteral("BrivaneInstallerMutex");
