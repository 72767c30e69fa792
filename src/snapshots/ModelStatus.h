// The arranging status: idle, or the manual arrangement mode (pool arranging).
#pragma once

#include <QMetaType>

enum ModelStatus : int {
    StatusIdle = 0,
    StatusPoolArranging = 2,
};
Q_DECLARE_METATYPE(ModelStatus)
