// Reassigning a hotkey on the real desktop, driven in this process as the settings dialog will:
// the X11 backend, the Model and the main window's dispatch wired as in the program.
#include "desktop/PlatformWindowSystem.h"
#include "snapshots/Model.h"
#include "ui/MyMainWindow.h"

#include "XTestBed.h"

#include <gtest/gtest.h>

#include <X11/keysym.h>
#include <xcb/xcb_keysyms.h>

#include <cstdlib>
#include <memory>
#include <ostream>

// Rectangles in failure messages.
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

class Host : public ModelHost
{
public:
    explicit Host(WindowHandle w) : window(w) {}
    WindowHandle MainWindowHandle() const override { return window; }
    void ApplyShape(Shape, Shape) override {}
    void ApplyAlwaysOnTop(bool) override {}

private:
    WindowHandle window;
};

struct FreeDeleter
{
    void operator()(void* p) const { std::free(p); }
};

TEST(ReassignHotkeysTest, AfterReassigningLeftToFCtrlAltFMovesTheWindowAndKeypad4IsReleased)
{
    XTestBed bed;
    QString error;
    ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
    const xcb_window_t subject = bed.StartTestClient(QStringLiteral("Subject"), {QStringLiteral("--size"), QStringLiteral("500x400")});
    ASSERT_NE(subject, 0u);

    std::unique_ptr<WindowSystem> desktop = CreatePlatformWindowSystem(error);
    ASSERT_TRUE(desktop) << error.toStdString();
    WindowSystem::SetCurrent(desktop.get());
    Model& model = Model::Instance();
    MyMainWindow window;
    Host host(WindowHandle(window.winId()));
    model.SetApplication(&host);
    QObject::connect(desktop.get(), &WindowSystem::ForegroundChanged, &model, &Model::OnForegroundChanged);
    QObject::connect(desktop.get(), &WindowSystem::HotkeyMessage, &window, &MyMainWindow::OnHotkeyMessage);
    QObject::connect(&window, &MyMainWindow::HotkeyPressed, &model, &Model::ExecuteHotkey);

    bed.Activate(subject);
    ASSERT_TRUE(bed.WaitUntil([&] { return model.GetSelectedWindow() == subject; }, 10000));
    ASSERT_TRUE(model.RegisterHotkeys());

    const auto key = [&bed](const char* keys) {
        ASSERT_EQ(bed.Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)}), 0) << keys;
    };
    const auto waitForFrame = [&](const QRect& expected) {
        bed.WaitUntil([&] { return bed.FrameGeometry(subject) == expected; }, 10000);
        return bed.FrameGeometry(subject);
    };
    const QRect half(0, 0, 959, 1079), third(0, 0, 639, 1079), twoThirds(0, 0, 1279, 1079);

    key("ctrl+alt+KP_4");
    EXPECT_EQ(waitForFrame(half), half);

    HotKeyConfiguration& hotkeys = model.GetHotKeyConfiguration();
    hotkeys.Reassign(hotkeys.KeyForAction(4), 'F', 4);
    EXPECT_TRUE(model.RegisterHotkeys());

    // Keypad 4 is free for other clients again; F is held.
    xcb_connection_t* other = xcb_connect(bed.Display().toLatin1().constData(), nullptr);
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(other);
    const auto canGrab = [&](xcb_keysym_t keysym) {
        std::unique_ptr<xcb_keycode_t, FreeDeleter> codes(xcb_key_symbols_get_keycode(symbols, keysym));
        const quint16 mask = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
        std::unique_ptr<xcb_generic_error_t, FreeDeleter> refused(xcb_request_check(
            other, xcb_grab_key_checked(other, 0, bed.Root(), mask, codes.get()[0], XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC)));
        if (!refused)
            xcb_ungrab_key(other, codes.get()[0], bed.Root(), mask);
        return !refused;
    };
    EXPECT_TRUE(canGrab(XK_KP_4));
    EXPECT_FALSE(canGrab(XK_f));
    xcb_key_symbols_free(symbols);
    xcb_disconnect(other);

    key("ctrl+alt+f");
    EXPECT_EQ(waitForFrame(third), third);
    // Keypad 4 does nothing now, so F goes on with Left's cycle.
    key("ctrl+alt+KP_4");
    key("ctrl+alt+f");
    EXPECT_EQ(waitForFrame(twoThirds), twoThirds);

    model.SetApplication(nullptr);
    WindowSystem::SetCurrent(nullptr);
}

} // namespace
