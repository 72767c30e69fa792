// The roaming application data folder from the shell (Qt's generic location is the local one).
#include "desktop/DataLocation.h"

#include <QDir>

#include <windows.h>
#include <shlobj.h>

QString UserDataLocation()
{
    PWSTR path = nullptr;
    QString result;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_CREATE, nullptr, &path)))
        result = QDir::fromNativeSeparators(QString::fromWCharArray(path));
    CoTaskMemFree(path);
    return result;
}
