// The registration of the hotkey assignment: a new registration releases what the last one took,
// on the window it took it on, even when the main window got a new native handle in between.
#include "desktop/HotKeyRegistration.h"

#include "support/FakeDesktopTest.h"

namespace {

class HotKeyRegistrationTest : public FakeDesktopTest
{
protected:
    QStringList HotkeyCalls() const
    {
        return desktop.CallsMatching({QStringLiteral("RegisterHotKey"), QStringLiteral("UnregisterHotKey")});
    }
};

TEST_F(HotKeyRegistrationTest, ANewWindowGetsTheKeysAndTheOldOneGivesThemBack)
{
    HotKeyConfiguration first;
    first.SetModifiers(3);
    first.Assign(0x61, 7);
    first.Assign(0x62, 8);
    HotKeyConfiguration second;
    second.SetModifiers(1);
    second.Assign(0x46, 4);

    HotKeyRegistration registration;
    ASSERT_TRUE(registration.Register(0x111, first));
    desktop.ClearCalls();
    ASSERT_TRUE(registration.Register(0x222, second));
    EXPECT_EQ(HotkeyCalls(), (QStringList{QStringLiteral("UnregisterHotKey(0x111, 97)"),
                                          QStringLiteral("UnregisterHotKey(0x111, 98)"),
                                          QStringLiteral("RegisterHotKey(0x222, 70, 1, 70)")}));
    EXPECT_EQ(registration.Registered().Keys(), QList<int>{0x46});
    EXPECT_EQ(desktop.RegisteredHotKeys().keys(), QList<int>{0x46});
}

} // namespace
