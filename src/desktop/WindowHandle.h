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

// States a window can be in beside its show state, as bits of one value. Maximised in both
// directions is the show state `kShowMaximized`, never these two bits together.
constexpr quint32 kStateMaximizedVert = 1; // maximised vertically only (edge tiling)
constexpr quint32 kStateMaximizedHorz = 2; // maximised horizontally only
constexpr quint32 kStateFullscreen = 4;
constexpr quint32 kStateShaded = 8; // rolled up to its title bar

// Hotkey modifier mask bits.
constexpr int kModAlt = 1;
constexpr int kModControl = 2;

// Virtual-key codes the program asks about directly.
constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12; // Alt
constexpr int kVkEscape = 0x1B;
