// The XDG data home through Qt, which honours XDG_DATA_HOME.
#include "desktop/DataLocation.h"

#include <QStandardPaths>

QString UserDataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}
