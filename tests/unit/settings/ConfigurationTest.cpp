// The configuration file: first-start values, loading (missing keys, broken files), saving, and
// the run-at-log-on choice that lives in the autostart entry instead.
#include "SettingsFixture.h"

#include "desktop/AutostartEntry.h"

#include <QFile>
#include <QSettings>

namespace {

// The group "general" as Qt reads it back from the file's "[%General]" section.
const QString kGroup = QStringLiteral("General");
// The ten hotkeys, in action order (up left to down right, then the next screen).
const QStringList kHotkeyKeys = {
    QStringLiteral("hotkey_up_left"),   QStringLiteral("hotkey_up"),        QStringLiteral("hotkey_up_right"),
    QStringLiteral("hotkey_left"),      QStringLiteral("hotkey_center"),    QStringLiteral("hotkey_right"),
    QStringLiteral("hotkey_down_left"), QStringLiteral("hotkey_down"),      QStringLiteral("hotkey_down_right"),
    QStringLiteral("hotkey_next_screen")};
// The four settings plus the ten hotkey names make fourteen keys. They are sorted because
// ExpectFile compares them with the key list QSettings reports for the group.
const QStringList kAllKeys = [] {
    QStringList keys = QStringList{QStringLiteral("always_on_top"), QStringLiteral("send_to_system_tray"),
                                   QStringLiteral("transparency_not_active"), QStringLiteral("transparency_overlay")} +
                       kHotkeyKeys;
    keys.sort();
    return keys;
}();

// The four settings that tests compare. The overlay value is taken from the host, because the
// model hands it to the host rather than holding it itself.
struct Values {
    bool alwaysOnTop;
    float overlay;
    float notActive;
    bool sendToTray;
};

class ConfigurationTest : public SettingsFixture
{
protected:
    /// What start-up does: defaults when the file is missing, then load.
    void StartUp()
    {
        // Defaults are written only when the file is missing, so an existing file, even an edited
        // one, is loaded as it stands.
        if (!QFile::exists(configPath))
            model->WriteDefaultConfiguration();
        ForgetParsedCopy(); // as a new process would
        model->LoadConfiguration();
    }

    Values InForce() const
    {
        return {model->AlwaysOnTop(), host.overlay, model->TransparencyNotActive(), model->SendToSystemTray()};
    }

    // Rereads the file from disk and requires one group, no keys outside it, exactly the fourteen
    // keys, and the four expected values. The hotkey values are not checked here.
    void ExpectFile(const Values& expected)
    {
        ForgetParsedCopy();
        QSettings settings(configPath, QSettings::IniFormat);
        ASSERT_EQ(settings.status(), QSettings::NoError);
        EXPECT_EQ(settings.childGroups(), QStringList{kGroup});
        EXPECT_TRUE(settings.childKeys().isEmpty()) << "keys outside the group";
        settings.beginGroup(kGroup);
        EXPECT_EQ(settings.childKeys(), kAllKeys);
        EXPECT_EQ(settings.value(QStringLiteral("always_on_top")).toBool(), expected.alwaysOnTop);
        EXPECT_EQ(settings.value(QStringLiteral("transparency_overlay")).toFloat(), expected.overlay);
        EXPECT_EQ(settings.value(QStringLiteral("transparency_not_active")).toFloat(), expected.notActive);
        EXPECT_EQ(settings.value(QStringLiteral("send_to_system_tray")).toBool(), expected.sendToTray);
    }

    // Writes bytes directly, bypassing QSettings, so that malformed content can reach the loader.
    void WriteRaw(const QByteArray& content)
    {
        QFile file(configPath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }
};

// Compares field by field, so a failure names the setting that differs. The floats are compared
// exactly, which works because each value goes through float both on writing and on reading.
void ExpectValues(const Values& actual, const Values& expected)
{
    EXPECT_EQ(actual.alwaysOnTop, expected.alwaysOnTop);
    EXPECT_EQ(actual.overlay, expected.overlay);
    EXPECT_EQ(actual.notActive, expected.notActive);
    EXPECT_EQ(actual.sendToTray, expected.sendToTray);
}

// The built-in values, held before any load, differ from the first-start values in overlay,
// notActive and sendToTray. A test can therefore tell whether a load took place.
const Values kBuiltIn{true, 0.25f, 0.5f, true};
const Values kFirstStart{true, 0.3f, 0.3f, false};

TEST_F(ConfigurationTest, FirstStartWritesTheFourKeysEntersAutostartAndLoadsThem)
{
    ExpectValues(InForce(), kBuiltIn);
    ASSERT_FALSE(QFile::exists(AutostartPath()));

    StartUp();

    ExpectFile(kFirstStart);
    QFile raw(configPath);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_TRUE(raw.readAll().startsWith("[%General]\n")) << "Qt's form of the group general";
    EXPECT_TRUE(QFile::exists(AutostartPath()));
    EXPECT_TRUE(model->RunAtStartup());
    ExpectValues(InForce(), kFirstStart);
    // Loading applies the stay-on-top flag to the main window (its first appearance).
    EXPECT_EQ(host.onTopCalls, QVector<bool>{true});
}

// Autostart is switched off before the file is deleted. A restart that finds no file writes the
// defaults and turns autostart on again, overriding that earlier choice.
TEST_F(ConfigurationTest, DeletedFileIsRecreatedAndReentersAutostartEvenWhenItWasOff)
{
    StartUp();
    model->SetAlwaysOnTop(false);
    model->SetSendToSystemTray(true);
    ASSERT_TRUE(model->SaveConfiguration());
    model->SetRunAtStartup(false);
    ASSERT_FALSE(QFile::exists(AutostartPath()));

    ASSERT_TRUE(QFile::remove(configPath));
    StartUp();

    ExpectFile(kFirstStart);
    EXPECT_TRUE(model->RunAtStartup());
    ExpectValues(InForce(), kFirstStart);
}

TEST_F(ConfigurationTest, ExistingFileIsNotOverwrittenAtStart)
{
    StartUp();
    host.overlay = 0.8f;
    model->SetTransparencyNotActive(0.6f);
    ASSERT_TRUE(model->SaveConfiguration());
    model->SetRunAtStartup(false);

    StartUp();

    // The saved values survive the restart. Autostart stays off, because a file existed and so no
    // defaults were written.
    ExpectFile({true, 0.8f, 0.6f, false});
    EXPECT_FALSE(model->RunAtStartup()) << "only a missing file re-enters the program";
}

// Keys absent from the group load as false and zero, not as the built-in values. The unrelated key
// keeps the group present even in the case with no settings at all.
TEST_F(ConfigurationTest, MissingKeysReadAsFalseAndZero)
{
    struct Case {
        const char* name;
        QStringList present; // written with the first-start values
        Values expected;
    };
    const Case cases[] = {
        {"without send_to_system_tray",
         {QStringLiteral("always_on_top"), QStringLiteral("transparency_overlay"), QStringLiteral("transparency_not_active")},
         {true, 0.3f, 0.3f, false}},
        {"without always_on_top", {QStringLiteral("transparency_overlay"), QStringLiteral("transparency_not_active")}, {false, 0.3f, 0.3f, false}},
        {"empty group", {}, {false, 0.0f, 0.0f, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(configPath);
        {
            QSettings settings(configPath, QSettings::IniFormat);
            settings.beginGroup(kGroup);
            settings.setValue(QStringLiteral("unrelated"), 1); // keeps the group in the file
            for (const QString& key : c.present)
                settings.setValue(key, key.startsWith(QLatin1String("transparency")) ? QVariant(0.3f) : QVariant(true));
        }
        // Puts non-default values in place before each load, so every expected false or zero shows
        // that the load replaced them.
        model->SetSendToSystemTray(true);
        model->SetAlwaysOnTop(true);
        host.overlay = 0.25f;
        model->SetTransparencyNotActive(0.5f);

        ForgetParsedCopy();
        EXPECT_TRUE(model->LoadConfiguration());
        ExpectValues(InForce(), c.expected);
    }
}

// A load that fails applies nothing: the built-in values remain, the window gets no stay-on-top
// call and the overlay is never set. A new Model and host are used for each case so that earlier
// state cannot leak in.
TEST_F(ConfigurationTest, BrokenFileLeavesTheBuiltInValuesAndTheWindowAlone)
{
    struct Case {
        const char* name;
        QByteArray content; // null: config.ini is a folder, so it cannot be read
        bool exists = true;  // false: the defaults could not be written
    };
    const Case cases[] = {
        {"binary garbage", QByteArray("\xff\xfe\x00\x01garbage\n[[[\n=\n", 18)},
        {"unclosed section", "[%General]\nalways_on_top=false\nsend_to_system_tray=false\n[general\n"},
        {"empty section name", "[%General]\nalways_on_top=false\ntransparency_not_active=0\n[\n"},
        {"unreadable", QByteArray()},
        {"missing", QByteArray(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingModelHost freshHost;
        Model fresh;
        fresh.SetApplication(&freshHost);
        fresh.SetConfigurationFile(configPath);
        QFile::remove(configPath);
        // Removes whatever the previous case left at the path, whether a file or a folder.
        QDir(configPath).removeRecursively();
        if (!c.exists)
            ; // nothing there
        else if (c.content.isNull())
            ASSERT_TRUE(QDir().mkpath(configPath));
        else
            WriteRaw(c.content);

        ForgetParsedCopy();
        EXPECT_FALSE(fresh.LoadConfiguration());
        ExpectValues({fresh.AlwaysOnTop(), freshHost.overlay, fresh.TransparencyNotActive(), fresh.SendToSystemTray()}, kBuiltIn);
        EXPECT_TRUE(freshHost.onTopCalls.isEmpty()) << "the window's flags stay untouched";
        EXPECT_EQ(freshHost.overlaySets, 0);
    }
}

// Saving writes the values in force over whatever is already there, including a file the loader
// would reject.
TEST_F(ConfigurationTest, SaveWritesTheValuesInForce)
{
    struct Case {
        const char* name;
        QByteArray before; // null: no file yet
        Values values;
    };
    const Case cases[] = {
        {"new file", QByteArray(), {false, 0.5f, 0.1f, true}},
        {"over the defaults", "[%General]\nalways_on_top=true\nsend_to_system_tray=false\n", {true, 1.0f, 0.75f, false}},
        {"over a broken file", "[%General]\nalways_on_top=true\n[\n", {false, 0.1f, 1.0f, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(configPath);
        if (!c.before.isNull())
            WriteRaw(c.before);
        model->SetAlwaysOnTop(c.values.alwaysOnTop);
        host.overlay = c.values.overlay;
        model->SetTransparencyNotActive(c.values.notActive);
        model->SetSendToSystemTray(c.values.sendToTray);

        EXPECT_TRUE(model->SaveConfiguration());
        ExpectFile(c.values);
    }
}

// The key of each action, 1 to 10, as the assignment answers it (0: none).
QVector<int> KeysOf(const HotKeyConfiguration& hotkeys)
{
    QVector<int> keys;
    for (int action = 1; action <= HotKeyConfiguration::kNextScreenAction; ++action)
        keys.append(hotkeys.KeyForAction(action));
    return keys;
}

const QVector<int> kDefaultKeys{0x67, 0x68, 0x69, 0x64, 0x65, 0x66, 0x61, 0x62, 0x63, 0x60};

TEST_F(ConfigurationTest, HotkeysAreSavedAndTheNextStartRegistersThem)
{
    StartUp();
    HotKeyConfiguration& hotkeys = model->GetHotKeyConfiguration();
    hotkeys.Reassign(hotkeys.KeyForAction(4), 'F', 4);    // Left on F
    hotkeys.Reassign(hotkeys.KeyForAction(2), 0x74, 2);   // Up on F5, a key without a name
    hotkeys.Reassign(hotkeys.KeyForAction(10), 0x62, 10); // next screen takes Down's key
    ASSERT_TRUE(model->RegisterHotkeys());
    ASSERT_TRUE(model->SaveConfiguration());
    // Reassigning the next-screen action to Down's key leaves Down (index 7) with 0, while Up
    // (index 1) and Left (index 3) hold their new keys.
    const QVector<int> saved{0x67, 0x74, 0x69, 'F', 0x65, 0x66, 0x61, 0, 0x63, 0x62};
    ASSERT_EQ(KeysOf(hotkeys), saved);

    // The next run: a new Model reads the file, then start-up registers what it read.
    RecordingModelHost nextHost;
    Model next;
    next.SetApplication(&nextHost);
    next.SetConfigurationFile(configPath);
    ForgetParsedCopy();
    ASSERT_TRUE(next.LoadConfiguration());
    EXPECT_EQ(KeysOf(next.GetHotKeyConfiguration()), saved);
    EXPECT_EQ(next.GetHotKeyConfiguration().GetModifiers(), kModAlt | kModControl);
    desktop.ClearCalls();
    next.RegisterHotkeys();
    const auto registered = desktop.RegisteredHotKeys();
    EXPECT_TRUE(registered.contains('F'));
    EXPECT_TRUE(registered.contains(0x74));
    // Left's earlier key is no longer registered. Only nine keys are registered, because Down is
    // left without one.
    EXPECT_FALSE(registered.contains(0x64));
    EXPECT_EQ(registered.size(), 9); // Down has no key
}

// A damaged or missing hotkey value falls back to that action's default. An action whose default
// key another action has taken gets 0 instead of that key.
TEST_F(ConfigurationTest, HotkeysMissingOrDamagedInTheFileFallBackToTheirDefaults)
{
    struct Case {
        const char* name;
        QMap<QString, QVariant> stored; // hotkey keys written beside the four settings
        QVector<int> expected;
    };
    // Up stored on Left's default key takes it, so Left, whose own value is missing, falls back to
    // a key that is already taken and ends up with 0.
    QVector<int> upOnLeftsKey = kDefaultKeys;
    upOnLeftsKey[1] = 0x64;
    upOnLeftsKey[3] = 0; // Left's default key is taken
    QVector<int> leftCleared = kDefaultKeys;
    leftCleared[3] = 0;
    // Up and Left both store F. Up comes first in action order and keeps it; Left loses F and
    // falls back to its default key, which is still free.
    QVector<int> upOnF = kDefaultKeys;
    upOnF[1] = 'F';
    const Case cases[] = {
        {"a file from before the hotkeys were saved", {}, kDefaultKeys},
        {"only Up stored, on Left's default key", {{"hotkey_up", 0x64}}, upOnLeftsKey},
        {"Left stored without a key", {{"hotkey_left", 0}}, leftCleared},
        {"not a number, out of range, negative", {{"hotkey_left", "abc"}, {"hotkey_up", 99999}, {"hotkey_right", -3}}, kDefaultKeys},
        {"two actions on one key: the first keeps it", {{"hotkey_up", 'F'}, {"hotkey_left", 'F'}}, upOnF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(configPath);
        {
            QSettings settings(configPath, QSettings::IniFormat);
            settings.beginGroup(kGroup);
            settings.setValue(QStringLiteral("always_on_top"), false);
            settings.setValue(QStringLiteral("transparency_overlay"), 0.4f);
            settings.setValue(QStringLiteral("transparency_not_active"), 0.6f);
            settings.setValue(QStringLiteral("send_to_system_tray"), true);
            for (auto it = c.stored.begin(); it != c.stored.end(); ++it)
                settings.setValue(it.key(), it.value());
        }
        // Clears the assignment, so any default key seen afterwards comes from the load and not
        // from the previous case.
        model->GetHotKeyConfiguration() = HotKeyConfiguration();
        ForgetParsedCopy();
        ASSERT_TRUE(model->LoadConfiguration());
        EXPECT_EQ(KeysOf(model->GetHotKeyConfiguration()), c.expected);
        // The four settings keep their names and meaning beside the hotkeys.
        ExpectValues(InForce(), {false, 0.4f, 0.6f, true});
    }
}

// SetRunAtStartup creates or removes the entry at once, and SaveConfiguration neither creates nor
// deletes it.
TEST_F(ConfigurationTest, SavingLeavesTheAutostartEntryAlone)
{
    model->SetRunAtStartup(false);
    ASSERT_TRUE(model->SaveConfiguration());
    EXPECT_FALSE(QFile::exists(AutostartPath()));
    model->SetRunAtStartup(true);
    ASSERT_TRUE(model->SaveConfiguration());
    EXPECT_TRUE(QFile::exists(AutostartPath()));
}

TEST_F(ConfigurationTest, RunAtStartupFollowsTheEntryAndReplacesIt)
{
    EXPECT_FALSE(model->RunAtStartup());

    model->SetRunAtStartup(true);
    EXPECT_TRUE(model->RunAtStartup());
    desktop.SetOwnExecutablePath(QStringLiteral("/home/u/new place/brivane"));
    // Switching on again after the executable has moved rewrites the entry. The new path, which
    // contains a space, appears quoted, and the file still has a single Exec line.
    model->SetRunAtStartup(true);
    QFile entry(AutostartPath());
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    EXPECT_TRUE(text.contains("Exec=\"/home/u/new place/brivane\"\n")) << text.constData();
    EXPECT_EQ(text.count("Exec="), 1);
    entry.close();

    model->SetRunAtStartup(false);
    EXPECT_FALSE(QFile::exists(AutostartPath()));
    EXPECT_FALSE(model->RunAtStartup());
    // Switching off when there is no entry leaves the state unchanged.
    model->SetRunAtStartup(false); // nothing left to remove
    EXPECT_FALSE(model->RunAtStartup());
}

TEST_F(ConfigurationTest, NoEntryWithoutAnExecutablePath)
{
    // With no executable path known, no entry is written and RunAtStartup stays false.
    desktop.SetOwnExecutablePath(QString());
    model->SetRunAtStartup(true);
    EXPECT_FALSE(model->RunAtStartup());
}

TEST_F(ConfigurationTest, VersionTextStartsWithTheVersionOnOneLine)
{
    // Only the leading text is checked, and the whole text must fit on one line.
    const QString text = Model::VersionText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Varnel Studio Brivane version 1.4.1 "))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('\n')));
}

} // namespace
