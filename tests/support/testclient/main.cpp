// A small X client for end-to-end tests: opens top-level windows with a chosen title, class, size,
// resizability, owner information or client-side decorations, and waits until it is closed.
//
// Options:
//   --title T        title (_NET_WM_NAME and WM_NAME); an empty T sets no title at all
//   --class C        WM_CLASS instance and class (default "brivane-testclient")
//   --size WxH       client size (default 400x300)
//   --pos X,Y        requested position (USPosition)
//   --fixed          min size = max size = size (no sizing border)
//   --min-size WxH   a minimum size in WM_NORMAL_HINTS (the window stays resizable above it)
//   --csd L,R,T,B    client-side decorations: no window-manager decorations, and invisible shadow
//                    margins of these widths announced in _GTK_FRAME_EXTENTS
//   --no-pid         sets no _NET_WM_PID (the owner is then found through the X-Resource extension)
//   --count N        opens N windows titled "T 1" … "T N" instead of one
//   --colour RRGGBB  the window's background (default white), as hexadecimal red, green and blue
//   --grow-on-press  grows by 60x40 pixels each time a button is pressed inside it, as an application
//                    that changes its own size in reaction to a click does
//   --dock EDGE      a dock (_NET_WM_WINDOW_TYPE_DOCK) at --pos with --size along EDGE (left, right, top
//                    or bottom), reserving its band with _NET_WM_STRUT_PARTIAL and _NET_WM_STRUT. Struts
//                    are measured from the root's edge, so a dock on a monitor that does not reach that
//                    edge also reserves the gap between them.
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {
xcb_atom_t Intern(xcb_connection_t* c, const char* name)
{
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, strlen(name), name), nullptr);
    const xcb_atom_t atom = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    free(r);
    return atom;
}

void SetString(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type, const std::string& s)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, 8, s.size(), s.data());
}

int Usage()
{
    fprintf(stderr, "usage: brivane-testclient [--title T] [--class C] [--size WxH] [--pos X,Y] [--fixed] "
                    "[--min-size WxH] [--csd L,R,T,B] [--no-pid] [--count N] [--colour RRGGBB] "
                    "[--grow-on-press] [--dock left|right|top|bottom]\n");
    return 2;
}
} // namespace

int main(int argc, char** argv)
{
    std::string title = "Test client", className = "brivane-testclient", dock;
    int width = 400, height = 300, x = 0, y = 0, count = 1, minWidth = 0, minHeight = 0;
    bool fixed = false, hasPos = false, setPid = true, csd = false, hasColour = false, growOnPress = false;
    unsigned colour = 0;
    unsigned margins[4] = {0, 0, 0, 0};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const char* v = i + 1 < argc ? argv[i + 1] : nullptr;
        if (a == "--title" && v) {
            title = v, ++i;
        } else if (a == "--class" && v) {
            className = v, ++i;
        } else if (a == "--size" && v) {
            if (sscanf(v, "%dx%d", &width, &height) != 2)
                return Usage();
            ++i;
        } else if (a == "--min-size" && v) {
            if (sscanf(v, "%dx%d", &minWidth, &minHeight) != 2)
                return Usage();
            ++i;
        } else if (a == "--pos" && v) {
            if (sscanf(v, "%d,%d", &x, &y) != 2)
                return Usage();
            hasPos = true, ++i;
        } else if (a == "--csd" && v) {
            if (sscanf(v, "%u,%u,%u,%u", &margins[0], &margins[1], &margins[2], &margins[3]) != 4)
                return Usage();
            csd = true, ++i;
        } else if (a == "--dock" && v) {
            dock = v, ++i;
            if (dock != "left" && dock != "right" && dock != "top" && dock != "bottom")
                return Usage();
        } else if (a == "--colour" && v) {
            if (sscanf(v, "%6x", &colour) != 1)
                return Usage();
            hasColour = true, ++i;
        } else if (a == "--count" && v) {
            count = atoi(v), ++i;
        } else if (a == "--fixed") {
            fixed = true;
        } else if (a == "--grow-on-press") {
            growOnPress = true;
        } else if (a == "--no-pid") {
            setPid = false;
        } else {
            return Usage();
        }
    }

    int screenNumber = 0;
    xcb_connection_t* c = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(c)) {
        fprintf(stderr, "brivane-testclient: cannot open the display\n");
        return 1;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c));
    for (int i = 0; i < screenNumber; ++i)
        xcb_screen_next(&it);
    xcb_screen_t* screen = it.data;

    const xcb_atom_t wmProtocols = Intern(c, "WM_PROTOCOLS");
    xcb_atom_t wmDelete = Intern(c, "WM_DELETE_WINDOW");
    const xcb_atom_t netWmName = Intern(c, "_NET_WM_NAME");
    const xcb_atom_t utf8 = Intern(c, "UTF8_STRING");
    const xcb_atom_t netWmPid = Intern(c, "_NET_WM_PID");
    const xcb_atom_t motifHints = Intern(c, "_MOTIF_WM_HINTS");
    const xcb_atom_t gtkExtents = Intern(c, "_GTK_FRAME_EXTENTS");
    const xcb_atom_t windowType = Intern(c, "_NET_WM_WINDOW_TYPE");
    const xcb_atom_t typeDock = Intern(c, "_NET_WM_WINDOW_TYPE_DOCK");
    const xcb_atom_t strutPartial = Intern(c, "_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t strut = Intern(c, "_NET_WM_STRUT");

    // left, right, top, bottom, then the start and end of each band along its edge (inclusive).
    uint32_t struts[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    const int rootWidth = screen->width_in_pixels, rootHeight = screen->height_in_pixels;
    if (dock == "left")
        struts[0] = x + width, struts[4] = y, struts[5] = y + height - 1;
    else if (dock == "right")
        struts[1] = rootWidth - x, struts[6] = y, struts[7] = y + height - 1;
    else if (dock == "top")
        struts[2] = y + height, struts[8] = x, struts[9] = x + width - 1;
    else if (dock == "bottom")
        struts[3] = rootHeight - y, struts[10] = x, struts[11] = x + width - 1;

    for (int n = 1; n <= count; ++n) {
        const xcb_window_t w = xcb_generate_id(c);
        // The root visual of the test servers is 24-bit true colour: a pixel is its RGB value.
        const uint32_t values[] = {hasColour ? colour : screen->white_pixel,
                                   XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                       (growOnPress ? uint32_t(XCB_EVENT_MASK_BUTTON_PRESS) : 0u)};
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, screen->root, x, y, width, height, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, XCB_CW_BACK_PIXEL | XCB_CW_EVENT_MASK,
                          values);
        const std::string name = count > 1 ? title + " " + std::to_string(n) : title;
        if (!name.empty()) {
            SetString(c, w, netWmName, utf8, name);
            SetString(c, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, name);
        }
        const std::string wmClass = className + '\0' + className + '\0';
        SetString(c, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, wmClass);
        xcb_icccm_set_wm_protocols(c, w, wmProtocols, 1, &wmDelete);
        if (setPid) {
            const uint32_t pid = getpid();
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, netWmPid, XCB_ATOM_CARDINAL, 32, 1, &pid);
        }
        xcb_size_hints_t hints;
        memset(&hints, 0, sizeof hints);
        if (hasPos)
            xcb_icccm_size_hints_set_position(&hints, 1, x, y);
        if (minWidth > 0 || minHeight > 0)
            xcb_icccm_size_hints_set_min_size(&hints, minWidth, minHeight);
        if (fixed) {
            xcb_icccm_size_hints_set_min_size(&hints, width, height);
            xcb_icccm_size_hints_set_max_size(&hints, width, height);
        }
        xcb_icccm_set_wm_normal_hints(c, w, &hints);
        if (csd) {
            // flags = decorations, decorations = none
            const uint32_t motif[5] = {2, 0, 0, 0, 0};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, motifHints, motifHints, 32, 5, motif);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, gtkExtents, XCB_ATOM_CARDINAL, 32, 4, margins);
        }
        if (!dock.empty()) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, windowType, XCB_ATOM_ATOM, 32, 1, &typeDock);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, strutPartial, XCB_ATOM_CARDINAL, 32, 12, struts);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, strut, XCB_ATOM_CARDINAL, 32, 4, struts);
        }
        xcb_map_window(c, w);
    }
    xcb_flush(c);

    int open = count;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        const uint8_t type = event->response_type & 0x7f;
        if (type == XCB_CLIENT_MESSAGE) {
            auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
            if (m->type == wmProtocols && m->data.data32[0] == wmDelete)
                xcb_destroy_window(c, m->window), xcb_flush(c);
        } else if (type == XCB_BUTTON_PRESS) {
            // A change of its own size, which the window manager carries out.
            auto* press = reinterpret_cast<xcb_button_press_event_t*>(event);
            xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, press->event), nullptr);
            if (g) {
                const uint32_t size[] = {uint32_t(g->width + 60), uint32_t(g->height + 40)};
                xcb_configure_window(c, press->event, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
                xcb_flush(c);
                free(g);
            }
        } else if (type == XCB_DESTROY_NOTIFY) {
            --open;
        }
        free(event);
        if (open <= 0)
            break;
    }
    xcb_disconnect(c);
    return 0;
}
