// Reassigning a hotkey on the real desktop, driven in this process as the settings dialog will:
// the X11 backend, the Model and the main window's dispatch wired as in the program.
#include "snapshots/Model.h"
#include "ui/MyMainWindow.h"

#include "RealDesktopTest.h"
#include "support/QtPrinters.h"
#include "support/RecordingModelHost.h"

#include <X11/keysym.h>

namespace {

using ReassignHotkeysTest = RealDesktopTest;

TEST_F(ReassignHotkeysTest, AfterReassigningLeftToFCtrlAltFMovesTheWindowAndKeypad4IsReleased)
{
    SKIP_WHERE_THE_WINDOW_MANAGER_TILES(*bed, "its hotkeys place no window");
    const quint16 ctrlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;
    if (!bed->CanGrabKey(XK_KP_4, ctrlAlt))
        GTEST_SKIP() << bed->WindowManager().toStdString() << " holds Ctrl+Alt+keypad keys itself";
    const xcb_window_t subject = bed->StartTestClient(QStringLiteral("Subject"), {QStringLiteral("--size"), QStringLiteral("500x400")});
    ASSERT_NE(subject, 0u);

    Model& model = Model::Instance();
    MyMainWindow window;
    RecordingModelHost host(WindowHandle(window.winId()));
    model.SetApplication(&host);
    QObject::connect(desktop.get(), &WindowSystem::ForegroundChanged, &model, &Model::OnForegroundChanged);
    QObject::connect(desktop.get(), &WindowSystem::HotkeyMessage, &window, &MyMainWindow::OnHotkeyMessage);
    QObject::connect(&window, &MyMainWindow::HotkeyPressed, &model, &Model::ExecuteHotkey);

    // Some window managers (icewm) activate a new window at once, before the model listened: no
    // change is then reported for the activation below, so the model is told what it missed.
    if (bed->ActiveWindow() == subject)
        model.OnForegroundChanged(WindowHandle(subject));
    bed->Activate(subject);
    ASSERT_TRUE(bed->WaitUntil([&] { return model.GetSelectedWindow() == subject; }, 10000));
    ASSERT_TRUE(model.RegisterHotkeys());

    const auto key = [this](const char* keys) { ASSERT_TRUE(bed->Key(QString::fromLatin1(keys))) << keys; };
    const auto waitForFrame = [&](const QRect& expected) {
        bed->WaitUntil([&] { return bed->FrameGeometry(subject) == expected; }, 10000);
        return bed->FrameGeometry(subject);
    };
    // The left cells of the work area (the room the window manager's panels leave).
    const QRect area = bed->PanelFreeArea(0);
    const auto left = [&](int n, int d) { return QRect(area.x(), area.y(), area.width() * n / d - 1, area.height() - 1); };
    const QRect half = left(1, 2), third = left(1, 3), twoThirds = left(2, 3);

    key("ctrl+alt+KP_4");
    EXPECT_EQ(waitForFrame(half), half);

    HotKeyConfiguration& hotkeys = model.GetHotKeyConfiguration();
    hotkeys.Reassign(hotkeys.KeyForAction(4), 'F', 4);
    EXPECT_TRUE(model.RegisterHotkeys());

    // Keypad 4 is free for other clients again; F is held.
    EXPECT_TRUE(bed->CanGrabKey(XK_KP_4, ctrlAlt));
    EXPECT_FALSE(bed->CanGrabKey(XK_f, ctrlAlt));

    key("ctrl+alt+f");
    EXPECT_EQ(waitForFrame(third), third);
    // Keypad 4 does nothing now, so F goes on with Left's cycle.
    key("ctrl+alt+KP_4");
    key("ctrl+alt+f");
    EXPECT_EQ(waitForFrame(twoThirds), twoThirds);

    model.SetApplication(nullptr);
}

} // namespace
