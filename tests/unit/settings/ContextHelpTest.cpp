// The help line: the first text, the rotation list and its timer, and the texts that follow the
// arranging status and moves of other windows.
#include "ui/ContextHelp.h"

#include "snapshots/Model.h"
#include "support/FakeDesktopTest.h"

#include <QSignalSpy>
#include <QTest>

#include <QSet>

#include <functional>
#include <memory>
#include <utility>

namespace {

/// Stands in for the main window: it reports moves of other windows.
class MovingReporter : public QObject
{
    Q_OBJECT
signals:
    // Emitted by the tests with a window handle; ContextHelp listens to it only after SetUp hands
    // this object over with SetMainWindow, and a move counts only while arranging.
    void MovingHook(WindowHandle window);
};

// The whole rotation list in order. Start must leave GetTips equal to it, its first entry is the
// one text Start publishes, and every rotation pick must be one of these 21.
const QStringList kTips = {
    QStringLiteral("Press CAMERA button to take a snapshot"),
    QStringLiteral("Press SCREEN button to restore current snapshot"),
    QStringLiteral("Press PUZZLE button to automatically arrange windows"),
    QStringLiteral("Press PENCIL button to manually arrange windows"),
    QStringLiteral("Use BACK and FORWARD buttons to cycle snapshots"),
    QStringLiteral("Press RECYCLE BIN button to delete current snapshot"),
    QStringLiteral("(Number of snapshots / MAX snapshots) ---->>"),
    QStringLiteral("Press GEAR button to change settings"),
    QStringLiteral("Press ? button for online help"),
    QStringLiteral("Press GREEN buttons to move selected window"),
    QStringLiteral("Press 2-ARROWS button to send window to the other screen"),
    QStringLiteral("Press ALT+CTRL and a number on the keypad to arrange windows"),
    QStringLiteral("Press ALT+CTRL and 0 on the keypad to send to another screen"),
    QStringLiteral("Press ALT+CTRL and move a window to arrange it"),
    QStringLiteral("Move Brivane near screen edges to tabify it"),
    QStringLiteral("You can change Brivane transparency in the settings"),
    QStringLiteral("You can use mouse wheel to cycle snapshots"),
    QStringLiteral("www.varnelstudio.com"),
    QStringLiteral("Restoring a snapshot will launch all the closed applications"),
    QStringLiteral("You can minimize Brivane to the system tray"),
    QStringLiteral("Click anywhere and drag to move Brivane window"),
};
// Published once when pool arranging is switched on.
const QString kArranging = QStringLiteral("Move windows around to arrange them");
// Published on every move report while arranging, once per report, even when the same text is
// already showing.
const QString kMoving = QStringLiteral("Press the PENCIL again to disable auto-arrangement");

class ContextHelpTest : public FakeDesktopTest
{
protected:
    // The screen and the Model exist before ContextHelp, which takes the model by reference. The
    // recorder is connected before any test calls Start, so even the first text is caught.
    void SetUp() override
    {
        AddPrimaryScreen();
        model = std::make_unique<Model>();
        help = std::make_unique<ContextHelp>(*model);
        help->SetMainWindow(&mainWindow);
        // Appends every published text in order; Take drains the list between checks.
        QObject::connect(help.get(), &ContextHelp::ContextHelpChanged, [this](const QString& text) { published << text; });
    }

    /// Takes what was published since the last call.
    QStringList Take() { return std::exchange(published, {}); }

    // Declared before model and help, so it is destroyed after them, because members are destroyed
    // in reverse order.
    MovingReporter mainWindow;
    // Owned here and declared before help, so ContextHelp, which holds a reference to it, is
    // destroyed first.
    std::unique_ptr<Model> model;
    std::unique_ptr<ContextHelp> help;
    QStringList published;
};

// Before Start nothing is published, even with arranging on and a move reported. Start publishes
// exactly one text and starts a repeating timer. A second Start publishes nothing and does not
// append the list again.
TEST_F(ContextHelpTest, StartPublishesTheFirstTextOnceAndStartsTheRotation)
{
    EXPECT_FALSE(help->GetRotationTimer().isActive());
    model->SetPoolArranging(true);
    emit mainWindow.MovingHook(7);
    EXPECT_TRUE(Take().isEmpty()) << "nothing before Start";

    help->Start();
    EXPECT_EQ(Take(), QStringList{QStringLiteral("Press CAMERA button to take a snapshot")});
    EXPECT_EQ(help->GetTips(), kTips);
    EXPECT_TRUE(help->GetRotationTimer().isActive());
    // 10000 ms, the ten seconds that TheTimerDrivesTheRotation shortens to one.
    EXPECT_EQ(help->GetRotationTimer().interval(), 10000);
    EXPECT_FALSE(help->GetRotationTimer().isSingleShot());

    // A repeated Start must neither publish nor grow the list: it stays at 21 entries, not 42.
    help->Start();
    EXPECT_TRUE(Take().isEmpty());
    EXPECT_EQ(help->GetTips().size(), 21);
}

TEST_F(ContextHelpTest, TextsFollowTheStatusAndMovesOfOtherWindows)
{
    help->Start();
    // Drops the first tip, so each step sees only what it caused itself.
    Take();
    struct Step {
        const char* what;
        std::function<void()> act;
        QStringList expected; // "<tip>" stands for any rotation tip
    };
    // The status carries over from step to step, so the order matters. While arranging, a tick
    // publishes nothing and each move publishes kMoving. Switching off, a tick while idle and a
    // repeated idle announcement each publish one tip.
    const Step steps[] = {
        {"a move while idle", [&] { emit mainWindow.MovingHook(7); }, {}},
        {"pencil on", [&] { model->SetPoolArranging(true); }, {kArranging}},
        {"a tick while arranging", [&] { help->OnTimeout(); }, {}},
        {"a move while arranging", [&] { emit mainWindow.MovingHook(7); }, {kMoving}},
        {"another move", [&] { emit mainWindow.MovingHook(9); }, {kMoving}},
        {"pencil off", [&] { model->SetPoolArranging(false); }, {QStringLiteral("<tip>")}},
        {"a tick while idle", [&] { help->OnTimeout(); }, {QStringLiteral("<tip>")}},
        {"idle announced again", [&] { model->SetPoolArranging(false); }, {QStringLiteral("<tip>")}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        const QStringList got = Take();
        // The counts are compared first, so the loop below never indexes past either list. On a
        // mismatch the joined texts show what came instead.
        ASSERT_EQ(got.size(), step.expected.size()) << got.join(QLatin1Char('|')).toStdString();
        for (int i = 0; i < got.size(); ++i) {
            // The placeholder accepts any entry of kTips, because the tip is picked at random.
            if (step.expected[i] == QLatin1String("<tip>"))
                EXPECT_TRUE(kTips.contains(got[i])) << got[i].toStdString();
            else
                EXPECT_EQ(got[i], step.expected[i]);
        }
    }
}

TEST_F(ContextHelpTest, RotationPicksFromTheWholeList)
{
    help->Start();
    Take();
    // While idle each OnTimeout publishes exactly one tip, so 400 calls must give 400 texts.
    for (int i = 0; i < 400; ++i)
        help->OnTimeout();
    const QStringList got = Take();
    ASSERT_EQ(got.size(), 400);
    QSet<QString> seen;
    for (const QString& tip : got) {
        EXPECT_TRUE(kTips.contains(tip)) << tip.toStdString();
        seen.insert(tip);
    }
    // 400 uniform picks miss one of 21 tips with a probability far below one in a million.
    EXPECT_EQ(seen.size(), kTips.size());
}

TEST_F(ContextHelpTest, TheTimerDrivesTheRotation)
{
    help->Start();
    Take();
    // Created after Take, so it sees only the tick the timer delivers.
    QSignalSpy spy(help.get(), &ContextHelp::ContextHelpChanged);
    help->GetRotationTimer().setInterval(1); // a tick now instead of in ten seconds
    // Waits up to 5 s for the event loop to fire the shortened timer. This shows that the timer
    // itself, not only a direct OnTimeout call, drives the rotation.
    ASSERT_TRUE(spy.wait(5000));
    EXPECT_TRUE(kTips.contains(spy.first().first().toString()));
}

} // namespace

#include "ContextHelpTest.moc"
