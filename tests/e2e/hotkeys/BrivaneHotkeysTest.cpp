// The running program and real keys: XTEST presses of Ctrl+Alt+keypad keys move the active window
// of another client, whatever the lock keys, and a key another client holds leaves the rest working.
#include "RunningBrivane.h"
#include "XTestBed.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

namespace {

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};

// Lock modifiers as the server holds them now (NumLock is Mod2 on the test server's keymap).
constexpr quint16 kNumLock = XCB_MOD_MASK_2;
constexpr quint16 kCapsLock = XCB_MOD_MASK_LOCK;

// A cell of the Left position on `area` (the first monitor's work area): the left `n`/`d` of it. A
// window ends one pixel short of its cell on the right and at the bottom.
QRect LeftCell(const QRect& area, int n, int d)
{
    return QRect(area.x(), area.y(), area.width() * n / d - 1, area.height() - 1);
}

class BrivaneHotkeysTest : public testing::Test
{
protected:
    /// Starts the X session and the program, then an application window that becomes active.
    /// Each test's first press uses `FirstKey`.
    void StartWith(const XTestBed::Options& options)
    {
        bed = std::make_unique<XTestBed>(options);
        QString error;
        ASSERT_TRUE(bed->Start(&error)) << error.toStdString();
        keypadHeld = KeypadHeldByWindowManager();
        if (!keypadHeld.empty())
            return;
        BeforeProgram();
        program = std::make_unique<RunningBrivane>(*bed);
        ASSERT_TRUE(program->Start(&error)) << error.toStdString();
        subject = bed->StartTestClient(QStringLiteral("Subject"), {QStringLiteral("--size"), QStringLiteral("500x400")});
        ASSERT_NE(subject, 0u);
        bed->Activate(subject);
        ASSERT_TRUE(bed->WaitUntil([this] { return bed->ActiveWindow() == subject; }, 10000));
    }
    /// Runs after the server is up and before the program starts.
    virtual void BeforeProgram() {}
    /// Why the keypad hotkeys cannot work here: the window manager holds them as its own
    /// shortcuts (xfwm4: Ctrl+Alt+keypad switches workspaces). Empty when it does not. Asked before
    /// the program starts; `StartWith` then starts nothing more.
    std::string KeypadHeldByWindowManager()
    {
        const quint16 ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        for (xcb_keysym_t keysym : {XK_KP_4, XK_KP_0}) {
            if (!bed->CanGrabKey(keysym, ctrlAlt))
                return bed->WindowManager().toStdString() +
                       " holds Ctrl+Alt+keypad keys itself: the program tells the user, who chooses others";
        }
        return {};
    }

    /// A test's first hotkey press, repeated until the starting program has grabbed the key.
    void FirstKey(const char* keys, xcb_keysym_t keysym)
    {
        ASSERT_TRUE(program->PressUntilGrabbed(subject, QString::fromLatin1(keys), keysym)) << keys;
    }
    void Key(const char* keys)
    {
        ASSERT_TRUE(bed->Key(QString::fromLatin1(keys))) << keys;
    }
    quint16 Locks()
    {
        std::unique_ptr<xcb_query_pointer_reply_t, FreeDeleter> pointer(xcb_query_pointer_reply(
            bed->Connection(), xcb_query_pointer(bed->Connection(), bed->Root()), nullptr));
        return pointer ? pointer->mask & (kNumLock | kCapsLock) : 0;
    }
    /// Toggles the lock keys until exactly `locks` are on.
    void SetLocks(quint16 locks)
    {
        if ((Locks() ^ locks) & kNumLock)
            Key("Num_Lock");
        if ((Locks() ^ locks) & kCapsLock)
            Key("Caps_Lock");
        ASSERT_EQ(Locks(), locks);
    }
    /// Waits for the subject's frame to become `expected`; the frame seen last otherwise.
    QRect WaitForFrame(const QRect& expected)
    {
        bed->WaitUntil([&] { return bed->FrameGeometry(subject) == expected; }, 10000);
        return bed->FrameGeometry(subject);
    }

    std::unique_ptr<XTestBed> bed;
    std::string keypadHeld;
    std::unique_ptr<RunningBrivane> program;
    xcb_window_t subject = 0;
};

TEST_F(BrivaneHotkeysTest, KeypadLeftCyclesThroughItsCellsWhateverTheLockKeys)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(XTestBed(), "its hotkeys place no window");
    ASSERT_NO_FATAL_FAILURE(StartWith({}));
    if (!keypadHeld.empty())
        GTEST_SKIP() << keypadHeld;
    const QRect area = bed->PanelFreeArea(0);
    const QRect kLeftHalf = LeftCell(area, 1, 2), kLeftThird = LeftCell(area, 1, 3),
                kLeftTwoThirds = LeftCell(area, 2, 3);
    const struct
    {
        quint16 locks;
        // KP_4 and KP_Left are one key. xdotool presses it in the lock state that gives the keysym
        // (NumLock on for KP_4, off for KP_Left), starting from `locks`, and may leave NumLock
        // toggled afterwards; so each step sets its locks first.
        const char* keys;
        QRect frame;
    } steps[] = {
        {kNumLock, "ctrl+alt+KP_4", kLeftHalf},
        {0, "ctrl+alt+KP_Left", kLeftThird},
        {kCapsLock, "ctrl+alt+KP_Left", kLeftTwoThirds},
        {kCapsLock | kNumLock, "ctrl+alt+KP_4", kLeftHalf},
        {kNumLock, "ctrl+alt+KP_4", kLeftThird},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << step.keys << " with locks 0x" << std::hex << step.locks);
        SetLocks(step.locks);
        if (&step == &steps[0])
            FirstKey(step.keys, XK_KP_4);
        else
            Key(step.keys);
        EXPECT_EQ(WaitForFrame(step.frame), step.frame);
    }
}

TEST_F(BrivaneHotkeysTest, KeypadZeroSendsTheWindowToTheNextMonitorAndBack)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(XTestBed(), "its hotkeys place no window");
    XTestBed::Options options;
    options.twoMonitors = true;
    ASSERT_NO_FATAL_FAILURE(StartWith(options));
    if (!keypadHeld.empty())
        GTEST_SKIP() << keypadHeld;
    const QRect first(0, 0, 1920, 1080);
    const QRect second(1920, 0, 1280, 1024);
    ASSERT_TRUE(first.contains(bed->FrameGeometry(subject)));

    FirstKey("ctrl+alt+KP_0", XK_KP_0);
    EXPECT_TRUE(bed->WaitUntil([&] { return second.contains(bed->FrameGeometry(subject)); }, 10000))
        << "frame " << bed->FrameGeometry(subject).x() << "," << bed->FrameGeometry(subject).y();
    Key("ctrl+alt+KP_0");
    EXPECT_TRUE(bed->WaitUntil([&] { return first.contains(bed->FrameGeometry(subject)); }, 10000))
        << "frame " << bed->FrameGeometry(subject).x() << "," << bed->FrameGeometry(subject).y();
}

// Another client holds Ctrl+Alt+keypad 5 (without lock keys) before the program starts.
class HeldKeyTest : public BrivaneHotkeysTest
{
protected:
    void BeforeProgram() override
    {
        other = xcb_connect(bed->Display().toLatin1().constData(), nullptr);
        keypad5 = bed->Keycode(XK_KP_5);
        ASSERT_NE(keypad5, 0);
        ASSERT_TRUE(Grab(0));
    }
    /// Whether the other client can grab Ctrl+Alt+keypad 5 with `locks` (it keeps the grab).
    bool Grab(quint16 locks)
    {
        std::unique_ptr<xcb_generic_error_t, FreeDeleter> error(xcb_request_check(
            other, xcb_grab_key_checked(other, 0, bed->Root(), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | locks, keypad5,
                                        XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        return !error;
    }
    void TearDown() override
    {
        if (other)
            xcb_disconnect(other);
    }
    xcb_connection_t* other = nullptr;
    xcb_keycode_t keypad5 = 0;
};

TEST_F(HeldKeyTest, TheHeldKeyIsRefusedAndTheOthersStillWork)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(XTestBed(), "its hotkeys place no window");
    ASSERT_NO_FATAL_FAILURE(StartWith({}));
    if (!keypadHeld.empty())
        GTEST_SKIP() << keypadHeld;
    const QRect kLeftHalf = LeftCell(bed->PanelFreeArea(0), 1, 2), kLeftThird = LeftCell(bed->PanelFreeArea(0), 1, 3);
    SetLocks(0);
    FirstKey("ctrl+alt+KP_Left", XK_KP_Left);
    EXPECT_EQ(WaitForFrame(kLeftHalf), kLeftHalf);

    // Keypad 5 does nothing, neither with the other client's exact combination nor with NumLock
    // (the program holds no part of a key it was refused) ...
    Key("ctrl+alt+KP_Begin");
    SetLocks(kNumLock);
    Key("ctrl+alt+KP_5");
    // ... so Left, pressed again, goes on with its cycle instead of starting over after Center.
    Key("ctrl+alt+KP_4");
    EXPECT_EQ(WaitForFrame(kLeftThird), kLeftThird);
    EXPECT_TRUE(program->IsRunning());
    // Nor does it keep the lock-key variants of the refused key from other clients.
    for (quint16 locks : {kNumLock, kCapsLock, quint16(kNumLock | kCapsLock)})
        EXPECT_TRUE(Grab(locks)) << "the program holds keypad 5 with locks 0x" << std::hex << locks;
}

} // namespace
