// The X11 backend's drag reports on a real X server and window manager: real windows dragged with
// real input (XTEST through xdotool) by the title bar, with Ctrl+Alt anywhere in the window, resized
// with Ctrl+Alt and the right button (where the window manager binds these); this program's own
// windows, moves by programs, a window resizing itself while pressed, outline moves and a window that
// vanishes mid-drag. Where a report should be is read from the server: window managers start a drag
// at thresholds of their own.
#include "RealDesktopTest.h"
#include "support/QtPrinters.h"

#include "desktop/x11/X11Reply.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <algorithm>
#include <iterator>
#include <memory>
#include <sstream>

#include <poll.h>

#include <xcb/xcb_icccm.h>
#include <xcb/xcbext.h>
#include <xcb/xfixes.h>
#include <xcb/xtest.h>

namespace {

constexpr int kVkControl = 0x11;
constexpr int kVkMenu = 0x12;

struct Report
{
    int kind = -1;
    WindowHandle window = 0;
    QRect rect; // as (left, top, width, height)
    bool ctrlAlt = false; // both keys held when the report arrived
};

class DragTest : public RealDesktopTest
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(StartDesktop(DesktopOptions()));
        ASSERT_TRUE(desktop->InstallDragWatcher());
        QObject::connect(desktop.get(), &WindowSystem::HookReport, [this](int kind, const ResizingInfo& info) {
            const PlatformRect& r = info.rect;
            reports.append(Report{kind, info.hwnd, QRect(r.left, r.top, r.Width(), r.Height()),
                                  desktop->IsKeyDown(kVkControl) && desktop->IsKeyDown(kVkMenu)});
        });
    }
    virtual XTestBed::Options DesktopOptions() const { return {}; }
    /// Runs xdotool with `args` to its end.
    void Xdo(const QStringList& args)
    {
        ASSERT_TRUE(bed->Xdotool(args)) << args.join(QLatin1Char(' ')).toStdString();
    }
    void MoveMouse(const QPoint& p) { ASSERT_TRUE(bed->MoveMouse(p)) << p.x() << ',' << p.y(); }
    /// Presses `button` at `grab` and moves the pointer a little at a time until the frame of
    /// `window` follows it: window managers start a drag once the pointer passed a threshold of
    /// their own, some only at the motion after that. Following means changing at two motions in a
    /// row, which a late placement by the window manager does not. A window manager may take no
    /// press on a window it has just shown (mutter routes presses by what its compositor draws, and
    /// grows a new window from half its size first): a press that moved nothing is released and
    /// made once more, a little to the left (on the same spot it would be a double click, which
    /// maximises). The pointer's place goes to `pointer`. False when the frame never followed (the
    /// button stays held).
    bool StartDragging(WindowHandle window, const QPoint& grab, int button, QPoint* pointer = nullptr)
    {
        for (int attempt = 0; attempt < 2; ++attempt) {
            if (attempt > 0)
                Xdo({"mouseup", QString::number(button)});
            const QPoint start = grab - QPoint(40 * attempt, 0);
            QRect last = bed->FrameGeometry(window);
            MoveMouse(start);
            Xdo({"mousedown", QString::number(button)});
            int followed = 0;
            for (int k = 1; k <= 12 && followed < 2; ++k) {
                const QPoint p = start + QPoint(3, 2) * k;
                MoveMouse(p);
                if (pointer)
                    *pointer = p;
                const bool changed = bed->WaitUntil([&] { return bed->FrameGeometry(window) != last; }, 400);
                followed = changed ? followed + 1 : 0;
                last = bed->FrameGeometry(window);
            }
            if (followed >= 2)
                return true;
        }
        return false;
    }
    /// Waits until the latest report is of `kind` with `rect`.
    bool AwaitReport(int kind, const QRect& rect)
    {
        return bed->WaitUntil(
            [&] { return !reports.isEmpty() && reports.last().kind == kind && reports.last().rect == rect; }, 10000);
    }
    /// Waits until the latest report is of `kind` and about where the server shows `window` now;
    /// that place goes to `rect`.
    bool AwaitCurrent(int kind, WindowHandle window, QRect& rect)
    {
        return bed->WaitUntil(
            [&] {
                rect = OuterRect(window);
                return !reports.isEmpty() && reports.last().kind == kind && reports.last().rect == rect;
            },
            10000);
    }
    bool AwaitKind(int kind)
    {
        return bed->WaitUntil([&] { return !reports.isEmpty() && reports.last().kind == kind; }, 10000);
    }
    /// The outer rectangle as the backend's `GetWindowRect` reads it.
    QRect OuterRect(WindowHandle window)
    {
        PlatformRect r;
        return desktop->GetWindowRect(window, r) ? QRect(r.left, r.top, r.Width(), r.Height()) : QRect();
    }
    /// Every report so far, for failure messages.
    std::string Described() const
    {
        std::ostringstream out;
        out << reports.size() << " reports:";
        for (const Report& r : reports)
            out << " [" << r.kind << " 0x" << std::hex << r.window << std::dec << ' ' << r.rect.x() << ','
                << r.rect.y() << ' ' << r.rect.width() << 'x' << r.rect.height() << ']';
        return out.str();
    }
    /// The kinds of the reports about `window`, in order.
    QVector<int> KindsOf(WindowHandle window) const
    {
        QVector<int> kinds;
        for (const Report& r : reports)
            if (r.window == window)
                kinds.append(r.kind);
        return kinds;
    }
    /// One begin, at least one move step and nothing else, one end.
    static bool IsMoveDrag(const QVector<int>& kinds)
    {
        return kinds.size() >= 3 && kinds.first() == 1 && kinds.last() == 2 &&
               kinds.mid(1, kinds.size() - 2) == QVector<int>(kinds.size() - 2, 3);
    }
    /// Drags `window` with the left button from its title bar, then `steps` times by (20, 10),
    /// waiting for each step's report, and releases the button.
    void DragByTitle(WindowHandle window, int steps)
    {
        const QRect start = OuterRect(window);
        const QPoint grab(start.center().x(), start.top() + 8);
        QPoint pointer;
        ASSERT_TRUE(StartDragging(window, grab, 1, &pointer));
        QRect expected;
        ASSERT_TRUE(AwaitCurrent(3, window, expected)) << Described();
        for (int k = 1; k <= steps; ++k) {
            MoveMouse(pointer + QPoint(20, 10) * k);
            expected.translate(20, 10);
            ASSERT_TRUE(AwaitReport(3, expected)) << "step " << k << "; " << Described();
        }
        Xdo({"mouseup", "1"});
        ASSERT_TRUE(AwaitKind(2));
    }

    QVector<Report> reports;
};

struct DragCase
{
    const char* name;
    QStringList clientArgs; // beyond the title
    bool ctrlAlt;           // hold Ctrl+Alt through the drag
    bool titleBar;          // grab the title bar; otherwise inside the window near its lower right corner
    int button;
    int stepKind; // 3 move, 0 resize
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.name;
}

class Drags : public DragTest, public testing::WithParamInterface<DragCase>
{
};

TEST_P(Drags, ReportBeginEachStepAndEndWithTheOuterRectangle)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "its tiles are not dragged");
    const DragCase& c = GetParam();
    const xcb_window_t client = bed->StartTestClient(QStringLiteral("Dragged"), c.clientArgs);
    ASSERT_TRUE(client);
    const QRect start = OuterRect(client);
    ASSERT_FALSE(start.isEmpty());
    const QPoint grab = c.titleBar ? QPoint(start.center().x(), start.top() + 8) : start.bottomRight() - QPoint(30, 30);
    const QString button = QString::number(c.button);

    if (c.ctrlAlt)
        Xdo({"keydown", "ctrl+alt"});
    QPoint pointer;
    if (!StartDragging(client, grab, c.button, &pointer)) {
        Xdo({"mouseup", button});
        if (c.ctrlAlt)
            Xdo({"keyup", "ctrl+alt"});
        ASSERT_TRUE(c.ctrlAlt) << "the window manager does not move a window by its title bar";
        GTEST_SKIP() << bed->WindowManager().toStdString()
                     << " binds no Ctrl+Alt drag inside windows: the user drags them by the title bar";
    }
    const int steps = 4;
    QRect expected;
    ASSERT_TRUE(AwaitCurrent(c.stepKind, client, expected)) << Described();
    for (int k = 1; k <= steps; ++k) {
        MoveMouse(pointer + QPoint(20, 10) * k);
        expected = c.stepKind == 3 ? expected.translated(20, 10) : expected.adjusted(0, 0, 20, 10);
        ASSERT_TRUE(AwaitReport(c.stepKind, expected)) << "step " << k << "; " << Described();
    }
    Xdo({"mouseup", button});
    ASSERT_TRUE(AwaitKind(2));
    if (c.ctrlAlt)
        Xdo({"keyup", "ctrl+alt"});

    // One begin with where the window was, steps of one kind (one per pointer move, the motion that
    // started the drag perhaps one more), one end where the window is now.
    const QVector<int> kinds = KindsOf(client);
    ASSERT_GE(kinds.size(), steps + 2) << Described();
    EXPECT_EQ(kinds.first(), 1);
    EXPECT_EQ(kinds.mid(1, kinds.size() - 2), QVector<int>(kinds.size() - 2, c.stepKind)) << Described();
    EXPECT_EQ(kinds.last(), 2);
    EXPECT_EQ(kinds.size(), reports.size()) << "reports about another window: " << Described();
    EXPECT_EQ(reports.first().rect, start);
    EXPECT_EQ(reports.last().rect, expected) << Described();
    EXPECT_EQ(OuterRect(client), expected);
    EXPECT_EQ(bed->FrameGeometry(client).size(), c.clientArgs.contains("--csd") ? expected.size() + QSize(20, 20)
                                                                                   : expected.size());
    for (const Report& r : reports)
        EXPECT_EQ(r.ctrlAlt, c.ctrlAlt) << "kind " << r.kind;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Drags,
    testing::Values(DragCase{"TitleBarMove", {"--pos", "200,200"}, false, true, 1, 3},
                    DragCase{"CtrlAltMoveFromInside", {"--pos", "200,200"}, true, false, 1, 3},
                    DragCase{"CtrlAltRightButtonResize", {"--pos", "200,200"}, true, false, 3, 0},
                    // No frame of the window manager and invisible shadow margins around the
                    // client: the reports leave the margins out, as GetWindowRect does.
                    DragCase{"ClientSideDecoratedMove", {"--pos", "200,200", "--csd", "10,10,10,10"}, true, false, 1,
                             3}),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST_F(DragTest, OwnWindowsAndMovesByProgramsReportNothing)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "its tiles are not dragged");
    // Another program's window first, so that ours is mapped on top of it.
    const xcb_window_t other = bed->StartTestClient(QStringLiteral("Other"), {"--pos", "900,200"});
    ASSERT_TRUE(other);
    // A window of this very process, managed and framed by the window manager.
    xcb_connection_t* c = bed->Connection();
    const xcb_window_t own = xcb_generate_id(c);
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_create_window(c, XCB_COPY_FROM_PARENT, own, bed->Root(), 100, 500, 300, 200, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    const QByteArray title("Own");
    xcb_icccm_set_wm_name(c, own, XCB_ATOM_STRING, 8, title.size(), title.constData());
    xcb_map_window(c, own);
    xcb_flush(c);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->IsManaged(own); }));

    // The own window dragged by its title bar: it moves, nothing is reported.
    const QRect ownStart = bed->FrameGeometry(own);
    const QPoint grab(ownStart.center().x(), ownStart.top() + 8);
    QPoint pointer;
    ASSERT_TRUE(StartDragging(own, grab, 1, &pointer));
    MoveMouse(pointer + QPoint(40, 20));
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->FrameGeometry(own).topLeft().x() >= ownStart.x() + 40; }));
    Xdo({"mouseup", "1"});
    // Another window placed by a program while no button is held.
    PlatformRect r;
    ASSERT_TRUE(desktop->GetWindowRect(other, r));
    ASSERT_TRUE(desktop->SetWindowPos(other, kInsertAfterTop, r.left + 50, r.top, r.Width(), r.Height()));

    // A drag of the other window is the first thing reported.
    DragByTitle(other, 2);
    EXPECT_TRUE(IsMoveDrag(KindsOf(other))) << Described();
    EXPECT_EQ(KindsOf(other).size(), reports.size()) << Described();
    xcb_destroy_window(c, own);
    xcb_flush(c);
}

TEST_F(DragTest, WindowClosedMidDragEndsTheDragAndTheNextDragIsReported)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "its tiles are not dragged");
    const qint64 pid = bed->Launch(XTestBed::TestClientPath(), {"--title", "Doomed", "--pos", "200,200"});
    xcb_window_t doomed = 0;
    ASSERT_TRUE(bed->WaitUntil([&] { return (doomed = bed->FindWindow(QStringLiteral("Doomed"))) && bed->IsManaged(doomed); }, 10000));
    const xcb_window_t next = bed->StartTestClient(QStringLiteral("Next"), {"--pos", "900,200"});
    ASSERT_TRUE(next);

    const QRect start = OuterRect(doomed);
    const QPoint grab(start.center().x(), start.top() + 8);
    QPoint pointer;
    ASSERT_TRUE(StartDragging(doomed, grab, 1, &pointer));
    QRect dragged;
    ASSERT_TRUE(AwaitCurrent(3, doomed, dragged)) << Described();
    bed->Kill(pid);
    ASSERT_TRUE(AwaitKind(2)) << "the drag of a vanished window ends";
    MoveMouse(pointer + QPoint(40, 20));
    Xdo({"mouseup", "1"});
    EXPECT_TRUE(IsMoveDrag(KindsOf(doomed))) << Described();

    DragByTitle(next, 2);
    EXPECT_TRUE(IsMoveDrag(KindsOf(next))) << Described();
}

TEST_F(DragTest, TheProgramsPlacementUnderAHeldButtonAndAResizeAfterAClickAreNoDrag)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "its tiles are not dragged");
    const xcb_window_t pressed = bed->StartTestClient(QStringLiteral("Pressed"), {"--pos", "200,200"});
    const xcb_window_t next = bed->StartTestClient(QStringLiteral("Next"), {"--pos", "900,200"});
    ASSERT_TRUE(pressed && next);
    // The button held inside the window, where no window manager starts a drag, while this
    // program places that very window and the pointer moves a little.
    const QRect held = OuterRect(pressed);
    MoveMouse(held.center());
    Xdo({"mousedown", "1"});
    ASSERT_TRUE(desktop->SetWindowPos(pressed, kInsertAfterTop, held.x() + 30, held.y() + 20, held.width() + 40,
                                      held.height()));
    MoveMouse(held.center() + QPoint(6, 4));
    Xdo({"mouseup", "1"});
    // Clicked, the window grows by itself (a client's own ConfigureRequest) as the window manager
    // finishes with the click.
    xcb_connection_t* c = bed->Connection();
    const uint32_t size[] = {480, 360};
    xcb_configure_window(c, pressed, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
    xcb_flush(c);
    EXPECT_TRUE(bed->WaitUntil([&] { return bed->ClientGeometry(pressed).size() == QSize(480, 360); }));

    // The next drag is the first thing reported.
    DragByTitle(next, 2);
    EXPECT_TRUE(IsMoveDrag(KindsOf(next))) << Described();
    EXPECT_EQ(KindsOf(next).size(), reports.size()) << Described();
}

TEST_F(DragTest, AWindowResizingItselfWhilePressedIsNoDrag)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "its tiles are not dragged");
    const xcb_window_t grower =
        bed->StartTestClient(QStringLiteral("Grower"), {"--pos", "200,200", "--grow-on-press"});
    const xcb_window_t next = bed->StartTestClient(QStringLiteral("Next"), {"--pos", "900,200"});
    ASSERT_TRUE(grower && next);
    // Active, so that the press reaches it rather than only focusing it.
    bed->Activate(grower);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->ActiveWindow() == grower; }));
    // Pressed inside, the window grows by itself while the button is held on it, its frame too
    // (some window managers resize the frame a moment after the client); the pointer then moves a
    // little with the button still held, as a hand does.
    const auto frameSize = [&] {
        X11GeometryRequest g(bed->Connection(), bed->TopLevelOf(grower));
        return g ? QSize(g->width, g->height) : QSize();
    };
    const QSize size = frameSize();
    const QRect held = OuterRect(grower);
    MoveMouse(held.center());
    Xdo({"mousedown", "1"});
    ASSERT_TRUE(bed->WaitUntil([&] { return frameSize() == size + QSize(60, 40); }));
    // The backend handles the growth, on its connection as soon as on ours, before the pointer
    // moves: the test's own input is not held up behind it as a hand's is not.
    QCoreApplication::processEvents();
    MoveMouse(held.center() + QPoint(6, 4));
    Xdo({"mouseup", "1"});

    // The next drag is the first thing reported.
    DragByTitle(next, 2);
    EXPECT_TRUE(IsMoveDrag(KindsOf(next))) << Described();
    EXPECT_EQ(KindsOf(next).size(), reports.size()) << Described();
}

TEST_F(DragTest, AMaximisedWindowDraggedByItsTitleBarIsMoved)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "it has no title bars to drag");
    const xcb_window_t client = bed->StartTestClient(QStringLiteral("Maximised"), {"--pos", "200,200"});
    ASSERT_TRUE(client);
    const QRect area = bed->PanelFreeArea(0);
    bed->SetMaximized(client, true);
    ASSERT_TRUE(bed->WaitUntil([&] {
        const QRect frame = bed->FrameGeometry(client);
        return bed->State(client).maximized && frame.width() > area.width() * 9 / 10 &&
               frame.height() > area.height() * 9 / 10;
    }));
    const QRect start = bed->FrameGeometry(client);

    // Window managers let a maximised window go once the pointer went further than a drag's
    // threshold, giving it back its size around the pointer. A press they did not take (see
    // `StartDragging`) is made once more beside the first.
    QPoint pointer;
    bool loose = false;
    for (int attempt = 0; attempt < 2 && !loose; ++attempt) {
        if (attempt > 0)
            Xdo({"mouseup", "1"});
        const QPoint grab(start.center().x() - 40 * attempt, start.top() + 8);
        MoveMouse(grab);
        Xdo({"mousedown", "1"});
        for (int k = 1; k <= 12 && !loose; ++k) {
            pointer = grab + QPoint(0, 8 * k);
            MoveMouse(pointer);
            loose = bed->WaitUntil([&] { return !bed->State(client).maximized; }, 400);
        }
    }
    if (!loose) {
        Xdo({"mouseup", "1"});
        GTEST_SKIP() << bed->WindowManager().toStdString()
                     << " does not let a maximised window go when it is dragged by its title bar";
    }
    // Where the window goes is the window manager's choice (some keep it at the top until the
    // pointer has left the title bar's height behind, some size the client a moment after the
    // frame): the end report tells where the server shows it.
    MoveMouse(pointer + QPoint(40, 20));
    Xdo({"mouseup", "1"});
    QRect landed;
    ASSERT_TRUE(AwaitCurrent(2, client, landed)) << Described();
    EXPECT_TRUE(IsMoveDrag(KindsOf(client))) << Described();
    EXPECT_FALSE(bed->State(client).maximized);
}

class OutlineDragTest : public DragTest
{
protected:
    XTestBed::Options DesktopOptions() const override
    {
        XTestBed::Options options;
        options.outlineMoves = true;
        return options;
    }
};

TEST_F(OutlineDragTest, AnOutlineMoveIsReportedWhereItLands)
{
    if (!bed->OffersOutlineMoves())
        GTEST_SKIP() << bed->WindowManager().toStdString() << " always moves the window itself, never an outline";
    const xcb_window_t client = bed->StartTestClient(QStringLiteral("Outlined"), {"--pos", "200,200"});
    ASSERT_TRUE(client);
    const QRect start = OuterRect(client);
    // The window the window manager moves: the client's ancestor that is a child of the root.
    const xcb_window_t frameWindow = bed->TopLevelOf(client);
    X11Owned<xcb_get_geometry_reply_t> frame(
        xcb_get_geometry_reply(bed->Connection(), xcb_get_geometry(bed->Connection(), frameWindow), nullptr));
    ASSERT_TRUE(frame);
    const QPoint frameStart(frame->x, frame->y);

    // Window managers draw the outline with the server grabbed, which holds up every other client
    // (xdotool, and the backend, whose events are not handled until the release): the test talks
    // through connections of its own, exempt from it, and nothing waits on Qt's event loop meanwhile.
    // Even such a connection was seen held up now and then once it sent input during the move, so
    // one sends the input and is never waited on without a time limit, one watches, and a third,
    // idle until then, sends the release once more should the first be held up.
    const auto connect = [this] {
        xcb_connection_t* connection = xcb_connect(bed->Display().toLatin1().constData(), nullptr);
        xcb_test_grab_control(connection, 1);
        free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
        return std::unique_ptr<xcb_connection_t, void (*)(xcb_connection_t*)>(connection, xcb_disconnect);
    };
    const auto input = connect(), watch = connect(), spare = connect();
    for (xcb_connection_t* connection : {input.get(), watch.get(), spare.get()})
        ASSERT_FALSE(xcb_connection_has_error(connection));
    xcb_connection_t* w = watch.get();
    // Whether `connection` is answered within `timeoutMs`.
    const auto answered = [](xcb_connection_t* connection, int timeoutMs) {
        const xcb_get_input_focus_cookie_t cookie = xcb_get_input_focus(connection);
        xcb_flush(connection);
        QDeadlineTimer deadline(timeoutMs);
        while (true) {
            void* reply = nullptr;
            xcb_generic_error_t* error = nullptr;
            if (xcb_poll_for_reply(connection, cookie.sequence, &reply, &error)) {
                free(reply);
                free(error);
                return true;
            }
            if (deadline.hasExpired() || xcb_connection_has_error(connection))
                return false;
            pollfd p{xcb_get_file_descriptor(connection), POLLIN, 0};
            poll(&p, 1, int(qBound(qint64(0), deadline.remainingTime(), qint64(10))));
        }
    };
    const auto fake = [&](xcb_connection_t* connection, uint8_t type, uint8_t detail, const QPoint& p) {
        xcb_test_fake_input(connection, type, detail, XCB_CURRENT_TIME, bed->Root(), int16_t(p.x()), int16_t(p.y()),
                            0);
        xcb_flush(connection);
    };
    // The window manager takes the pointer with a cursor of its own as the move begins; input sent
    // before that would go to the window under the press, and the move would wait forever for
    // its release.
    X11Owned<xcb_xfixes_query_version_reply_t> fixes(
        xcb_xfixes_query_version_reply(w, xcb_xfixes_query_version(w, 4, 0), nullptr));
    ASSERT_TRUE(fixes);
    const auto cursor = [w] {
        X11Owned<xcb_xfixes_get_cursor_image_reply_t> image(
            xcb_xfixes_get_cursor_image_reply(w, xcb_xfixes_get_cursor_image(w), nullptr));
        return image ? image->cursor_serial : 0;
    };
    // Events on the watching connection wait until the frame's places are read.
    const auto cursorChanges = [&](quint32 from) {
        QDeadlineTimer deadline(5000);
        while (cursor() == from) {
            if (deadline.hasExpired())
                return false;
            pollfd p{xcb_get_file_descriptor(w), POLLIN, 0};
            poll(&p, 1, 10);
        }
        return true;
    };
    // Every place the frame goes through until it lands.
    const uint32_t structure = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(w, frameWindow, XCB_CW_EVENT_MASK, &structure);
    // xfwm4 tells a click from a drag by reading the next events itself for a moment, and takes
    // input faster than a hand for a click: the move starts the way a client that draws its own
    // title bar starts it, with _NET_WM_MOVERESIZE while the button is held.
    const QPoint grab = start.center();
    const xcb_atom_t moveResize = bed->Atom("_NET_WM_MOVERESIZE");
    fake(input.get(), XCB_MOTION_NOTIFY, 0, grab);
    ASSERT_TRUE(answered(input.get(), 5000));
    const quint32 before = cursor();
    fake(input.get(), XCB_BUTTON_PRESS, 1, grab);
    answered(input.get(), 3000);
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = client;
    m.type = moveResize;
    const quint32 data[] = {quint32(grab.x()), quint32(grab.y()), 8 /* move */, 1 /* button */, 1 /* application */};
    std::copy(std::begin(data), std::end(data), m.data.data32);
    xcb_send_event(w, 0, bed->Root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(w);
    const bool moving = cursorChanges(before);
    for (int k = 1; k <= 8; ++k)
        fake(input.get(), XCB_MOTION_NOTIFY, 0, grab + QPoint(10, 5) * k);
    fake(input.get(), XCB_BUTTON_RELEASE, 1, grab + QPoint(80, 40));
    if (!answered(input.get(), 3000)) {
        fake(spare.get(), XCB_BUTTON_RELEASE, 1, grab + QPoint(80, 40));
        ASSERT_TRUE(answered(spare.get(), 5000)) << "the window manager holds the server";
    }
    ASSERT_TRUE(moving) << "the window manager took no pointer for the move";

    // Where the frame went until it landed: a window manager that moves the window itself may
    // still be catching up with the motions after the release.
    const QRect landed = start.translated(80, 40);
    QVector<QPoint> passed;
    const auto collect = [&] {
        while (xcb_generic_event_t* e = xcb_poll_for_event(w)) {
            const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(e);
            if ((e->response_type & 0x7f) == XCB_CONFIGURE_NOTIFY && configure->window == frameWindow)
                passed.append(QPoint(configure->x, configure->y));
            free(e);
        }
    };
    QDeadlineTimer deadline(10000);
    while (!passed.contains(frameStart + QPoint(80, 40)) && !deadline.hasExpired()) {
        pollfd p{xcb_get_file_descriptor(w), POLLIN, 0};
        poll(&p, 1, int(qBound(qint64(0), deadline.remainingTime(), qint64(10))));
        collect();
    }
    for (const QPoint& p : passed)
        EXPECT_TRUE(p == frameStart || p == frameStart + QPoint(80, 40))
            << "the window itself moved through " << p.x() << ',' << p.y() << ": no outline";
    ASSERT_TRUE(bed->WaitUntil([&] { return OuterRect(client) == landed; })) << "frame at " << OuterRect(client).x()
                                                                          << ',' << OuterRect(client).y();

    // One begin where the window was, a move step and the end where it landed.
    ASSERT_TRUE(AwaitReport(2, landed)) << Described();
    EXPECT_TRUE(IsMoveDrag(KindsOf(client))) << Described();
    EXPECT_EQ(reports.first().rect, start) << Described();
}

TEST_F(DragTest, CursorPositionIsThePointersPlaceOnTheRoot)
{
    // Corners other than the top left: KWin pushes the pointer a pixel back from a corner that
    // has an action, and its top left opens the overview.
    for (const QPoint& p : {QPoint(123, 456), QPoint(0, 1079), QPoint(1919, 0)}) {
        MoveMouse(p);
        EXPECT_EQ(desktop->CursorPosition(), p);
    }
}

} // namespace
