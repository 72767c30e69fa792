// The hotkey assignment and the key-name table.
#include "desktop/HotKeyConfiguration.h"

#include "desktop/WindowHandle.h"

#include <QCoreApplication>

namespace {
// Display names of the virtual keys, as the settings dialog shows them. Keys missing here (the
// divide key, function keys, punctuation, ...) show an empty name.
QMap<int, QString> BuildKeyNames()
{
    // The table maps key codes to untranslated English names. Translation happens only when
    // KeyName reads an entry.
    QMap<int, QString> names;
    // The English names; KeyName translates them.
    const auto add = [&names](int key, const char* name) { names.insert(key, QString::fromLatin1(name)); };
    // QT_TRANSLATE_NOOP only marks each text for extraction under the "HotKeyConfiguration"
    // context. KeyName later translates it in that same context.
    add(0x01, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Left mouse button"));
    add(0x02, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Right mouse button"));
    add(0x03, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Control-break processing"));
    add(0x04, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Middle mouse button"));
    add(0x05, QT_TRANSLATE_NOOP("HotKeyConfiguration", "X1 mouse button"));
    add(0x06, QT_TRANSLATE_NOOP("HotKeyConfiguration", "X2 mouse button"));
    add(0x08, QT_TRANSLATE_NOOP("HotKeyConfiguration", "BACKSPACE key"));
    add(0x09, QT_TRANSLATE_NOOP("HotKeyConfiguration", "TAB key"));
    add(0x0C, QT_TRANSLATE_NOOP("HotKeyConfiguration", "CLEAR key"));
    add(0x0D, QT_TRANSLATE_NOOP("HotKeyConfiguration", "ENTER key"));
    add(0x10, QT_TRANSLATE_NOOP("HotKeyConfiguration", "SHIFT key"));
    add(0x11, QT_TRANSLATE_NOOP("HotKeyConfiguration", "CTRL key"));
    add(0x12, QT_TRANSLATE_NOOP("HotKeyConfiguration", "ALT ke"));
    add(0x13, QT_TRANSLATE_NOOP("HotKeyConfiguration", "PAUSE key"));
    add(0x14, QT_TRANSLATE_NOOP("HotKeyConfiguration", "CAPS LOCK key"));
    add(0x15, QT_TRANSLATE_NOOP("HotKeyConfiguration", "IME Hangul mode"));
    add(0x17, QT_TRANSLATE_NOOP("HotKeyConfiguration", "IME Junja mode"));
    add(0x18, QT_TRANSLATE_NOOP("HotKeyConfiguration", "IME final mode"));
    add(0x19, QT_TRANSLATE_NOOP("HotKeyConfiguration", "IME Kanji mode"));
    add(0x1B, QT_TRANSLATE_NOOP("HotKeyConfiguration", "ESC key"));
    add(0x1C, QT_TRANSLATE_NOOP("HotKeyConfiguration", "IME convert"));
    add(0x1D, QT_TRANSLATE_NOOP("HotKeyConfiguration", "IME nonconvert"));
    add(0x1E, QT_TRANSLATE_NOOP("HotKeyConfiguration", "IME accept"));
    add(0x1F, QT_TRANSLATE_NOOP("HotKeyConfiguration", "IME mode change request"));
    add(0x20, QT_TRANSLATE_NOOP("HotKeyConfiguration", "SPACEBAR"));
    add(0x21, QT_TRANSLATE_NOOP("HotKeyConfiguration", "PAGE UP key"));
    add(0x22, QT_TRANSLATE_NOOP("HotKeyConfiguration", "PAGE DOWN key"));
    add(0x23, QT_TRANSLATE_NOOP("HotKeyConfiguration", "END key"));
    add(0x24, QT_TRANSLATE_NOOP("HotKeyConfiguration", "HOME key"));
    add(0x25, QT_TRANSLATE_NOOP("HotKeyConfiguration", "LEFT ARROW key"));
    add(0x26, QT_TRANSLATE_NOOP("HotKeyConfiguration", "UP ARROW key"));
    add(0x27, QT_TRANSLATE_NOOP("HotKeyConfiguration", "RIGHT ARROW key"));
    add(0x28, QT_TRANSLATE_NOOP("HotKeyConfiguration", "DOWN ARROW key"));
    add(0x29, QT_TRANSLATE_NOOP("HotKeyConfiguration", "SELECT key"));
    add(0x2A, QT_TRANSLATE_NOOP("HotKeyConfiguration", "PRINT key"));
    add(0x2B, QT_TRANSLATE_NOOP("HotKeyConfiguration", "EXECUTE key"));
    add(0x2C, QT_TRANSLATE_NOOP("HotKeyConfiguration", "PRINT SCREEN key"));
    add(0x2D, QT_TRANSLATE_NOOP("HotKeyConfiguration", "INS key"));
    add(0x2E, QT_TRANSLATE_NOOP("HotKeyConfiguration", "DEL key"));
    add(0x2F, QT_TRANSLATE_NOOP("HotKeyConfiguration", "HELP key"));
    // Digit keys use the codes of the characters '0' to '9'. These names are built in code rather
    // than marked for translation.
    for (int digit = 0; digit <= 9; ++digit)
        names.insert(0x30 + digit, QString::number(digit) + QStringLiteral(" key"));
    // Letter keys use the codes of the upper-case characters 'A' to 'Z'. KeyName answers both
    // digits and letters itself before it ever reaches the table.
    for (char letter = 'A'; letter <= 'Z'; ++letter)
        names.insert(letter, QLatin1Char(letter) + QStringLiteral(" key"));
#ifdef Q_OS_WIN
    // On Windows these two codes are named after the Windows keys.
    add(0x5B, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Left Windows key"));
    add(0x5C, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Right Windows key"));
#else
    // The same keys in the words of a Linux desktop.
    add(0x5B, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Left Super key"));
    // On other platforms the same two codes are named Super keys instead.
    add(0x5C, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Right Super key"));
#endif
    add(0x5D, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Applications key"));
    add(0x5F, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Computer Sleep key"));
    // The keypad digits take the ten codes from 0x60 upwards. KeyName also handles this range on
    // its own, without the table.
    for (int digit = 0; digit <= 9; ++digit)
        names.insert(0x60 + digit, QStringLiteral("Numeric keypad ") + QString::number(digit) + QStringLiteral(" key"));
    add(0x6A, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Multiply key"));
    add(0x6B, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Add key"));
    add(0x6C, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Separator key"));
    add(0x6D, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Subtract key"));
    add(0x6E, QT_TRANSLATE_NOOP("HotKeyConfiguration", "Decimal key"));
    return names;
}

// Built on first use, read-only afterwards.
const QMap<int, QString>& KeyNames()
{
    // The function-local static is built once, on first call, and is thread-safe to initialise
    // under C++11.
    static const QMap<int, QString> names = BuildKeyNames();
    return names;
}

// Built at start-up so that the table exists before any dialog asks for it.
[[maybe_unused]] const QMap<int, QString>& keyNamesAtStart = KeyNames();
} // namespace

HotKeyConfiguration HotKeyConfiguration::Default()
{
    HotKeyConfiguration config;
    // All the keypad assignments below share this one modifier combination.
    config.SetModifiers(kModAlt | kModControl);
    // The keypad mirrors the screen: 7 8 9 the top row, 1 2 3 the bottom row, 0 the other screen.
    config.Assign(0x60, kNextScreenAction);
    // Keypad 1 maps to action 7, which is DownLeft in Position, matching its place at the keypad's
    // bottom left. Likewise keypad 7 (0x67) maps to 1, which is UpLeft.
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
    // An existing assignment of the key is overwritten. Other keys holding the same action keep
    // it.
    keys[key] = action;
}

void HotKeyConfiguration::Reassign(int oldKey, int newKey, int action)
{
    // The old key is dropped only while it still holds this action, so a key that was reassigned
    // to something else in the meantime survives.
    const auto it = keys.find(oldKey);
    if (it != keys.end() && *it == action)
        keys.erase(it);
    // If the new key already held another action, that action loses this key.
    keys[newKey] = action;
}

int HotKeyConfiguration::ActionForKey(int key) const
{
    // 0 means the key has no action.
    return keys.value(key, 0);
}

int HotKeyConfiguration::KeyForAction(int action) const
{
    // The first key met in the map's iteration order is returned when several keys share the
    // action. 0 is returned when no key has it.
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
    // The text depends only on whether a key is found, so an unassigned action shows "Not
    // assigned".
    return key == 0 ? QCoreApplication::translate("HotKeyConfiguration", "Not assigned") : KeyName(key);
}

QString HotKeyConfiguration::KeyName(int key)
{
    // Digits, letters and the keypad digits share one text per kind.
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return QCoreApplication::translate("HotKeyConfiguration", "%1 key").arg(QChar(key));
    // For example, 0x63 gives "Numeric keypad 3 key", using the translated pattern.
    if (key >= 0x60 && key <= 0x69)
        return QCoreApplication::translate("HotKeyConfiguration", "Numeric keypad %1 key").arg(key - 0x60);
    const QString name = KeyNames().value(key);
    // An unknown key gives an empty name without calling translate. A known one is looked up by
    // its English text as the source string.
    return name.isEmpty() ? name : QCoreApplication::translate("HotKeyConfiguration", name.toLatin1().constData());
}
