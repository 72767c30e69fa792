// Global key grabs on the root window.
#include "desktop/x11/X11KeyGrabber.h"

// Placeholder bodies; the hotkey work replaces them.
X11KeyGrabber::X11KeyGrabber(xcb_connection_t* c, xcb_window_t r) : connection(c), root(r) {}
X11KeyGrabber::~X11KeyGrabber() = default;
bool X11KeyGrabber::Register(int, int, int) { return false; }
bool X11KeyGrabber::Unregister(int) { return false; }
bool X11KeyGrabber::HandleKeyPress(const xcb_key_press_event_t*, int&, quint32&) { return false; }
