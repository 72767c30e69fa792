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

TEST_F(HotKeyRegistrationTest, RefusedKeysAreToldAndNeverReleased)
{
    HotKeyConfiguration keys;
    keys.SetModifiers(3);
    keys.Assign(0x61, 1);
    keys.Assign(0x62, 2);
    keys.Assign(0x63, 3);
    desktop.SetKeyTaken(0x61, 3);
    desktop.SetKeyTaken(0x63, 3);

    HotKeyRegistration registration;
    EXPECT_FALSE(registration.Register(0x111, keys));
    EXPECT_EQ(registration.Refused(), (QList<int>{0x61, 0x63}));
    EXPECT_EQ(registration.Registered().Keys(), (QList<int>{0x61, 0x62, 0x63})) << "tried again next time";

    // The next registration gives back only what it holds, and tries the refused keys again.
    desktop.ClearCalls();
    EXPECT_FALSE(registration.Register(0x111, keys));
    EXPECT_EQ(HotkeyCalls(), (QStringList{QStringLiteral("UnregisterHotKey(0x111, 98)"),
                                          QStringLiteral("RegisterHotKey(0x111, 97, 3, 97)"),
                                          QStringLiteral("RegisterHotKey(0x111, 98, 3, 98)"),
                                          QStringLiteral("RegisterHotKey(0x111, 99, 3, 99)")}));
    HotKeyConfiguration other;
    other.SetModifiers(3);
    other.Assign(0x64, 1);
    EXPECT_TRUE(registration.Register(0x111, other));
    EXPECT_TRUE(registration.Refused().isEmpty());
}

} // namespace
