// Interning the backend's atoms.
#include "desktop/x11/X11Atoms.h"

#include "desktop/x11/X11Reply.h"

#include <cstring>

namespace {
// Expanded from the same list as X11Atom, so kNames[id] is that id's name.
const char* const kNames[X11AtomCount] = {
#define BRIVANE_X11_ATOM_NAME(id, name) name,
    BRIVANE_X11_ATOMS(BRIVANE_X11_ATOM_NAME)
#undef BRIVANE_X11_ATOM_NAME
};
using InternRequest = X11Pending<xcb_intern_atom, xcb_intern_atom_reply>;
} // namespace

X11Atoms::X11Atoms(xcb_connection_t* connection)
{
    InternRequest requests[X11AtomCount];
    for (int i = 0; i < X11AtomCount; ++i)
        requests[i] = InternRequest(connection, uint8_t(0), uint16_t(strlen(kNames[i])), kNames[i]);
    // An atom whose request failed stays XCB_ATOM_NONE.
    for (int i = 0; i < X11AtomCount; ++i)
        atoms[i] = requests[i] ? requests[i]->atom : xcb_atom_t(XCB_ATOM_NONE);
}

const char* X11Atoms::Name(X11Atom atom)
{
    // atom must be below X11AtomCount; the index is not checked.
    return kNames[atom];
}
