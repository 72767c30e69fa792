// Started with a German LANG, the program speaks German: its exit question, asked when the window
// manager closes the main window, carries the German title.
#include "RunningBrivane.h"
#include "XTestBed.h"

#include <gtest/gtest.h>

namespace {
TEST(Translations, WithAGermanLangTheExitQuestionIsGerman)
{
    XTestBed bed;
    QString error;
    ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
    // LANG alone chooses the language, as in a plain German session.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
        qunsetenv(variable);
    qputenv("LANG", "de_DE.UTF-8");
    RunningBrivane program(bed);
    ASSERT_TRUE(program.Start(&error)) << error.toStdString();
    const xcb_window_t main = bed.FindWindow(QStringLiteral("Brivane"));
    ASSERT_NE(main, 0u);

    // The window manager closes the main window, as its close button would.
    ASSERT_EQ(bed.Run(QStringLiteral("wmctrl"), {"-i", "-c", QStringLiteral("0x%1").arg(main, 0, 16)}), 0);
    xcb_window_t question = 0;
    ASSERT_TRUE(bed.WaitUntil(
        [&] { return (question = bed.FindWindow(QStringLiteral("Programm beenden"))) != 0 && bed.IsManaged(question); },
        15000))
        << "no German exit question";
    EXPECT_EQ(bed.FindWindow(QStringLiteral("Application exit")), 0u);

    // Escape answers yes: the program ends.
    bed.Activate(question);
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.ActiveWindow() == question; }));
    ASSERT_TRUE(bed.Key(QStringLiteral("Escape")));
    EXPECT_TRUE(bed.WaitUntil([&] { return !program.IsRunning(); }, 15000));
}
} // namespace
