// Window handles and the platform's numeric constants that travel with them.
#pragma once

#include <QtGlobal>

// A top-level window of any application; 0 is no window. An X11 window id fits in 32 bits.
using WindowHandle = quint32;

// Insert-after handles of a size-and-position call.
constexpr WindowHandle kInsertAfterTop = 0;
constexpr WindowHandle kInsertAfterBottom = 1;

// Show commands and show states, in the platform's numbering.
constexpr quint32 kShowNormal = 1;
constexpr quint32 kShowMinimized = 2;
constexpr quint32 kShowMaximized = 3;
constexpr quint32 kMinimize = 6;

// Hotkey modifier mask bits.
constexpr int kModAlt = 1;
constexpr int kModControl = 2;

// Virtual-key codes the program asks about directly.
constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12; // Alt
constexpr int kVkEscape = 0x1B;
