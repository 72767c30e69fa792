// Reading and writing the configuration file.
#include "snapshots/ConfigurationFile.h"

#include <QFileInfo>
#include <QSettings>

namespace {
// Qt writes a group named "general", whatever its case, as "[%General]" and reads that section
// back as "General"; "general" would not find its own keys after a restart (keys are case
// sensitive here), so the group is named as Qt reads it. The file is the same either way.
const QString kGeneralGroup = QStringLiteral("General");
const QString kAlwaysOnTopKey = QStringLiteral("always_on_top");
const QString kOverlayKey = QStringLiteral("transparency_overlay");
const QString kNotActiveKey = QStringLiteral("transparency_not_active");
const QString kSendToTrayKey = QStringLiteral("send_to_system_tray");
} // namespace

ConfigurationFile::Values ConfigurationFile::FirstStart()
{
    return Values{true, 0.3f, 0.3f, false};
}

bool ConfigurationFile::Read(Values& values) const
{
    // A file that is not there (the defaults could not be written) would read as all false and
    // 0.0: an invisible window. It counts as unreadable instead.
    if (!QFileInfo(path).isFile())
        return false;
    QSettings settings(path, QSettings::IniFormat);
    if (settings.status() != QSettings::NoError)
        return false;
    settings.beginGroup(kGeneralGroup);
    values.alwaysOnTop = settings.value(kAlwaysOnTopKey).toBool();
    values.overlayOpacity = settings.value(kOverlayKey).toFloat();
    values.notActiveOpacity = settings.value(kNotActiveKey).toFloat();
    values.sendToSystemTray = settings.value(kSendToTrayKey).toBool();
    settings.endGroup();
    return true;
}

bool ConfigurationFile::Write(const Values& values) const
{
    QSettings settings(path, QSettings::IniFormat);
    settings.beginGroup(kGeneralGroup);
    settings.setValue(kAlwaysOnTopKey, values.alwaysOnTop);
    settings.setValue(kOverlayKey, values.overlayOpacity);
    settings.setValue(kNotActiveKey, values.notActiveOpacity);
    settings.setValue(kSendToTrayKey, values.sendToSystemTray);
    settings.endGroup();
    settings.sync();
    // A format error is the old content's; Qt still writes the file, so only access counts.
    return settings.status() != QSettings::AccessError;
}
