// The hotkey assignment: which virtual key runs which action (0 none, 1-9 positions, 10 next
// screen), all with one modifier mask; plus the display names of the virtual keys.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

class HotKeyConfiguration
{
public:
    HotKeyConfiguration() = default;
    virtual ~HotKeyConfiguration() = default;
    HotKeyConfiguration(const HotKeyConfiguration&) = default;
    HotKeyConfiguration& operator=(const HotKeyConfiguration&) = default;

    /// The default assignment: Alt+Ctrl with the numeric keypad.
    static HotKeyConfiguration Default();

    int GetModifiers() const { return modifiers; }
    void SetModifiers(int m) { modifiers = m; }
    /// keys[key] = action, replacing the key's previous action.
    void Assign(int key, int action);
    /// Drops oldKey when it maps to `action`, then keys[newKey] = action.
    void Reassign(int oldKey, int newKey, int action);
    /// The key's action; 0 when it has none.
    int ActionForKey(int key) const;
    /// The lowest key code with `action`; 0 when none.
    int KeyForAction(int action) const;
    /// The assigned key codes, ascending.
    QList<int> Keys() const;
    /// The display name of a virtual key; empty when it has none.
    static QString KeyName(int key);

private:
    QMap<int, int> keys;
    int modifiers = 0;
};
