// The assignment rules and the key names the settings dialog shows.
#include "desktop/HotKeyConfiguration.h"

#include <gtest/gtest.h>

namespace {

TEST(HotKeyConfigurationTest, DefaultIsAltCtrlWithTheKeypadMirroringTheScreen)
{
    const HotKeyConfiguration config = HotKeyConfiguration::Default();
    EXPECT_EQ(config.GetModifiers(), 3);
    EXPECT_EQ(config.Keys(), (QList<int>{0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69}));
    const int actions[] = {10, 7, 8, 9, 4, 5, 6, 1, 2, 3};
    for (int digit = 0; digit <= 9; ++digit)
        EXPECT_EQ(config.ActionForKey(0x60 + digit), actions[digit]) << "keypad " << digit;
}

TEST(HotKeyConfigurationTest, ReassigningLeftToFMovesTheKey)
{
    HotKeyConfiguration config = HotKeyConfiguration::Default();
    config.Reassign(config.KeyForAction(4), 'F', 4);
    EXPECT_EQ(config.ActionForKey(0x46), 4);
    EXPECT_EQ(config.ActionForKey(0x64), 0);
    EXPECT_FALSE(config.Keys().contains(0x64));
    EXPECT_EQ(config.ActionLabel(4), QStringLiteral("F key"));
}

TEST(HotKeyConfigurationTest, TakingAnotherActionsKeyLeavesThatActionNotAssigned)
{
    HotKeyConfiguration config = HotKeyConfiguration::Default();
    // Up takes keypad 4, Left's key: Up's keypad 8 goes, Left has none left.
    config.Reassign(config.KeyForAction(2), 0x64, 2);
    EXPECT_EQ(config.KeyForAction(4), 0);
    EXPECT_EQ(config.ActionLabel(4), QStringLiteral("Not assigned"));
    EXPECT_EQ(config.ActionLabel(2), QStringLiteral("Numeric keypad 4 key"));
    EXPECT_EQ(config.ActionForKey(0x68), 0);
}

TEST(HotKeyConfigurationTest, ReassignKeepsAnOldKeyThatServesAnotherAction)
{
    HotKeyConfiguration config = HotKeyConfiguration::Default();
    // 0x64 is Left's, not Up's: it stays as it is.
    config.Reassign(0x64, 'U', 2);
    EXPECT_EQ(config.ActionForKey(0x64), 4);
    EXPECT_EQ(config.ActionForKey('U'), 2);
    // Up now has two keys; the lowest code answers.
    EXPECT_EQ(config.KeyForAction(2), 'U');
}

TEST(HotKeyConfigurationTest, KeyForActionAnswersTheLowestCodeOrZero)
{
    HotKeyConfiguration config;
    EXPECT_EQ(config.KeyForAction(4), 0);
    EXPECT_EQ(config.ActionLabel(4), QStringLiteral("Not assigned"));
    config.Assign(0x74, 4);
    config.Assign(0x25, 4);
    config.Assign(0x25, 6); // replaces the key's action
    EXPECT_EQ(config.KeyForAction(4), 0x74);
    EXPECT_EQ(config.KeyForAction(6), 0x25);
    // F5 has no name: its label is empty, not "Not assigned".
    EXPECT_EQ(config.ActionLabel(4), QString());
}

TEST(HotKeyConfigurationTest, KeyNames)
{
    const struct
    {
        int key;
        const char* name;
    } cases[] = {
        {0x01, "Left mouse button"},   {0x03, "Control-break processing"}, {0x0C, "CLEAR key"},
        {0x12, "ALT ke"},              {0x15, "IME Hangul mode"},          {0x1B, "ESC key"},
        {0x1F, "IME mode change request"}, {0x20, "SPACEBAR"},             {0x2C, "PRINT SCREEN key"},
        {0x30, "0 key"},               {0x39, "9 key"},                    {0x41, "A key"},
        {0x5A, "Z key"},               {0x5F, "Computer Sleep key"},       {0x60, "Numeric keypad 0 key"},
        {0x69, "Numeric keypad 9 key"}, {0x6E, "Decimal key"},
        // No name: gaps in the table, the divide key, function keys and beyond.
        {0x07, ""}, {0x16, ""}, {0x3A, ""}, {0x40, ""}, {0x5E, ""}, {0x6F, ""}, {0x70, ""}, {0xBA, ""},
        {0, ""}, {-1, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HotKeyConfiguration::KeyName(c.key), QString::fromLatin1(c.name)) << std::hex << c.key;

    int named = 0;
    for (int key = 0; key < 0x100; ++key)
        named += HotKeyConfiguration::KeyName(key).isEmpty() ? 0 : 1;
    EXPECT_EQ(named, 95);
}

} // namespace
