// The hotkey assignment: which virtual key runs which action (0 none, 1-9 positions, 10 next
// screen), all with one modifier mask; plus the display names of the virtual keys.
#pragma once

#include <QList>
#include <QMap>
#include <QString>

class HotKeyConfiguration
{
public:
    /// The action that sends the selected window to the next screen; 1 to 9 are the positions.
    static constexpr int kNextScreenAction = 10;

    HotKeyConfiguration() = default;
    virtual ~HotKeyConfiguration() = default;
    HotKeyConfiguration(const HotKeyConfiguration&) = default;
    HotKeyConfiguration& operator=(const HotKeyConfiguration&) = default;

    /// The default assignment: Alt+Ctrl with the numeric keypad (0 next screen, 1-9 the positions
    /// laid out as on the keypad).
    static HotKeyConfiguration Default();

    /// The modifier mask of every hotkey (1 Alt, 2 Control).
    int GetModifiers() const { return modifiers; }
    /// Sets the modifier mask of every hotkey.
    void SetModifiers(int m) { modifiers = m; }
    /// keys[key] = action, replacing the key's previous action.
    void Assign(int key, int action);
    /// Drops oldKey when it maps to `action`, then keys[newKey] = action.
    void Reassign(int oldKey, int newKey, int action);
    /// The key's action; 0 when it has none.
    int ActionForKey(int key) const;
    /// The lowest key code with `action`; 0 when none.
    int KeyForAction(int action) const;
    /// What the settings dialog shows for `action`: its key's name, or "Not assigned".
    QString ActionLabel(int action) const;
    /// The assigned key codes, ascending.
    QList<int> Keys() const;
    /// The display name of a virtual key; empty when it has none.
    static QString KeyName(int key);

private:
    QMap<int, int> keys;
    int modifiers = 0;
};
