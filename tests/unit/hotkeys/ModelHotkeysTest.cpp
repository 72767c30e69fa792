// From a hotkey press to the Model's action, on the fake desktop: registration and its call
// sequence, the main window's dispatch (Escape, modifier mask) and the table being edited.
#include "snapshots/Model.h"
#include "ui/MyMainWindow.h"

#include "support/FakeDesktopTest.h"
#include "support/RecordingModelHost.h"

#include <QSignalSpy>

#include <memory>

namespace {

constexpr WindowHandle kMainWindow = 0x999;

// A desktop with one application window selected, and the running program's wiring from the
// platform's hotkey message through the main window to the Model.
class ModelHotkeysTest : public FakeDesktopTest
{
protected:
    void SetUp() override
    {
        AddPrimaryScreen();
        AddSecondScreen();
        editor = AddAppWindow(QStringLiteral("Editor"), PlatformRect{100, 100, 900, 700});
        model = std::make_unique<Model>();
        model->SetApplication(&host);
        model->OnForegroundChanged(editor);
        QObject::connect(&desktop, &WindowSystem::HotkeyMessage, &window, &MyMainWindow::OnHotkeyMessage);
        QObject::connect(&window, &MyMainWindow::HotkeyPressed, model.get(), &Model::ExecuteHotkey);
    }

    QStringList HotkeyCalls() const
    {
        return desktop.CallsMatching({QStringLiteral("RegisterHotKey"), QStringLiteral("UnregisterHotKey")});
    }
    /// The position the editor was last sent to; 0 when no command has moved it.
    int LastPosition() const
    {
        QPair<int, int> cycle;
        return model->PositionCycleOf(editor, cycle) ? cycle.first : 0;
    }

    RecordingModelHost host{kMainWindow};
    WindowHandle editor = 0;
    std::unique_ptr<Model> model;
    MyMainWindow window;
};

TEST_F(ModelHotkeysTest, RegisteringUnregistersExactlyWhatWasRegisteredBefore)
{
    EXPECT_TRUE(model->RegisterHotkeys());
    QStringList expected;
    for (int key = 0x60; key <= 0x69; ++key)
        expected << QStringLiteral("RegisterHotKey(0x999, %1, 3, %1)").arg(key);
    EXPECT_EQ(HotkeyCalls(), expected);

    desktop.ClearCalls();
    HotKeyConfiguration& hotkeys = model->GetHotKeyConfiguration();
    hotkeys.Reassign(hotkeys.KeyForAction(4), 'F', 4);
    EXPECT_TRUE(model->RegisterHotkeys());
    expected.clear();
    for (int key = 0x60; key <= 0x69; ++key)
        expected << QStringLiteral("UnregisterHotKey(0x999, %1)").arg(key);
    for (int key : {0x46, 0x60, 0x61, 0x62, 0x63, 0x65, 0x66, 0x67, 0x68, 0x69})
        expected << QStringLiteral("RegisterHotKey(0x999, %1, 3, %1)").arg(key);
    EXPECT_EQ(HotkeyCalls(), expected);
}

TEST_F(ModelHotkeysTest, ARefusedKeyFailsTheCallButNotTheOthers)
{
    desktop.SetKeyTaken(0x65, 3);
    EXPECT_FALSE(model->RegisterHotkeys());
    EXPECT_EQ(desktop.RegisteredHotKeys().keys(), (QList<int>{0x60, 0x61, 0x62, 0x63, 0x64, 0x66, 0x67, 0x68, 0x69}));
    // The refused key stays in the assignment; the next registration tries it again.
    EXPECT_TRUE(model->GetRegisteredHotkeys().Keys().contains(0x65));
    desktop.PressHotKey(0x64, 3);
    EXPECT_EQ(LastPosition(), 4);
}

struct PressCase
{
    const char* what;
    int key;
    quint32 modifiers;
    int position; // expected last position of the editor, 0 for none
    int escapes;
};

void PrintTo(const PressCase& c, std::ostream* os)
{
    *os << c.what;
}

class HotkeyPressTest : public ModelHotkeysTest, public testing::WithParamInterface<PressCase>
{
};

TEST_P(HotkeyPressTest, ActsOnlyWithMatchingModifiersAndNeverForEscape)
{
    const PressCase& c = GetParam();
    model->GetHotKeyConfiguration().Assign(0x1B, 6);
    model->RegisterHotkeys();
    QSignalSpy escapes(&window, &MyMainWindow::EscPressed);
    QSignalSpy hotkeys(&window, &MyMainWindow::HotkeyPressed);
    desktop.PressHotKey(c.key, c.modifiers);
    EXPECT_EQ(LastPosition(), c.position);
    EXPECT_EQ(escapes.count(), c.escapes);
    EXPECT_EQ(hotkeys.count(), c.position != 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Presses, HotkeyPressTest,
                         testing::Values(PressCase{"AltCtrlKeypad4", 0x64, 3, 4, 0},
                                         PressCase{"OneSharedBitIsEnough", 0x68, 1, 2, 0},
                                         PressCase{"ShiftSharesNoBit", 0x66, 4, 0, 0},
                                         PressCase{"NoModifiers", 0x66, 0, 0, 0},
                                         PressCase{"EscapeEvenWithAnAction", 0x1B, 3, 0, 1}),
                         [](const testing::TestParamInfo<PressCase>& info) { return std::string(info.param.what); });

TEST_F(ModelHotkeysTest, ActionsFollowTheTableBeingEditedAndRegistrationFollowsApply)
{
    model->RegisterHotkeys();
    HotKeyConfiguration& hotkeys = model->GetHotKeyConfiguration();
    hotkeys.Reassign(hotkeys.KeyForAction(4), 'F', 4);

    // Before Apply: keypad 4 is still grabbed but has no action; F is not grabbed yet.
    desktop.PressHotKey(0x64, 3);
    desktop.PressHotKey('F', 3);
    EXPECT_EQ(LastPosition(), 0);

    model->RegisterHotkeys();
    desktop.PressHotKey(0x64, 3);
    EXPECT_EQ(LastPosition(), 0);
    desktop.PressHotKey('F', 3);
    EXPECT_EQ(LastPosition(), 4);
}

TEST_F(ModelHotkeysTest, RevertDropsEditsThatWereNotRegistered)
{
    model->RegisterHotkeys();
    HotKeyConfiguration& hotkeys = model->GetHotKeyConfiguration();
    hotkeys.Reassign(hotkeys.KeyForAction(4), 'F', 4);
    model->RevertHotkeys();
    EXPECT_EQ(model->GetHotKeyConfiguration().KeyForAction(4), 0x64);
    EXPECT_EQ(model->GetHotKeyConfiguration().ActionForKey('F'), 0);
}

TEST_F(ModelHotkeysTest, KeypadZeroSendsTheSelectedWindowToTheNextScreen)
{
    model->RegisterHotkeys();
    desktop.PressHotKey(0x60, 3);
    // 800x600 at (100,100) on the 1920x1040 work area, scaled onto the 1280x1024 one.
    EXPECT_EQ(desktop.Find(editor)->rect, (PlatformRect{1987, 98, 1987 + 532, 98 + 590}));
    EXPECT_EQ(LastPosition(), 0); // the cycles are left alone
}

TEST_F(ModelHotkeysTest, TheMainWindowNeverBecomesTheSelectedWindow)
{
    model->OnForegroundChanged(kMainWindow);
    EXPECT_EQ(model->GetSelectedWindow(), editor);
    model->RegisterHotkeys();
    desktop.PressHotKey(0x64, 3);
    EXPECT_EQ(LastPosition(), 4);
}

} // namespace
