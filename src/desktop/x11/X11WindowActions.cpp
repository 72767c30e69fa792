// Moving, restacking, minimising, maximising and activating other clients' windows.
#include "desktop/x11/X11WindowActions.h"

#include "desktop/x11/X11EventPump.h"
#include "desktop/x11/X11FrameArithmetic.h"
#include "desktop/x11/X11Log.h"
#include "desktop/x11/X11Properties.h"
#include "desktop/x11/X11Reply.h"
#include "desktop/x11/X11WindowReader.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace {
// _NET_WM_STATE actions, and the source indication of a pager: the window manager obeys it at once.
constexpr quint32 kStateRemove = 0;
constexpr quint32 kStateAdd = 1;
constexpr quint32 kSourcePager = 2;
// _NET_MOVERESIZE_WINDOW: NorthWest gravity, x, y, width and height given, from a pager.
constexpr quint32 kMoveResizeFlags = 1 | 0xF << 8 | kSourcePager << 12;
constexpr quint32 kRestackAbove = 0;
constexpr quint32 kRestackBelow = 1;
constexpr quint32 kIconicState = 3;
// How long an action waits for a result. A window manager that answers ends a wait it will not
// fulfil with its answer, so the time-out then only bounds a slow one (a compositing manager under
// load takes a few hundred milliseconds to show a window again); one that does not answer (or has
// not yet, and may never, though it advertises it) costs it on every request it ignores.
constexpr int kAnsweredTimeoutMs = 1000;
constexpr int kUnansweredTimeoutMs = 300;

xcb_window_t WindowOf(const xcb_generic_event_t* e)
{
    switch (e->response_type & 0x7f) {
    case XCB_CONFIGURE_NOTIFY:
        return reinterpret_cast<const xcb_configure_notify_event_t*>(e)->window;
    case XCB_PROPERTY_NOTIFY:
        return reinterpret_cast<const xcb_property_notify_event_t*>(e)->window;
    default:
        return XCB_WINDOW_NONE;
    }
}

// For waits that only the result ends: window managers that carry a request out after answering.
bool ResultOnly()
{
    return false;
}

using X11GetWindowAttributesRequest = X11Pending<xcb_get_window_attributes, xcb_get_window_attributes_reply>;

// Whether WM_STATE says Iconic: the window manager records it once it has hidden the window.
bool Iconic(xcb_connection_t* connection, const X11Atoms& atoms, xcb_window_t window)
{
    X11PropertyRequest state(connection, uint8_t(0), window, atoms[WmState], atoms[WmState], 0u, 1u);
    return X11Cardinals(state.get()).value(0) == kIconicState;
}

bool IsDestroyOf(const xcb_generic_event_t* e, xcb_window_t window)
{
    return (e->response_type & 0x7f) == XCB_DESTROY_NOTIFY &&
           reinterpret_cast<const xcb_destroy_notify_event_t*>(e)->window == window;
}
} // namespace

X11WindowActions::X11WindowActions(xcb_connection_t* c, xcb_window_t r, const X11Atoms& a, X11EventPump& p,
                                   X11WindowReader& windowReader)
    : connection(c), root(r), atoms(a), pump(p), reader(windowReader)
{
    // Never mapped, so never managed: the window manager passes its ConfigureRequests on to the
    // server unchanged, and the ConfigureNotify that follows is its answer (see AwaitWindowManager).
    own = xcb_generate_id(connection);
    const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, own, root, -1, -1, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
}

X11WindowActions::~X11WindowActions()
{
    xcb_destroy_window(connection, own);
    xcb_flush(connection);
}

void X11WindowActions::Follow(xcb_window_t window)
{
    if (followed.contains(window))
        return;
    // The window's own mask of this client: its moves (incl. the window manager's synthetic
    // ConfigureNotify), its state properties and its end. Other clients' masks are separate.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(connection, window, XCB_CW_EVENT_MASK, &mask);
    followed.insert(window);
}

void X11WindowActions::Observe(const xcb_generic_event_t* event)
{
    switch (event->response_type & 0x7f) {
    case XCB_DESTROY_NOTIFY:
        followed.remove(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        break;
    case XCB_CONFIGURE_NOTIFY:
        // The server's own notice to our window (a window manager's synthetic ones are no answer,
        // and the root's notice of its child, where selected, is the same answer again).
        if (const auto* c = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
            !(event->response_type & 0x80) && c->event == own && c->window == own) {
            // A window manager that was only late (a loaded machine) is asked again once it has
            // caught up, rather than dropping the waits on its answers for good.
            if (++answered >= asked)
                answers = true;
        }
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto* p = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (p->window == own) {
            serverTime = p->time;
        } else if (p->window == root && p->atom == atoms[NetSupported]) {
            supportedStale = true; // another window manager took over
        }
        break;
    }
    default:
        break;
    }
}

bool X11WindowActions::Supports(X11Atom atom)
{
    if (supportedStale) {
        supported = X11Cardinals(X11PropertyRequest(connection, uint8_t(0), root, atoms[NetSupported],
                                                    xcb_atom_t(XCB_ATOM_ATOM), 0u, 4096u)
                                     .get());
        supportedStale = false;
    }
    return supported.contains(atoms[atom]);
}

xcb_timestamp_t X11WindowActions::ServerTime()
{
    // Appending nothing changes nothing but still makes the server report the property, with its time.
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, own, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
    serverTime = XCB_CURRENT_TIME;
    pump.Await(
        [&](const xcb_generic_event_t* e) {
            return (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY &&
                   reinterpret_cast<const xcb_property_notify_event_t*>(e)->window == own;
        },
        [](const xcb_generic_event_t*) { return false; }, [] { return true; }, kUnansweredTimeoutMs);
    return serverTime;
}

void X11WindowActions::SendRootMessage(xcb_window_t window, X11Atom type, quint32 d0, quint32 d1, quint32 d2,
                                       quint32 d3, quint32 d4)
{
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = window;
    m.type = atoms[type];
    m.data.data32[0] = d0;
    m.data.data32[1] = d1;
    m.data.data32[2] = d2;
    m.data.data32[3] = d3;
    m.data.data32[4] = d4;
    xcb_send_event(connection, 0, root, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
}

void X11WindowActions::AwaitWindowManager(xcb_window_t window, const std::function<bool()>& done,
                                          const std::function<bool()>& settled)
{
    // The window manager handles its events in the order the server delivers them: once it has
    // passed on a resize of our own unmanaged window, it has handled every request before. Every
    // window manager passes those on at once (it must, for windows that are not mapped yet), where
    // some never answer _NET_REQUEST_FRAME_EXTENTS for a window they do not manage.
    const bool asking = answers;
    if (!asking && !settled && !done()) {
        // Only an answer would end this wait (a restack shows in no event of the window).
        xcb_flush(connection);
        return;
    }
    const quint64 ticket = asking ? ++asked : 0;
    if (asking) {
        // Another width each time, or the server would report no change.
        const uint32_t width = 1 + ticket % 2;
        xcb_configure_window(connection, own, XCB_CONFIG_WINDOW_WIDTH, &width);
    }
    bool finished = false;
    pump.Await(
        [&](const xcb_generic_event_t* e) {
            const xcb_window_t w = WindowOf(e);
            return w == window || (asking && w == own);
        },
        [&](const xcb_generic_event_t* e) { return IsDestroyOf(e, window); },
        [&] { return finished = done() || (asking && answered >= ticket && (!settled || settled())); },
        asking && answered > 0 ? kAnsweredTimeoutMs : kUnansweredTimeoutMs);
    if (asking && !finished && answered < ticket && !pump.ConnectionBroken()) {
        // Late or never: until it catches up, its answers cannot tell when it is done, so waits end
        // on results alone.
        qCInfo(lcX11, "the window manager does not pass a ConfigureRequest on in time");
        answers = false;
    }
}

void X11WindowActions::Restack(xcb_window_t window, bool below, bool byMessage)
{
    if (byMessage) {
        // Without a sibling, Above means the top and Below the bottom; neither activates.
        SendRootMessage(window, NetRestackWindow, kSourcePager, 0, below ? kRestackBelow : kRestackAbove);
        return;
    }
    // A client's own ConfigureRequest with a stack mode: window managers raise or lower within the layer.
    const uint32_t mode = below ? XCB_STACK_MODE_BELOW : XCB_STACK_MODE_ABOVE;
    xcb_configure_window(connection, window, XCB_CONFIG_WINDOW_STACK_MODE, &mode);
}

void X11WindowActions::ConfirmStacking(xcb_window_t window, bool below, bool byMessage)
{
    const QVector<WindowHandle> stacking = reader.TopLevelWindows();
    if (stacking.isEmpty() || (below ? stacking.constLast() : stacking.constFirst()) == window)
        return;
    // The way asked first changed nothing (or a window of another layer, a dock, stays beyond it):
    // once more the other way, which changes nothing where the first was obeyed. Some window
    // managers ignore the message they advertise; some carry out one they do not, where they
    // refuse a client's request for a window without the focus.
    Restack(window, below, !byMessage);
    AwaitWindowManager(window, [] { return false; });
    if (!below && Supports(NetRestackWindow))
        RaiseBySiblings(window);
}

void X11WindowActions::RaiseBySiblings(xcb_window_t window)
{
    // Read after the window manager answered the raises: what is still above was not moved.
    const QVector<WindowHandle> stacking = reader.TopLevelWindows();
    const qsizetype index = stacking.indexOf(window);
    if (index <= 0)
        return;
    // Docks and windows kept above have a layer of their own, which no raise of a window crosses:
    // those stay where they are.
    std::vector<std::pair<X11PropertyRequest, X11PropertyRequest>> requests;
    for (qsizetype i = 0; i < index; ++i) {
        const auto w = xcb_window_t(stacking[i]);
        requests.emplace_back(
            X11PropertyRequest(connection, uint8_t(0), w, atoms[NetWmWindowType], xcb_atom_t(XCB_ATOM_ATOM), 0u, 16u),
            X11PropertyRequest(connection, uint8_t(0), w, atoms[NetWmState], xcb_atom_t(XCB_ATOM_ATOM), 0u, 64u));
    }
    QVector<xcb_window_t> over;
    for (qsizetype i = 0; i < index; ++i) {
        if (!X11Cardinals(requests[size_t(i)].first.get()).contains(atoms[NetWmWindowTypeDock]) &&
            !X11Cardinals(requests[size_t(i)].second.get()).contains(atoms[NetWmStateAbove]))
            over.append(xcb_window_t(stacking[i]));
    }
    if (over.isEmpty())
        return;
    // Some window managers refuse both a client's raise of a window without the focus and a restack
    // message without a sibling, but obey one that puts a window below a sibling. Each window above
    // goes right below this one, the nearest first: they keep their order, and nothing is activated.
    qCInfo(lcX11, "window 0x%x was not raised: %d windows above it go below it", window, int(over.size()));
    for (qsizetype i = over.size() - 1; i >= 0; --i)
        SendRootMessage(over[i], NetRestackWindow, kSourcePager, window, kRestackBelow);
    const auto raised = [&] {
        const QVector<WindowHandle> now = reader.TopLevelWindows();
        const qsizetype at = now.indexOf(window);
        return std::none_of(over.begin(), over.end(), [&](xcb_window_t w) {
            const qsizetype i = now.indexOf(w);
            return i >= 0 && i < at;
        });
    };
    AwaitWindowManager(window, raised);
    if (answers && !raised())
        qCInfo(lcX11, "the window manager ignored every way to raise window 0x%x", window);
}

bool X11WindowActions::SetWindowPos(xcb_window_t window, WindowHandle insertAfter, int x, int y, int width,
                                    int height)
{
    // The size hints decide the size the client will get; asked together with the extents and state.
    X11PropertyRequest hintsRequest(connection, uint8_t(0), window, xcb_atom_t(XCB_ATOM_WM_NORMAL_HINTS),
                                    xcb_atom_t(XCB_ATOM_WM_SIZE_HINTS), 0u, 18u);
    X11WindowReader::PendingExtents extents(connection, window, atoms);
    if (!reader.IsManaged(window))
        return false;
    const QVector<quint32> states = reader.States(window);
    X11Extents frame, shadow;
    extents.Read(frame, shadow);
    X11SizeHints hints;
    X11ReadSizeHints(hintsRequest.get(), hints);
    Follow(window);
    const bool below = insertAfter != kInsertAfterTop;

    const bool vert = states.contains(atoms[NetWmStateMaximizedVert]);
    const bool horz = states.contains(atoms[NetWmStateMaximizedHorz]);
    const bool byMessage = Supports(NetRestackWindow);
    if (vert && horz) {
        // A maximised window keeps its frame until it is made normal (`ShowWindow`): only restacked.
        Restack(window, below, byMessage);
        AwaitWindowManager(window, [] { return false; });
        ConfirmStacking(window, below, byMessage);
        return !pump.ConnectionBroken();
    }
    // Half-maximised (edge tiling), fullscreen and shaded frames ignore or bend a move: the state
    // goes first, and the extents that came with it.
    QVector<xcb_atom_t> strip;
    for (X11Atom state : {NetWmStateMaximizedVert, NetWmStateMaximizedHorz, NetWmStateFullscreen, NetWmStateShaded}) {
        if (states.contains(atoms[state]))
            strip.append(atoms[state]);
    }
    if (!strip.isEmpty()) {
        for (int i = 0; i < strip.size(); i += 2)
            ChangeStates(window, false, strip.mid(i, 2));
        reader.ReadExtents(window, frame, shadow);
    }

    // Restack first: the window manager handles requests in order, so once the move is done the
    // restack is too.
    Restack(window, below, byMessage);
    // The frame extents change with the state (a window just un-maximised may still publish the
    // maximised ones): when they change while we wait, the request is sent once more with fresh ones.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0)
            reader.ReadExtents(window, frame, shadow);
        PlatformRect before;
        X11Extents beforeFrame, beforeShadow;
        reader.OuterRect(window, before, beforeFrame, beforeShadow);
        // With NorthWest gravity the position is the frame's; the size is the client's.
        const QSize client = ClientSizeFor(QSize(width, height), frame, shadow);
        SendRootMessage(window, NetMoveresizeWindow, kMoveResizeFlags, quint32(x - shadow.left),
                        quint32(y - shadow.top), quint32(client.width()), quint32(client.height()));
        // The frame the window manager will give: the position exact, the size the hints allow.
        const QSize granted = GrantedClientSize(hints, client);
        const PlatformRect target = OuterRect(QRect(QPoint(0, 0), granted), frame, shadow);
        const PlatformRect expected{x, y, x + target.Width(), y + target.Height()};
        bool gone = false, stale = false;
        PlatformRect now;
        AwaitWindowManager(
            window,
            [&] {
                X11Extents nowFrame, nowShadow;
                gone = !reader.OuterRect(window, now, nowFrame, nowShadow);
                stale = nowFrame != frame || nowShadow != shadow;
                return gone || stale || now == expected;
            },
            // Once it has answered, the size it chose stands (it may round a size otherwise, or
            // keep it), and so does a place it chose instead (one that keeps windows off its
            // panel); a frame that has not moved yet is still to come.
            [&] { return (now.left == x && now.top == y) || now != before; });
        // Sent again only with fresh extents; a frame the window manager holds elsewhere stays there.
        if (gone || !stale)
            break;
    }
    ConfirmStacking(window, below, byMessage);
    return !pump.ConnectionBroken();
}

bool X11WindowActions::ChangeStates(xcb_window_t window, bool on, const QVector<xcb_atom_t>& states)
{
    if (states.isEmpty() || states.size() > 2)
        return false;
    SendRootMessage(window, NetWmState, on ? kStateAdd : kStateRemove, states[0], states.value(1, 0), kSourcePager);
    AwaitWindowManager(
        window,
        [&] {
            const QVector<quint32> now = reader.States(window);
            return std::all_of(states.begin(), states.end(), [&](xcb_atom_t s) { return now.contains(s) == on; });
        },
        ResultOnly);
    return !pump.ConnectionBroken();
}

void X11WindowActions::Unminimize(xcb_window_t window)
{
    const auto shown = [&] { return reader.ShowState(window) != kShowMinimized; };
    // One way after the other, each only when the one before changed nothing: a window manager that
    // obeys the state message brings the window back without activating it, while several of them
    // activate a window whose client asks to be mapped. EWMH lets them ignore the state message, and
    // most do. One that obeys has done it by its answer, or once it next falls idle: by its answer
    // to a second question, asked after the first answer came.
    SendRootMessage(window, NetWmState, kStateRemove, atoms[NetWmStateHidden], 0, kSourcePager);
    const int questions = answers ? 2 : 1; // without answers, one wait that only the time-out ends
    for (int question = 0; question < questions && !shown(); ++question)
        AwaitWindowManager(window, shown, [] { return true; });
    if (shown())
        return;
    // Mapping the client is ICCCM's way out of the iconic state. The window manager gets the
    // request only while the client is unmapped: a minimisation still under way (HIDDEN comes before
    // the unmapping with some) is let finish first. One that keeps an iconic client mapped (for its
    // previews) is asked nothing by it.
    const auto mapped = [&] {
        X11GetWindowAttributesRequest attributes(connection, window);
        return attributes && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    };
    if (!Iconic(connection, atoms, window) && mapped())
        AwaitWindowManager(window, [&] { return Iconic(connection, atoms, window) || !mapped(); }, ResultOnly);
    if (!mapped()) {
        xcb_map_window(connection, window);
        // Some bring it back only once they fall idle, which a busy one may put off past any
        // number of answers: the result ends this wait.
        AwaitWindowManager(window, shown, ResultOnly);
        if (shown())
            return;
    }
    // Activation as a pager, with a real time: every window manager un-minimises what it activates.
    SendRootMessage(window, NetActiveWindow, kSourcePager, ServerTime(), 0);
    AwaitWindowManager(window, shown, ResultOnly);
}

bool X11WindowActions::ShowWindow(xcb_window_t window, quint32 command)
{
    if (!reader.IsManaged(window))
        return false;
    Follow(window);
    X11PropertyRequest stateRequest(connection, uint8_t(0), window, atoms[NetWmState],
                                    xcb_atom_t(XCB_GET_PROPERTY_TYPE_ANY), 0u, 64u);
    PlatformRect rectBefore;
    X11Extents frame, shadow;
    reader.OuterRect(window, rectBefore, frame, shadow);
    const QVector<quint32> states = X11Cardinals(stateRequest.get());
    const bool wasMinimized = reader.ShowState(window) == kShowMinimized;
    const bool wasMaximized =
        states.contains(atoms[NetWmStateMaximizedVert]) && states.contains(atoms[NetWmStateMaximizedHorz]);
    const QVector<xcb_atom_t> maximized{atoms[NetWmStateMaximizedVert], atoms[NetWmStateMaximizedHorz]};
    // Shown normally, a window is neither maximised in any direction nor fullscreen.
    const bool leavesState = command == kShowNormal && (states.contains(maximized[0]) ||
                                                        states.contains(maximized[1]) ||
                                                        states.contains(atoms[NetWmStateFullscreen]));
    switch (command) {
    case kShowNormal:
        // The state goes before the window comes back, so that it shows at its normal size at once.
        if (states.contains(maximized[0]) || states.contains(maximized[1]))
            ChangeStates(window, false, maximized);
        if (states.contains(atoms[NetWmStateFullscreen]))
            ChangeStates(window, false, {atoms[NetWmStateFullscreen]});
        if (wasMinimized)
            Unminimize(window);
        break;
    case kShowMinimized:
    case kMinimize:
        if (!wasMinimized) {
            SendRootMessage(window, WmChangeState, kIconicState);
            // Until WM_STATE says so too: some set HIDDEN before they hide the window.
            AwaitWindowManager(
                window,
                [&] { return reader.ShowState(window) == kShowMinimized && Iconic(connection, atoms, window); },
                ResultOnly);
        }
        return true;
    case kShowMaximized:
        if (!wasMaximized)
            ChangeStates(window, true, maximized);
        if (wasMinimized)
            Unminimize(window);
        break;
    default:
        xcb_flush(connection);
        return true;
    }
    // Entering or leaving the maximised or fullscreen state also moves the frame, a little after the
    // state changed.
    if (wasMaximized != (command == kShowMaximized) || leavesState) {
        // The first change seen may be one step of several (the frame's extents, then the client),
        // so the frame counts once the window manager has also answered, where it answers.
        PlatformRect now;
        bool gone = false;
        const auto moved = [&] {
            X11Extents nowFrame, nowShadow;
            gone = !reader.OuterRect(window, now, nowFrame, nowShadow);
            return gone || now != rectBefore;
        };
        AwaitWindowManager(window, [&] { return (moved() && !answers) || gone; }, moved);
    }
    return true;
}

bool X11WindowActions::WindowManagerTiles()
{
    // Without a window manager (nothing advertised) the server itself carries out every move.
    const bool placeable = Supports(NetWmActionMove) || Supports(NetWmStateMaximizedVert);
    return !placeable && !supported.isEmpty();
}

bool X11WindowActions::BringToFront(xcb_window_t window)
{
    if (!reader.IsManaged(window))
        return false;
    SendRootMessage(window, NetActiveWindow, kSourcePager, ServerTime(), 0);
    xcb_flush(connection);
    return true;
}

bool X11WindowActions::AddStates(xcb_window_t window, quint32 states)
{
    if (!reader.IsManaged(window))
        return false;
    Follow(window);
    const QVector<quint32> before = reader.States(window);
    QVector<X11Atom> wanted;
    bool complete = true;
    for (const auto& [bit, atom] : X11WindowReader::kStateAtoms) {
        if (!(states & bit) || before.contains(atoms[atom]))
            continue;
        if (Supports(atom)) {
            wanted.append(atom);
        } else {
            qCInfo(lcX11, "the window manager does not offer %s: window 0x%x stays without it",
                   X11Atoms::Name(atom), window);
            complete = false;
        }
    }
    for (int i = 0; i < wanted.size(); i += 2) {
        QVector<xcb_atom_t> pair{atoms[wanted[i]]};
        if (i + 1 < wanted.size())
            pair.append(atoms[wanted[i + 1]]);
        ChangeStates(window, true, pair);
    }
    const QVector<quint32> now = reader.States(window);
    for (X11Atom atom : wanted) {
        if (!now.contains(atoms[atom])) {
            qCInfo(lcX11, "the window manager ignored %s for window 0x%x", X11Atoms::Name(atom), window);
            complete = false;
        }
    }
    return complete && !pump.ConnectionBroken();
}

bool X11WindowActions::MoveToCurrentDesktop(xcb_window_t window)
{
    if (!reader.IsManaged(window))
        return false;
    const QVector<quint32> current =
        X11Cardinals(X11PropertyRequest(connection, uint8_t(0), root, atoms[NetCurrentDesktop],
                                        xcb_atom_t(XCB_ATOM_CARDINAL), 0u, 1u)
                         .get());
    if (current.isEmpty() || reader.IsOnCurrentDesktop(window))
        return true; // without workspaces every window is on the one shown
    Follow(window);
    SendRootMessage(window, NetWmDesktop, current.first(), kSourcePager);
    AwaitWindowManager(
        window, [&] { return reader.IsOnCurrentDesktop(window); }, ResultOnly);
    return reader.IsOnCurrentDesktop(window);
}
