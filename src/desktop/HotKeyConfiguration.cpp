// The hotkey assignment and the key-name table.
#include "desktop/HotKeyConfiguration.h"

// Placeholder bodies; the hotkey work replaces them.
HotKeyConfiguration HotKeyConfiguration::Default() { return HotKeyConfiguration(); }
void HotKeyConfiguration::Assign(int key, int action) { keys[key] = action; }
void HotKeyConfiguration::Reassign(int, int newKey, int action) { keys[newKey] = action; }
int HotKeyConfiguration::ActionForKey(int key) const { return keys.value(key, 0); }
int HotKeyConfiguration::KeyForAction(int) const { return 0; }
QList<int> HotKeyConfiguration::Keys() const { return keys.keys(); }
QString HotKeyConfiguration::KeyName(int) { return QString(); }
