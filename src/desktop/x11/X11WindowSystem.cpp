// The X11 backend: the connection, the parts it wires together, and the event boundary where X
// events become the interface's signals.
#include "desktop/x11/X11WindowSystem.h"

#include "desktop/DetachedProcess.h"
#include "desktop/x11/X11CompositorWatch.h"
#include "desktop/x11/X11EventPump.h"
#include "desktop/x11/X11FrameArithmetic.h"
#include "desktop/x11/X11KeyGrabber.h"
#include "desktop/x11/X11Log.h"
#include "desktop/x11/X11Properties.h"
#include "desktop/x11/X11Reply.h"
#include "desktop/x11/X11ScreenCache.h"
#include "desktop/x11/X11VirtualKeys.h"
#include "desktop/x11/X11WindowActions.h"
#include "desktop/x11/X11WindowReader.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>

#include <unistd.h>

std::unique_ptr<WindowSystem> X11WindowSystem::Connect(QString& error)
{
    int screenNumber = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        error = QCoreApplication::translate("X11WindowSystem", "Cannot connect to the X display \"%1\".").arg(qEnvironmentVariable("DISPLAY"));
        return nullptr;
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; i < screenNumber && it.rem; ++i)
        xcb_screen_next(&it);
    if (!it.data) {
        xcb_disconnect(connection);
        error = QCoreApplication::translate("X11WindowSystem", "The X display has no screen %1.").arg(screenNumber);
        return nullptr;
    }
    return std::unique_ptr<WindowSystem>(new X11WindowSystem(connection, it.data, screenNumber));
}

X11WindowSystem::X11WindowSystem(xcb_connection_t* c, xcb_screen_t* s, int screenNumber)
    : connection(c), screen(s), root(s->root), atoms(c)
{
    // Add to the root's mask: the active window, client list and work area (properties), the
    // frames (substructure) and the root's own size (structure).
    const uint32_t mask =
        XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection, root, XCB_CW_EVENT_MASK, &mask);
    pump = std::make_unique<X11EventPump>(
        connection, [this](const xcb_generic_event_t* e) { Observe(e); },
        [this](xcb_generic_event_t* e) { HandleEvent(e); });
    connect(pump.get(), &X11EventPump::ConnectionLost, this, &WindowSystem::ConnectionLost);
    reader = std::make_unique<X11WindowReader>(connection, root, atoms, *pump);
    actions = std::make_unique<X11WindowActions>(connection, root, atoms, *pump, *reader);
    screens = std::make_unique<X11ScreenCache>(connection, screen, atoms, *pump,
                                               [this](xcb_window_t w) { actions->Follow(w); });
    grabber = std::make_unique<X11KeyGrabber>(connection, root);
    keySymbols = xcb_key_symbols_alloc(connection);
    const QByteArray trayName = "_NET_SYSTEM_TRAY_S" + QByteArray::number(screenNumber);
    X11Pending<xcb_intern_atom, xcb_intern_atom_reply> tray(connection, uint8_t(0), uint16_t(trayName.size()),
                                                            trayName.constData());
    X11Pending<xcb_intern_atom, xcb_intern_atom_reply> manager(connection, uint8_t(0), uint16_t(7), "MANAGER");
    const QByteArray wmName = "WM_S" + QByteArray::number(screenNumber);
    X11Pending<xcb_intern_atom, xcb_intern_atom_reply> wm(connection, uint8_t(0), uint16_t(wmName.size()),
                                                          wmName.constData());
    trayAtom = tray ? tray->atom : XCB_NONE;
    managerAtom = manager ? manager->atom : XCB_NONE;
    wmAtom = wm ? wm->atom : XCB_NONE;
    ReadTrayOwner();
    compositorWatch = std::make_unique<X11CompositorWatch>(connection, root, screenNumber,
                                                           [this](bool running) { emit CompositorChanged(running); });
    xcb_flush(connection);
    // The foreground window at start is reported too, from the event loop, once listeners are connected.
    QMetaObject::invokeMethod(this, &X11WindowSystem::ReadActiveWindow, Qt::QueuedConnection);
}

X11WindowSystem::~X11WindowSystem()
{
    dragWatcher.reset();
    compositorWatch.reset();
    grabber.reset();
    if (keySymbols)
        xcb_key_symbols_free(keySymbols);
    screens.reset();
    actions.reset();
    reader.reset();
    pump.reset();
    xcb_disconnect(connection);
}

// ---- Events --------------------------------------------------------------------------------------

void X11WindowSystem::Observe(const xcb_generic_event_t* event)
{
    reader->Observe(event);
    screens->Observe(event);
    actions->Observe(event);
}

void X11WindowSystem::HandleEvent(xcb_generic_event_t* event)
{
    if (dragWatcher)
        dragWatcher->HandleEvent(event);
    compositorWatch->HandleEvent(event);
    switch (event->response_type & 0x7f) {
    case XCB_KEY_PRESS:
    case XCB_GE_GENERIC: {
        // A core press of a grabbed key, or an XInput 2 one that met a registration's probe grab.
        int id = 0;
        quint32 modifiers = 0;
        const bool hotkey =
            (event->response_type & 0x7f) == XCB_KEY_PRESS
                ? grabber->HandleKeyPress(reinterpret_cast<xcb_key_press_event_t*>(event), id, modifiers)
                : grabber->HandleInputKeyPress(reinterpret_cast<xcb_ge_generic_event_t*>(event), id, modifiers);
        if (hotkey)
            emit HotkeyMessage(quint32(id), modifiers);
        break;
    }
    case XCB_MAPPING_NOTIFY: {
        // The keyboard's layout changed: the hotkeys now sit on other keycodes.
        auto* mapping = reinterpret_cast<xcb_mapping_notify_event_t*>(event);
        if (keySymbols)
            xcb_refresh_keyboard_mapping(keySymbols, mapping);
        grabber->Remap(mapping);
        break;
    }
    case XCB_PROPERTY_NOTIFY: {
        auto* p = reinterpret_cast<xcb_property_notify_event_t*>(event);
        if (p->window == root && p->atom == atoms[NetActiveWindow])
            ReadActiveWindow();
        else if (p->window == root && p->atom == atoms[NetSupportingWmCheck] && p->state == XCB_PROPERTY_NEW_VALUE)
            emit WindowManagerChanged();
        break;
    }
    case XCB_DESTROY_NOTIFY: {
        const xcb_window_t window = reinterpret_cast<xcb_destroy_notify_event_t*>(event)->window;
        if (window == trayOwner)
            ReadTrayOwner();
        // Every client we moved or measured is followed, so its end is reported here.
        emit WindowDestroyed(window);
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        // A new tray host announces itself to the root.
        auto* m = reinterpret_cast<xcb_client_message_event_t*>(event);
        if (m->window == root && m->type == managerAtom && m->format == 32 && m->data.data32[1] == trayAtom)
            ReadTrayOwner();
        break;
    }
    default:
        break;
    }
}

bool X11WindowSystem::TilesWindows()
{
    return actions->WindowManagerTiles();
}

bool X11WindowSystem::HasCompositor()
{
    return compositorWatch->IsRunning();
}

bool X11WindowSystem::RemindWindowManager(WindowHandle ownWindow)
{
    const xcb_window_t window = xcb_window_t(ownWindow);
    if (window == 0)
        return false;
    // One round trip for all of it.
    using AttributesRequest = X11Pending<xcb_get_window_attributes, xcb_get_window_attributes_reply>;
    using OwnerRequest = X11Pending<xcb_get_selection_owner, xcb_get_selection_owner_reply>;
    AttributesRequest attributes(connection, window);
    X11PropertyRequest state(connection, uint8_t(0), window, atoms[WmState], atoms[WmState], 0u, 1u);
    X11PropertyRequest clients(connection, uint8_t(0), root, atoms[NetClientList], xcb_atom_t(XCB_ATOM_WINDOW), 0u,
                               quint32(1 << 16));
    OwnerRequest owner = wmAtom != XCB_NONE ? OwnerRequest(connection, wmAtom) : OwnerRequest();
    X11PropertyRequest check(connection, uint8_t(0), root, atoms[NetSupportingWmCheck], xcb_atom_t(XCB_ATOM_WINDOW),
                             0u, 1u);
    if (!attributes)
        return false; // gone
    // WM_STATE Normal (1) or Iconic (3); Withdrawn (0) is what a window manager leaves behind.
    const QVector<quint32> wmState = X11Cardinals(state.get());
    const bool managed = (!wmState.isEmpty() && (wmState.first() == 1 || wmState.first() == 3)) ||
                         X11Cardinals(clients.get()).contains(window);
    const bool windowManager = (owner && owner->owner != XCB_WINDOW_NONE) || !X11Cardinals(check.get()).isEmpty();
    if (managed || !windowManager)
        return false;
    // A map request the window manager has lost is not answered again: only a new one reaches it.
    // A window mapped while no window manager ran and then missed by it must be unmapped first, or
    // mapping it would be no request at all.
    qCInfo(lcX11, "window 0x%x waits for the window manager: asking it again", window);
    if (attributes->map_state != XCB_MAP_STATE_UNMAPPED)
        xcb_unmap_window(connection, window);
    xcb_map_window(connection, window);
    xcb_flush(connection);
    return true;
}

void X11WindowSystem::ReadTrayOwner()
{
    const bool had = trayOwner != 0;
    xcb_window_t owner = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
        X11Pending<xcb_get_selection_owner, xcb_get_selection_owner_reply> reply(connection, trayAtom);
        owner = trayAtom != XCB_NONE && reply ? reply->owner : 0;
        if (owner == 0)
            break;
        // Its end comes as a DestroyNotify. Should the owner have gone before the mask was set,
        // the next read tells.
        actions->Follow(owner);
        X11Pending<xcb_get_selection_owner, xcb_get_selection_owner_reply> again(connection, trayAtom);
        if (again && again->owner == owner)
            break;
    }
    trayOwner = owner;
    if (had != (owner != 0))
        emit SystemTrayChanged(owner != 0);
}

void X11WindowSystem::ReadActiveWindow()
{
    const QVector<quint32> active =
        X11Cardinals(X11PropertyRequest(connection, uint8_t(0), root, atoms[NetActiveWindow],
                                        xcb_atom_t(XCB_GET_PROPERTY_TYPE_ANY), 0u, 1u)
                         .get());
    const xcb_window_t window = active.isEmpty() ? 0 : active.first();
    // The window manager often writes None between two windows; our own windows do not count.
    if (window == 0 || window == lastForeground || ProcessIdOf(window) == quint32(getpid()))
        return;
    lastForeground = window;
    emit ForegroundChanged(window);
}

// ---- Reading windows -----------------------------------------------------------------------------

QVector<WindowHandle> X11WindowSystem::TopLevelWindows()
{
    return reader->TopLevelWindows();
}

bool X11WindowSystem::IsWindowVisible(WindowHandle window)
{
    // Managed by the window manager, minimised or not; withdrawn windows leave the list. Windows
    // on other workspaces are not this desktop's: not captured, arranged nor minimised.
    return reader->IsManaged(window) && reader->IsOnCurrentDesktop(window);
}

QString X11WindowSystem::WindowText(WindowHandle window)
{
    return reader->Title(window);
}

QString X11WindowSystem::ClassName(WindowHandle window)
{
    return reader->ClassName(window);
}

bool X11WindowSystem::GetWindowRect(WindowHandle window, PlatformRect& rect)
{
    X11Extents frame, shadow;
    return reader->OuterRect(window, rect, frame, shadow);
}

bool X11WindowSystem::GetWindowPlacement(WindowHandle window, WindowPlacement& placement)
{
    return reader->Placement(window, placement);
}

quint32 X11WindowSystem::WindowStates(WindowHandle window)
{
    return reader->WindowStates(window);
}

bool X11WindowSystem::IsOnOtherWorkspace(WindowHandle window)
{
    return reader->IsManaged(window) && !reader->IsOnCurrentDesktop(window);
}

bool X11WindowSystem::IsResizable(WindowHandle window)
{
    return reader->IsResizable(window);
}

quint32 X11WindowSystem::ProcessIdOf(WindowHandle window)
{
    return reader->ProcessId(window);
}

QString X11WindowSystem::ExecutablePathOfProcess(quint32 pid)
{
    return X11WindowReader::ExecutableOfProcess(pid);
}

QString X11WindowSystem::OwnExecutablePath()
{
    return QFile::symLinkTarget(QStringLiteral("/proc/self/exe"));
}

QVector<WindowDescription> X11WindowSystem::DescribeWindows(const QVector<WindowHandle>& windows)
{
    return reader->Describe(windows);
}

// ---- Acting on windows ---------------------------------------------------------------------------

bool X11WindowSystem::SetWindowPos(WindowHandle window, WindowHandle insertAfter, int x, int y, int width,
                                   int height)
{
    const OwnChange own(dragWatcher.get(), window);
    PlatformRect before;
    const bool dragged = dragWatcher && dragWatcher->WasJustDragged(window) && GetWindowRect(window, before);
    if (window == 0 || !actions->SetWindowPos(window, insertAfter, x, y, width, height))
        return false;
    // A window dragged to a screen edge may have been tiled by the window manager as the drag
    // ended, without a state that says so (KWin), and then ignores placements: it stays exactly
    // where it was. Maximising and restoring it takes it out of its tiling; then it is placed once more.
    PlatformRect now;
    if (dragged && GetWindowRect(window, now) && now == before && now != PlatformRect{x, y, x + width, y + height} &&
        !reader->IsMaximized(window)) {
        qCInfo(lcX11, "a window just dragged stayed where the window manager put it: leaving its tiling");
        actions->ShowWindow(window, kShowMaximized);
        actions->ShowWindow(window, kShowNormal);
        return actions->SetWindowPos(window, insertAfter, x, y, width, height);
    }
    return true;
}

bool X11WindowSystem::ShowWindow(WindowHandle window, quint32 command)
{
    const OwnChange own(dragWatcher.get(), window);
    return window != 0 && actions->ShowWindow(window, command);
}

bool X11WindowSystem::SetWindowStates(WindowHandle window, quint32 states)
{
    return window != 0 && actions->AddStates(window, states);
}

bool X11WindowSystem::MoveToCurrentWorkspace(WindowHandle window)
{
    return window != 0 && actions->MoveToCurrentDesktop(window);
}

bool X11WindowSystem::BringToFront(WindowHandle window)
{
    return window != 0 && actions->BringToFront(window);
}

bool X11WindowSystem::StartProcess(const QString& path)
{
    return StartDetachedExecutable(path);
}

// ---- Screens -------------------------------------------------------------------------------------

QVector<ScreenInfo> X11WindowSystem::Screens()
{
    return screens->Screens();
}

int X11WindowSystem::PrimaryScreen()
{
    return screens->PrimaryScreen();
}

QImage X11WindowSystem::GrabDesktop(const QRect& area)
{
    if (area.isEmpty())
        return QImage();
    const QRect visible = area & QRect(0, 0, screen->width_in_pixels, screen->height_in_pixels);
    if (visible.isEmpty()) {
        QImage black(area.size(), QImage::Format_RGB32);
        black.fill(Qt::black);
        return black;
    }
    X11Pending<xcb_get_image, xcb_get_image_reply> request(connection, uint8_t(XCB_IMAGE_FORMAT_Z_PIXMAP), root,
                                                           int16_t(visible.x()), int16_t(visible.y()),
                                                           uint16_t(visible.width()), uint16_t(visible.height()), ~0u);
    X11Owned<xcb_get_image_reply_t> image = std::move(request).Take();
    // Root pixels as 32-bit words (depth 24 or 32 on every server we meet); anything else fails.
    if (!image || (image->depth != 24 && image->depth != 32) ||
        xcb_get_image_data_length(image.get()) != visible.width() * visible.height() * 4)
        return QImage();
    // The pixels become opaque where they are, and the picture keeps the reply: a whole-screen grab
    // is 14 MB, not worth copying.
    auto* pixels = reinterpret_cast<quint32*>(xcb_get_image_data(image.get()));
    const qsizetype count = qsizetype(visible.width()) * visible.height();
    for (qsizetype i = 0; i < count; ++i)
        pixels[i] |= 0xFF000000u;
    QImage grabbed(reinterpret_cast<uchar*>(pixels), visible.width(), visible.height(), visible.width() * 4,
                   QImage::Format_RGB32, [](void* reply) { std::free(reply); }, image.get());
    image.release();
    if (visible == area)
        return grabbed;
    QImage picture(area.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    QPainter(&picture).drawImage(visible.topLeft() - area.topLeft(), grabbed);
    return picture;
}

QPoint X11WindowSystem::CursorPosition()
{
    X11PointerRequest pointer(connection, root);
    return pointer ? QPoint(pointer->root_x, pointer->root_y) : QPoint();
}

// ---- Keys ----------------------------------------------------------------------------------------

bool X11WindowSystem::IsKeyDown(int virtualKey)
{
    constexpr int kVkShift = 0x10;
    if (virtualKey == kVkControl || virtualKey == kVkMenu || virtualKey == kVkShift) {
        X11PointerRequest pointer(connection, root);
        if (!pointer)
            return false;
        const quint16 bit = virtualKey == kVkControl ? XCB_MOD_MASK_CONTROL
                          : virtualKey == kVkMenu    ? XCB_MOD_MASK_1
                                                     : XCB_MOD_MASK_SHIFT;
        return pointer->mask & bit;
    }
    if (!keySymbols)
        return false;
    X11Pending<xcb_query_keymap, xcb_query_keymap_reply> keymap(connection);
    if (!keymap)
        return false;
    for (xcb_keysym_t keysym : KeysymsForVirtualKey(virtualKey)) {
        X11Owned<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(keySymbols, keysym));
        for (const xcb_keycode_t* code = codes.get(); code && *code != XCB_NO_SYMBOL; ++code) {
            if (keymap->keys[*code / 8] & (1 << (*code % 8)))
                return true;
        }
    }
    return false;
}

bool X11WindowSystem::RegisterHotKey(WindowHandle, int id, int modifiers, int virtualKey)
{
    return grabber->Register(id, modifiers, virtualKey);
}

bool X11WindowSystem::UnregisterHotKey(WindowHandle, int id)
{
    return grabber->Unregister(id);
}

// ---- Drags of other windows ----------------------------------------------------------------------

bool X11WindowSystem::InstallDragWatcher()
{
    if (!dragWatcher) {
        dragWatcher = std::make_unique<X11DragWatcher>(
            connection, root, [this](xcb_window_t frame) { return DragTargetOf(frame); },
            [this](int kind, const ResizingInfo& info) { emit HookReport(kind, info); });
    }
    // The root's mask of this connection already holds SubstructureNotify (see the constructor).
    return dragWatcher->Start();
}

X11DragWatcher::Target X11WindowSystem::DragTargetOf(xcb_window_t frame)
{
    X11DragWatcher::Target target;
    // The managed window is the frame itself (a window manager without frames) or lies inside it.
    QVector<xcb_window_t> level{frame};
    for (int depth = 0; depth < 3 && !target.client && !level.isEmpty(); ++depth) {
        std::vector<X11TreeRequest> trees;
        for (xcb_window_t w : level) {
            if (reader->IsManaged(w)) {
                target.client = w;
                break;
            }
            trees.emplace_back(connection, w);
        }
        QVector<xcb_window_t> next;
        for (X11TreeRequest& tree : trees) {
            if (tree) {
                const xcb_window_t* children = xcb_query_tree_children(tree.get());
                next += QVector<xcb_window_t>(children, children + xcb_query_tree_children_length(tree.get()));
            }
        }
        level = next;
    }
    if (!target.client || ProcessIdOf(target.client) == quint32(getpid()))
        return X11DragWatcher::Target();
    // The client's own ConfigureNotify tells the watcher when the window manager sized it.
    actions->Follow(target.client);

    // The client's place inside the frame and the frame's decorations stay the same while the
    // frame moves or resizes, so the margins measured once hold for the whole drag.
    X11GeometryRequest f(connection, frame);
    X11GeometryRequest c(connection, target.client);
    X11TranslateRequest offset(connection, target.client, frame, int16_t(0), int16_t(0));
    X11Extents decoration, shadow;
    reader->ReadExtents(target.client, decoration, shadow);
    if (!f || !c || !offset)
        return X11DragWatcher::Target();
    const X11Extents m = FrameMargins(QSize(f->width, f->height), f->border_width, QSize(c->width, c->height),
                                      QPoint(offset->dst_x, offset->dst_y), decoration, shadow);
    target.left = m.left;
    target.top = m.top;
    target.right = m.right;
    target.bottom = m.bottom;
    target.frame = QSize(f->width + 2 * f->border_width, f->height + 2 * f->border_width);
    target.held = QSize(c->width, c->height);
    return target;
}
