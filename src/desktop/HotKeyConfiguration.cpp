// The hotkey assignment and the key-name table.
#include "desktop/HotKeyConfiguration.h"

#include "desktop/WindowHandle.h"

namespace {
// Display names of the virtual keys, as the settings dialog shows them. Keys missing here (the
// divide key, function keys, punctuation, ...) show an empty name.
QMap<int, QString> BuildKeyNames()
{
    QMap<int, QString> names;
    const auto add = [&names](int key, const char* name) { names.insert(key, QString::fromLatin1(name)); };
    add(0x01, "Left mouse button");
    add(0x02, "Right mouse button");
    add(0x03, "Control-break processing");
    add(0x04, "Middle mouse button");
    add(0x05, "X1 mouse button");
    add(0x06, "X2 mouse button");
    add(0x08, "BACKSPACE key");
    add(0x09, "TAB key");
    add(0x0C, "CLEAR key");
    add(0x0D, "ENTER key");
    add(0x10, "SHIFT key");
    add(0x11, "CTRL key");
    add(0x12, "ALT ke");
    add(0x13, "PAUSE key");
    add(0x14, "CAPS LOCK key");
    add(0x15, "IME Hangul mode");
    add(0x17, "IME Junja mode");
    add(0x18, "IME final mode");
    add(0x19, "IME Kanji mode");
    add(0x1B, "ESC key");
    add(0x1C, "IME convert");
    add(0x1D, "IME nonconvert");
    add(0x1E, "IME accept");
    add(0x1F, "IME mode change request");
    add(0x20, "SPACEBAR");
    add(0x21, "PAGE UP key");
    add(0x22, "PAGE DOWN key");
    add(0x23, "END key");
    add(0x24, "HOME key");
    add(0x25, "LEFT ARROW key");
    add(0x26, "UP ARROW key");
    add(0x27, "RIGHT ARROW key");
    add(0x28, "DOWN ARROW key");
    add(0x29, "SELECT key");
    add(0x2A, "PRINT key");
    add(0x2B, "EXECUTE key");
    add(0x2C, "PRINT SCREEN key");
    add(0x2D, "INS key");
    add(0x2E, "DEL key");
    add(0x2F, "HELP key");
    for (int digit = 0; digit <= 9; ++digit)
        names.insert(0x30 + digit, QString::number(digit) + QStringLiteral(" key"));
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        names.insert(letter, QLatin1Char(letter) + QStringLiteral(" key"));
    add(0x5B, "Left Windows key");
    add(0x5C, "Right Windows key");
    add(0x5D, "Applications key");
    add(0x5F, "Computer Sleep key");
    for (int digit = 0; digit <= 9; ++digit)
        names.insert(0x60 + digit, QStringLiteral("Numeric keypad ") + QString::number(digit) + QStringLiteral(" key"));
    add(0x6A, "Multiply key");
    add(0x6B, "Add key");
    add(0x6C, "Separator key");
    add(0x6D, "Subtract key");
    add(0x6E, "Decimal key");
    return names;
}

// Built on first use, read-only afterwards.
const QMap<int, QString>& KeyNames()
{
    static const QMap<int, QString> names = BuildKeyNames();
    return names;
}

// Built at start-up so that the table exists before any dialog asks for it.
[[maybe_unused]] const QMap<int, QString>& keyNamesAtStart = KeyNames();
} // namespace

HotKeyConfiguration HotKeyConfiguration::Default()
{
    HotKeyConfiguration config;
    config.SetModifiers(kModAlt | kModControl);
    // The keypad mirrors the screen: 7 8 9 the top row, 1 2 3 the bottom row, 0 the other screen.
    config.Assign(0x60, kNextScreenAction);
    config.Assign(0x61, 7);
    config.Assign(0x62, 8);
    config.Assign(0x63, 9);
    config.Assign(0x64, 4);
    config.Assign(0x65, 5);
    config.Assign(0x66, 6);
    config.Assign(0x67, 1);
    config.Assign(0x68, 2);
    config.Assign(0x69, 3);
    return config;
}

void HotKeyConfiguration::Assign(int key, int action)
{
    keys[key] = action;
}

void HotKeyConfiguration::Reassign(int oldKey, int newKey, int action)
{
    const auto it = keys.find(oldKey);
    if (it != keys.end() && *it == action)
        keys.erase(it);
    keys[newKey] = action;
}

int HotKeyConfiguration::ActionForKey(int key) const
{
    return keys.value(key, 0);
}

int HotKeyConfiguration::KeyForAction(int action) const
{
    for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
        if (it.value() == action)
            return it.key();
    }
    return 0;
}

QList<int> HotKeyConfiguration::Keys() const
{
    return keys.keys();
}

QString HotKeyConfiguration::ActionLabel(int action) const
{
    const int key = KeyForAction(action);
    return key == 0 ? QStringLiteral("Not assigned") : KeyName(key);
}

QString HotKeyConfiguration::KeyName(int key)
{
    return KeyNames().value(key);
}
