// The key grabber on a real X server: which keys it grabs, under which lock states a press
// reaches it, and how it gives way to grabs of other clients.
#include "desktop/x11/X11KeyGrabber.h"

#include "XTestBed.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QVector>

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xinput.h>

#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>

#include <poll.h>

namespace {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};
template <typename T> using Reply = std::unique_ptr<T, FreeDeleter>;

constexpr quint16 kCtrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
constexpr quint16 kNumLock = XCB_MOD_MASK_2; // the test server's keymap
constexpr quint16 kCapsLock = XCB_MOD_MASK_LOCK;

// A grabber on a connection of its own, as the backend has, and a second client to compete with.
class KeyGrabberTest : public testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
        connection = Connect();
        other = Connect();
        grabber = std::make_unique<X11KeyGrabber>(connection, bed.Root());
    }
    void TearDown() override
    {
        grabber.reset();
        xcb_disconnect(connection);
        xcb_disconnect(other);
    }
    xcb_connection_t* Connect() { return xcb_connect(bed.Display().toLatin1().constData(), nullptr); }

    /// `client`'s passive XInput 2 grab of `keycode` with exactly `mask` on the root; the reply lists
    /// the modifier combinations another client holds already (the grab is kept without them).
    Reply<xcb_input_xi_passive_grab_device_reply_t> XiGrabKey(xcb_connection_t* client, xcb_keycode_t keycode,
                                                                uint32_t mask)
    {
        const uint32_t keyPress = XCB_INPUT_XI_EVENT_MASK_KEY_PRESS;
        return Reply<xcb_input_xi_passive_grab_device_reply_t>(xcb_input_xi_passive_grab_device_reply(
            client,
            xcb_input_xi_passive_grab_device(client, XCB_CURRENT_TIME, bed.Root(), XCB_NONE, keycode,
                                             XCB_INPUT_DEVICE_ALL_MASTER, 1, 1, XCB_INPUT_GRAB_TYPE_KEYCODE,
                                             XCB_INPUT_GRAB_MODE_22_ASYNC, XCB_INPUT_GRAB_MODE_22_ASYNC, 0, &keyPress,
                                             &mask),
            nullptr));
    }
    /// Whether `client` can grab the key with exactly `mask`, through the core protocol and through
    /// XInput 2 (where mutter grabs its shortcuts), and then releases it again.
    bool CanGrab(xcb_connection_t* client, xcb_keysym_t keysym, quint16 mask)
    {
        const xcb_keycode_t keycode = bed.Keycode(keysym);
        free(xcb_input_xi_query_version_reply(client, xcb_input_xi_query_version(client, 2, 2), nullptr));
        const uint32_t modifiers = mask;
        Reply<xcb_input_xi_passive_grab_device_reply_t> xi = XiGrabKey(client, keycode, mask);
        xcb_input_xi_passive_ungrab_device(client, bed.Root(), keycode, XCB_INPUT_DEVICE_ALL_MASTER, 1,
                                           XCB_INPUT_GRAB_TYPE_KEYCODE, &modifiers);
        if (!xi || xi->num_modifiers > 0)
            return false;
        Reply<xcb_generic_error_t> error(xcb_request_check(
            client, xcb_grab_key_checked(client, 0, bed.Root(), mask, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        if (error)
            return false;
        // A round trip: the key is free again for other clients once this returns.
        xcb_ungrab_key(client, keycode, bed.Root(), mask);
        free(xcb_get_input_focus_reply(client, xcb_get_input_focus(client), nullptr));
        return true;
    }
    /// Why a test of these Ctrl+Alt keys cannot run here: the window manager holds one of them
    /// as its own shortcut (xfwm4 holds Ctrl+Alt+keypad). Empty when it holds none.
    std::string HeldByWindowManager(std::initializer_list<xcb_keysym_t> keysyms)
    {
        for (xcb_keysym_t keysym : keysyms) {
            if (!CanGrab(other, keysym, kCtrlAlt))
                return bed.WindowManager().toStdString() + " holds Ctrl+Alt with keysym 0x" +
                       QByteArray::number(quint32(keysym), 16).toStdString() + " as its own shortcut";
        }
        return {};
    }
    void Key(const char* keys)
    {
        ASSERT_TRUE(bed.Key(QString::fromLatin1(keys))) << keys;
    }
    quint16 Locks()
    {
        Reply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(bed.Connection(), xcb_query_pointer(bed.Connection(), bed.Root()), nullptr));
        return pointer ? pointer->mask & (kNumLock | kCapsLock) : 0;
    }
    void SetLocks(quint16 locks)
    {
        if ((Locks() ^ locks) & kNumLock)
            Key("Num_Lock");
        if ((Locks() ^ locks) & kCapsLock)
            Key("Caps_Lock");
        ASSERT_EQ(Locks(), locks);
    }
    /// The next event of `type` (a key press, or an extension's generic event) on the grabber's
    /// connection; null when none comes within the timeout.
    Reply<xcb_generic_event_t> NextEvent(uint8_t type, int timeoutMs = 10000)
    {
        QDeadlineTimer deadline(timeoutMs);
        while (true) {
            while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
                Reply<xcb_generic_event_t> owned(event);
                if ((event->response_type & 0x7f) == type)
                    return owned;
            }
            if (deadline.hasExpired())
                return nullptr;
            pollfd p{xcb_get_file_descriptor(connection), POLLIN, 0};
            poll(&p, 1, int(qMax<qint64>(1, deadline.remainingTime())));
        }
    }
    bool NextPress(xcb_key_press_event_t& press)
    {
        Reply<xcb_generic_event_t> event = NextEvent(XCB_KEY_PRESS);
        if (event)
            press = *reinterpret_cast<xcb_key_press_event_t*>(event.get());
        return event != nullptr;
    }

    XTestBed bed;
    xcb_connection_t* connection = nullptr;
    xcb_connection_t* other = nullptr;
    std::unique_ptr<X11KeyGrabber> grabber;
};

TEST_F(KeyGrabberTest, AKeypadHotkeyArrivesUnderEveryLockState)
{
    if (const std::string held = HeldByWindowManager({XK_KP_4}); !held.empty())
        GTEST_SKIP() << held;
    ASSERT_TRUE(grabber->Register(0x64, 3, 0x64));
    const struct
    {
        quint16 locks;
        const char* keys; // one key: xdotool keeps the lock state that gives this keysym
    } cases[] = {
        {0, "ctrl+alt+KP_Left"},
        {kNumLock, "ctrl+alt+KP_4"},
        {kCapsLock, "ctrl+alt+KP_Left"},
        {kCapsLock | kNumLock, "ctrl+alt+KP_4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        SetLocks(c.locks);
        Key(c.keys);
        xcb_key_press_event_t press{};
        ASSERT_TRUE(NextPress(press));
        EXPECT_EQ(press.state & (kNumLock | kCapsLock), c.locks);
        int id = 0;
        quint32 modifiers = 0;
        EXPECT_TRUE(grabber->HandleKeyPress(&press, id, modifiers));
        EXPECT_EQ(id, 0x64);
        EXPECT_EQ(modifiers, 3u);
    }
}

TEST_F(KeyGrabberTest, APressMeetingTheXInputProbeOfARegistrationStillArrives)
{
    if (const std::string held = HeldByWindowManager({XK_KP_4}); !held.empty())
        GTEST_SKIP() << held;
    ASSERT_TRUE(grabber->Register(0x64, 3, 0x64));
    // Registering a key grabs it through XInput 2 for a moment, to see whether another client
    // holds it there. A press the server handles in that moment goes to that grab, ahead of the
    // core one: held here for as long as the press takes.
    const xcb_keycode_t keypad4 = bed.Keycode(XK_KP_4);
    Reply<xcb_input_xi_passive_grab_device_reply_t> probe = XiGrabKey(connection, keypad4, kCtrlAlt);
    ASSERT_TRUE(probe && probe->num_modifiers == 0);
    SetLocks(0);
    Key("ctrl+alt+KP_Left");
    Reply<xcb_generic_event_t> event = NextEvent(XCB_GE_GENERIC);
    ASSERT_TRUE(event);
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event.get());
    int id = 0;
    quint32 modifiers = 0;
    EXPECT_TRUE(grabber->HandleInputKeyPress(generic, id, modifiers));
    EXPECT_EQ(id, 0x64);
    EXPECT_EQ(modifiers, 3u);
    // The release that ends that grab is no second press.
    xcb_input_key_press_event_t release = *reinterpret_cast<const xcb_input_key_press_event_t*>(generic);
    release.event_type = XCB_INPUT_KEY_RELEASE;
    EXPECT_FALSE(grabber->HandleInputKeyPress(reinterpret_cast<const xcb_ge_generic_event_t*>(&release), id, modifiers));
}

TEST_F(KeyGrabberTest, LettersDigitsAndNamedKeysArriveWithTheirIds)
{
    const struct
    {
        int virtualKey;
        const char* keys;
        xcb_keysym_t keysym;
    } cases[] = {
        {'F', "ctrl+alt+f", XK_f},           {'7', "ctrl+alt+7", XK_7},
        {0x25, "ctrl+alt+Left", XK_Left},    {0x21, "ctrl+alt+Prior", XK_Prior},
        {0x0D, "ctrl+alt+Return", XK_Return}, {0x24, "ctrl+alt+Home", XK_Home},
        {0xBC, "ctrl+alt+comma", XK_comma},
    };
    // A key the window manager holds itself (workspace switching on Ctrl+Alt+Left, say) is
    // refused, never half grabbed; the others arrive.
    QVector<bool> held;
    for (const auto& c : cases)
        held.append(!HeldByWindowManager({c.keysym}).empty());
    for (int i = 0; i < held.size(); ++i)
        ASSERT_EQ(grabber->Register(cases[i].virtualKey, 3, cases[i].virtualKey), !held[i]) << cases[i].keys;
    ASSERT_TRUE(held.contains(false)) << "the window manager holds every key of the table";
    for (int i = 0; i < held.size(); ++i) {
        const auto& c = cases[i];
        if (held[i])
            continue;
        SCOPED_TRACE(c.keys);
        Key(c.keys);
        xcb_key_press_event_t press{};
        ASSERT_TRUE(NextPress(press));
        int id = 0;
        quint32 modifiers = 0;
        EXPECT_TRUE(grabber->HandleKeyPress(&press, id, modifiers));
        EXPECT_EQ(id, c.virtualKey);
    }
}

TEST_F(KeyGrabberTest, OnlyTheRegisteredModifiersMatch)
{
    if (const std::string held = HeldByWindowManager({XK_KP_4, XK_KP_6}); !held.empty())
        GTEST_SKIP() << held;
    ASSERT_TRUE(grabber->Register(0x64, 3, 0x64));
    xcb_key_press_event_t press{};
    press.response_type = XCB_KEY_PRESS;
    press.detail = bed.Keycode(XK_KP_4);
    const struct
    {
        quint16 state;
        bool matches;
    } cases[] = {
        {kCtrlAlt, true},
        {kCtrlAlt | kNumLock | kCapsLock | XCB_BUTTON_MASK_1, true},
        {kCtrlAlt | XCB_MOD_MASK_SHIFT, false},
        {XCB_MOD_MASK_CONTROL, false},
        {0, false},
    };
    for (const auto& c : cases) {
        press.state = c.state;
        int id = 0;
        quint32 modifiers = 0;
        EXPECT_EQ(grabber->HandleKeyPress(&press, id, modifiers), c.matches) << std::hex << c.state;
    }
    press.state = kCtrlAlt;
    press.detail = bed.Keycode(XK_KP_6);
    int id = 0;
    quint32 modifiers = 0;
    EXPECT_FALSE(grabber->HandleKeyPress(&press, id, modifiers));
}

TEST_F(KeyGrabberTest, AKeyAnotherClientHoldsIsRefusedWholeAndTheOthersRegister)
{
    if (const std::string held = HeldByWindowManager({XK_KP_4, XK_KP_5, XK_KP_6}); !held.empty())
        GTEST_SKIP() << held;
    // The other client holds keypad 5 only with NumLock on, through the core protocol or through
    // XInput 2 (which a core grab does not see); the grabber must not keep the rest.
    const xcb_keycode_t keypad5 = bed.Keycode(XK_KP_5);
    const uint32_t numLocked = kCtrlAlt | kNumLock;
    for (const bool xinput2 : {false, true}) {
        SCOPED_TRACE(xinput2 ? "XInput 2 grab" : "core grab");
        if (xinput2) {
            free(xcb_input_xi_query_version_reply(other, xcb_input_xi_query_version(other, 2, 2), nullptr));
            Reply<xcb_input_xi_passive_grab_device_reply_t> held = XiGrabKey(other, keypad5, numLocked);
            ASSERT_TRUE(held && held->num_modifiers == 0);
        } else {
            Reply<xcb_generic_error_t> refused(xcb_request_check(
                other, xcb_grab_key_checked(other, 0, bed.Root(), numLocked, keypad5, XCB_GRAB_MODE_ASYNC,
                                            XCB_GRAB_MODE_ASYNC)));
            ASSERT_FALSE(refused);
        }

        EXPECT_TRUE(grabber->Register(0x64, 3, 0x64));
        EXPECT_FALSE(grabber->Register(0x65, 3, 0x65));
        EXPECT_TRUE(grabber->Register(0x66, 3, 0x66));

        xcb_connection_t* third = Connect();
        for (quint16 locks : {quint16(0), kCapsLock, quint16(kCapsLock | kNumLock)})
            EXPECT_TRUE(CanGrab(third, XK_KP_5, kCtrlAlt | locks)) << "left grabbed with locks " << locks;
        EXPECT_FALSE(CanGrab(third, XK_KP_6, kCtrlAlt));
        xcb_disconnect(third);

        SetLocks(0);
        Key("ctrl+alt+KP_Right");
        xcb_key_press_event_t press{};
        ASSERT_TRUE(NextPress(press));
        int id = 0;
        quint32 modifiers = 0;
        EXPECT_TRUE(grabber->HandleKeyPress(&press, id, modifiers));
        EXPECT_EQ(id, 0x66);

        grabber->Unregister(0x64);
        grabber->Unregister(0x66);
        if (xinput2)
            xcb_input_xi_passive_ungrab_device(other, bed.Root(), keypad5, XCB_INPUT_DEVICE_ALL_MASTER, 1,
                                               XCB_INPUT_GRAB_TYPE_KEYCODE, &numLocked);
        else
            xcb_ungrab_key(other, keypad5, bed.Root(), numLocked);
        free(xcb_get_input_focus_reply(other, xcb_get_input_focus(other), nullptr));
    }
}

TEST_F(KeyGrabberTest, UnregisterReleasesEveryLockCombination)
{
    if (const std::string held = HeldByWindowManager({XK_KP_4, XK_f}); !held.empty())
        GTEST_SKIP() << held;
    ASSERT_TRUE(grabber->Register(0x64, 3, 0x64));
    ASSERT_TRUE(grabber->Register(0x46, 3, 'F'));
    for (quint16 locks : {quint16(0), kNumLock, kCapsLock, quint16(kCapsLock | kNumLock)})
        EXPECT_FALSE(CanGrab(other, XK_KP_4, kCtrlAlt | locks));

    EXPECT_TRUE(grabber->Unregister(0x64));
    EXPECT_FALSE(grabber->Unregister(0x64));
    // The release reaches the server on the grabber's connection: once a round trip there has
    // ended, another client finds the keys free.
    free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    for (quint16 locks : {quint16(0), kNumLock, kCapsLock, quint16(kCapsLock | kNumLock)})
        EXPECT_TRUE(CanGrab(other, XK_KP_4, kCtrlAlt | locks));
    EXPECT_FALSE(CanGrab(other, XK_f, kCtrlAlt));
}

TEST_F(KeyGrabberTest, CodesWithoutAKeyAreRefused)
{
    for (int virtualKey : {0x00, 0x07, 0x3A, 0x5E, 0xFF, -1})
        EXPECT_FALSE(grabber->Register(virtualKey, 3, virtualKey)) << virtualKey;
}

TEST_F(KeyGrabberTest, ReRegisteringAnIdMovesItsGrab)
{
    if (const std::string held = HeldByWindowManager({XK_KP_4, XK_f}); !held.empty())
        GTEST_SKIP() << held;
    ASSERT_TRUE(grabber->Register(4, 3, 0x64));
    ASSERT_TRUE(grabber->Register(4, 3, 'F'));
    EXPECT_TRUE(CanGrab(other, XK_KP_4, kCtrlAlt));
    EXPECT_FALSE(CanGrab(other, XK_f, kCtrlAlt));
}

} // namespace
