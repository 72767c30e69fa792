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

// One key per hotkey action, in action order (1 up left to 9 down right, 10 next screen). The
// value is the action's virtual-key code; 0 means the user left the action without a key.
const char* const kHotkeyKeys[] = {"hotkey_up_left",   "hotkey_up",   "hotkey_up_right",
                                   "hotkey_left",      "hotkey_center", "hotkey_right",
                                   "hotkey_down_left", "hotkey_down", "hotkey_down_right",
                                   "hotkey_next_screen"};
constexpr int kHotkeyActions = HotKeyConfiguration::kNextScreenAction;
static_assert(sizeof(kHotkeyKeys) / sizeof(kHotkeyKeys[0]) == kHotkeyActions, "one key per action");

// Key codes the hotkeys can use: the virtual-key range. Anything else in the file is damage.
bool IsKeyCode(int key)
{
    return key > 0 && key < 0x100;
}

HotKeyConfiguration ReadHotkeys(const QSettings& settings)
{
    const HotKeyConfiguration defaults = HotKeyConfiguration::Default();
    HotKeyConfiguration hotkeys;
    hotkeys.SetModifiers(defaults.GetModifiers());
    QList<int> unstored;
    for (int action = 1; action <= kHotkeyActions; ++action) {
        const QString name = QLatin1String(kHotkeyKeys[action - 1]);
        bool ok = false;
        const int key = settings.contains(name) ? settings.value(name).toInt(&ok) : 0;
        if (!ok || (key != 0 && (!IsKeyCode(key) || hotkeys.ActionForKey(key) != 0)))
            unstored.append(action); // missing or unusable: the default key, if still free
        else if (key != 0)
            hotkeys.Assign(key, action);
    }
    for (int action : unstored) {
        const int key = defaults.KeyForAction(action);
        if (key != 0 && hotkeys.ActionForKey(key) == 0)
            hotkeys.Assign(key, action);
    }
    return hotkeys;
}
} // namespace

ConfigurationFile::Values ConfigurationFile::FirstStart()
{
    return Values{true, 0.3f, 0.3f, false, HotKeyConfiguration::Default()};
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
    values.hotkeys = ReadHotkeys(settings);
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
    for (int action = 1; action <= kHotkeyActions; ++action)
        settings.setValue(QLatin1String(kHotkeyKeys[action - 1]), values.hotkeys.KeyForAction(action));
    settings.endGroup();
    settings.sync();
    // A format error is the old content's; Qt still writes the file, so only access counts.
    return settings.status() != QSettings::AccessError;
}
