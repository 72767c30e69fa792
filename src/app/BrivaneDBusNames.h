// Where the running program answers on the session bus; shared by the program and brivanectl.
#pragma once

#include <QString>

inline const QString brivaneDBusService = QStringLiteral("com.varnelstudio.Brivane");
inline const QString brivaneDBusPath = QStringLiteral("/com/varnelstudio/Brivane");
inline const QString brivaneDBusInterface = QStringLiteral("com.varnelstudio.Brivane");
