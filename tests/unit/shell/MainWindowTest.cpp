// The main window: its dispatch of hotkeys and drag reports, edge snapping and docking, its shapes
// and the close confirmation.
#include "ShellTest.h"

#include "support/FakeDesktopTest.h"
#include "ui/MyMainWindow.h"

#include <QApplication>
#include <QCursor>
#include <QGraphicsOpacityEffect>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// ---- Dispatch (a bare main window on the fake desktop) -------------------------------------------

class DispatchTest : public FakeDesktopTest
{
protected:
    void SetUp() override
    {
        AddPrimaryScreen();
        Model::Instance(); // measures this desktop
        QObject::connect(&desktop, &WindowSystem::HookReport, &window, &MyMainWindow::OnHookReport);
        auto log = [this](const QString& entry) { return [this, entry] { heard.append(entry); }; };
        QObject::connect(&window, &MyMainWindow::EnterResizingHook,
                         [this](WindowHandle w) { heard.append(QStringLiteral("Enter(%1)").arg(w)); });
        QObject::connect(&window, &MyMainWindow::ResizingHook, [this](const ResizingInfo& info) {
            heard.append(QStringLiteral("Resizing(%1,%2,%3,%4,%5)")
                               .arg(info.rect.left).arg(info.rect.top).arg(info.rect.right).arg(info.rect.bottom).arg(info.hwnd));
        });
        QObject::connect(&window, &MyMainWindow::ExitResizingHook,
                         [this](WindowHandle w) { heard.append(QStringLiteral("Exit(%1)").arg(w)); });
        QObject::connect(&window, &MyMainWindow::MovingHook,
                         [this](WindowHandle w) { heard.append(QStringLiteral("Moving(%1)").arg(w)); });
        QObject::connect(&window, &MyMainWindow::ManualArrangementSwitchOn,
                         [this](bool held) { heard.append(QStringLiteral("Switch(%1)").arg(held)); });
        QObject::connect(&window, &MyMainWindow::EscPressed, log(QStringLiteral("Esc")));
        QObject::connect(&window, &MyMainWindow::HotkeyPressed,
                         [this](quint32 id) { heard.append(QStringLiteral("Hotkey(%1)").arg(id)); });
    }

    MyMainWindow window;
    QStringList heard;
};

TEST_F(DispatchTest, HookReportsBecomeSignalsAfterTheKeysState)
{
    const ResizingInfo info{PlatformRect{10, 20, 310, 220}, 0x42};
    struct Case
    {
        int kind;
        bool ctrl, alt;
        QStringList expected;
    };
    const Case cases[] = {
        {0, true, true, {"Switch(1)", "Resizing(10,20,310,220,66)"}},
        {1, false, false, {"Switch(0)", "Enter(66)"}},
        {2, true, false, {"Switch(0)", "Exit(66)"}},
        {3, false, true, {"Switch(0)", "Moving(66)"}},
        {3, true, true, {"Switch(1)", "Moving(66)"}},
        {4, true, true, {}},
        {-1, true, true, {}},
    };
    for (const Case& c : cases) {
        desktop.SetKeyDown(kVkControl, c.ctrl);
        desktop.SetKeyDown(kVkMenu, c.alt);
        heard.clear();
        emit desktop.HookReport(c.kind, info); // as the drag watcher reports
        EXPECT_EQ(heard, c.expected) << "kind " << c.kind << " ctrl " << c.ctrl << " alt " << c.alt;
    }
}

TEST_F(DispatchTest, EscapeIsNeverAHotkeyAndForeignModifiersAreDropped)
{
    struct Case
    {
        quint32 id, modifiers;
        QStringList expected;
    };
    const Case cases[] = {
        {27, 3, {"Esc"}},
        {27, 0, {"Esc"}}, // Escape needs no modifier match
        {0x64, 3, {"Hotkey(100)"}},
        {0x64, 1, {"Hotkey(100)"}}, // one bit in common is enough
        {0x64, 0, {}},
        {0x64, 4, {}}, // Shift only
    };
    for (const Case& c : cases) {
        heard.clear();
        window.OnHotkeyMessage(c.id, c.modifiers);
        EXPECT_EQ(heard, c.expected) << "id " << c.id << " modifiers " << c.modifiers;
    }
}

// ---- Edge snapping and docking (pure) ------------------------------------------------------------

// A visible main window destroyed at the end of the session goes without being shown again: a
// second map would move it, and its move reaches the screen code.
TEST_F(FakeDesktopTest, ADestroyedVisibleWindowIsNeitherShownNorMovedAgain)
{
    AddPrimaryScreen();
    Model::Instance();
    struct Watch : QObject
    {
        QStringList seen;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Show || event->type() == QEvent::Move)
                seen.append(event->type() == QEvent::Show ? QStringLiteral("Show") : QStringLiteral("Move"));
            return false;
        }
    } watch;
    auto* window = new MyMainWindow;
    window->setGeometry(300, 300, 400, 200);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    window->installEventFilter(&watch);
    delete window;
    EXPECT_EQ(watch.seen, QStringList());
}

TEST(EdgeSnappingTest, TopLeftAndRightEdgesAttractWithinFortyNinePixels)
{
    const QRect work(0, 0, 1920, 1040); // right() 1919, bottom() 1039
    const int width = 760;
    struct Case
    {
        QPoint p, expected;
    };
    const Case cases[] = {
        {{500, 49}, {500, 0}},        // 49 below the top snaps
        {{500, 50}, {500, 50}},       // 50 does not
        {{500, -30}, {500, 0}},       // above the work area
        {{500, 1040}, {500, 0}},      // below its last row (on the task bar)
        {{500, 1039}, {500, 1039}},   // the last row is inside: the bottom never snaps
        {{49, 300}, {0, 300}},        // left
        {{50, 300}, {50, 300}},
        {{-20, 300}, {0, 300}},
        {{1919 - 760 - 49, 300}, {1159, 300}}, // right side 49 short of the last column
        {{1919 - 760 - 50, 300}, {1109, 300}},
        {{1919 - 760 + 49, 300}, {1159, 300}}, // 49 beyond it
        {{30, 20}, {0, 0}},           // corner
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyMainWindow::SnappedPosition(c.p, width, work), c.expected) << c.p.x() << "," << c.p.y();

    // Snapped right, the window ends one pixel short of the work area's border.
    const QPoint right = MyMainWindow::SnappedPosition({1150, 300}, width, work);
    EXPECT_EQ(right.x() + width, work.x() + work.width() - 1);
}

TEST(EdgeSnappingTest, DockedEdgePrefersTopThenLeftThenRightAndNeverBottom)
{
    const QRect work(100, 50, 1800, 1000); // left 100, top 50, right 1899
    struct Case
    {
        QPoint p;
        int expected;
    };
    const Case cases[] = {
        {{100, 50}, MyMainWindow::EdgeTop}, // top-left corner: top
        {{1899 - 760, 50}, MyMainWindow::EdgeTop},
        {{100, 400}, MyMainWindow::EdgeLeft},
        {{1899 - 760, 400}, MyMainWindow::EdgeRight},
        {{1900 - 760, 400}, MyMainWindow::EdgeNone}, // flush with the border itself is not docked
        {{500, 1049 - 300}, MyMainWindow::EdgeNone}, // at the bottom
        {{500, 400}, MyMainWindow::EdgeNone},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MyMainWindow::DockedEdgeAt(c.p, 760, work), c.expected) << c.p.x() << "," << c.p.y();
}

// ---- The started program's main window -----------------------------------------------------------

/// Moves the main window and lets the move event arrive.
void MoveWindow(MyMainWindow& w, QPoint p)
{
    w.move(p);
    QCoreApplication::processEvents();
}

bool Shown(QWidget* w)
{
    return !w->isHidden();
}

TEST_F(ShellTest, MovingTheWindowSticksToTheWorkAreasEdges)
{
    MoveWindow(window(), {500, 49});
    EXPECT_EQ(window().pos(), QPoint(500, 0));
    MoveWindow(window(), {500, 50});
    EXPECT_EQ(window().pos(), QPoint(500, 50));
    MoveWindow(window(), {1150, 1045}); // onto the task bar
    EXPECT_EQ(window().pos(), QPoint(1919 - 760, 0));
    EXPECT_EQ(window().DockedEdge(), MyMainWindow::EdgeTop);
    MoveWindow(window(), {1150, 400});
    EXPECT_EQ(window().pos(), QPoint(1159, 400));
    EXPECT_EQ(window().DockedEdge(), MyMainWindow::EdgeRight);
}

TEST_F(ShellTest, ShapesSetSizeFramesAndTray)
{
    struct Case
    {
        Shape shape;
        bool visible;
        QSize size;
        qreal opacity;
        bool tabs, frame, low, buttonBar, flow, tray;
        QWidget* label; // the one tab label shown
    };
    Ui::MainWindow& m = ui();
    const Case cases[] = {
        {ShapeTabTop, true, {100, 20}, 1.0, true, false, false, true, true, false, m.labelTabUp},
        {ShapeTabBottom, true, {100, 20}, 1.0, true, false, false, true, true, false, m.labelTabDown},
        {ShapeTabLeft, true, {20, 100}, 1.0, true, false, false, true, true, false, m.labelTabLeft},
        {ShapeTabRight, true, {20, 100}, 1.0, true, false, false, true, true, false, m.labelTabRight},
        {ShapeCompact, true, {80, 80}, 1.0, false, false, true, false, false, false, nullptr},
        // Off the screen for the picture of a snapshot, as it was in every other respect.
        {ShapeInvisible, false, {760, 300}, 1.0, false, true, true, true, true, false, nullptr},
        {ShapeTray, false, {760, 300}, 1.0, false, true, true, true, true, true, nullptr},
    };
    MoveWindow(window(), {500, 400});
    for (const Case& c : cases) {
        model().SetShape(ShapeFull);
        EXPECT_EQ(window().size(), QSize(760, 300));
        model().SetShape(c.shape);
        SCOPED_TRACE(int(c.shape));
        EXPECT_EQ(window().isVisible(), c.visible);
        EXPECT_EQ(window().size(), c.size);
        EXPECT_EQ(window().windowOpacity(), c.opacity);
        EXPECT_EQ(Shown(m.frameTabs), c.tabs);
        EXPECT_EQ(Shown(m.frame), c.frame);
        EXPECT_EQ(Shown(m.frameLow), c.low);
        EXPECT_EQ(Shown(m.frameButtonBar), c.buttonBar);
        EXPECT_EQ(Shown(m.pictureflowSnapshots), c.flow);
        EXPECT_EQ(app().GetTrayIcon().isVisible(), c.tray);
        for (QWidget* label : {m.labelTabUp, m.labelTabDown, m.labelTabLeft, m.labelTabRight}) {
            if (c.tabs) {
                EXPECT_EQ(Shown(label), label == c.label) << label->objectName().toStdString();
            }
        }
    }
    // Back to full: everything of the full form again.
    model().SetShape(ShapeFull);
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().minimumSize(), QSize(400, 100));
    EXPECT_FALSE(Shown(m.frameTabs));
    EXPECT_TRUE(Shown(m.frame) && Shown(m.frameLow) && Shown(m.frameButtonBar) && Shown(m.pictureflowSnapshots));
    EXPECT_FALSE(app().GetTrayIcon().isVisible());
}

TEST_F(ShellTest, FoldingRemembersTheUsersSizeAndATabStaysFlushRight)
{
    MoveWindow(window(), {500, 400});
    window().resize(900, 350);
    MoveWindow(window(), {1919 - 900, 400});
    ASSERT_EQ(window().DockedEdge(), MyMainWindow::EdgeRight);

    model().SetShape(ShapeTabRight);
    EXPECT_EQ(window().geometry(), QRect(1919 - 20, 400, 20, 100));
    model().SetShape(ShapeFull); // unfolds to the size it had when it folded, still flush right
    EXPECT_EQ(window().geometry(), QRect(1919 - 900, 400, 900, 350));

    // A snapshot takes the window off the screen and puts it back as it was, also as a tab.
    window().resize(1000, 350);
    model().TakeSnapshot();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().geometry(), QRect(1919 - 900, 400, 1000, 350));
    model().SetShape(ShapeTabRight);
    model().TakeSnapshot();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(model().GetShape(), ShapeTabRight);
    EXPECT_EQ(window().geometry(), QRect(1919 - 20, 400, 20, 100));
}

// ---- Close confirmation ---------------------------------------------------------------------------

/// Answers the next exit question with `answer` once it is up.
void AnswerExitQuestion(const std::function<void(QMessageBox&)>& answer, QString* text)
{
    auto* poll = new QTimer();
    QObject::connect(poll, &QTimer::timeout, [poll, answer, text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        poll->stop();
        poll->deleteLater();
        *text = box->windowTitle() + QLatin1Char('|') + box->text() + QLatin1Char('|') +
                (box->defaultButton() == box->button(QMessageBox::No) ? QStringLiteral("default No") : QString());
        answer(*box);
    });
    poll->start(5);
}

TEST_F(ShellTest, TheInactiveWindowIsTranslucentOnlyWhileACompositorCanShowIt)
{
    model().SetTransparencyNotActive(0.4f);
    const auto* effect = qobject_cast<QGraphicsOpacityEffect*>(window().graphicsEffect());
    ASSERT_NE(effect, nullptr);
    const auto activate = [](QWidget* w) {
        return [w] {
            QApplication::setActiveWindow(w);
            QCoreApplication::processEvents();
        };
    };
    const auto compositor = [](bool running) { return [running] { Desktop().SetCompositor(running); }; };
    const struct
    {
        const char* what;
        std::function<void()> act;
        qreal opacity;
    } steps[] = {
        {"active", activate(&window()), 1.0},
        {"inactive without a compositor", activate(nullptr), 1.0},
        {"a compositor starts meanwhile", compositor(true), 0.4},
        {"active again", activate(&window()), 1.0},
        {"inactive with the compositor", activate(nullptr), 0.4},
        {"the compositor ends meanwhile", compositor(false), 1.0},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_NEAR(effect->opacity(), step.opacity, 1e-6) << step.what;
    }
}

TEST_F(ShellTest, ClosingAsksAndOnlyYesOrEscapeEndsAndSavesTheStore)
{
    QSignalSpy closing(&window(), &MyMainWindow::ApplicationClosing);
    const QString store = model().GetSnapshotsPath();
    ASSERT_FALSE(QFile::exists(store));

    QString asked;
    AnswerExitQuestion([](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, &asked);
    EXPECT_FALSE(window().close());
    EXPECT_EQ(asked, "Application exit|Are you sure you want to exit?|default No");
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(closing.count(), 0);
    EXPECT_FALSE(QFile::exists(store));

    AnswerExitQuestion([](QMessageBox& box) { QTest::keyClick(&box, Qt::Key_Escape); }, &asked);
    EXPECT_TRUE(window().close());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_FALSE(window().isVisible());
    EXPECT_TRUE(QFile::exists(store)); // the Controller saved the snapshots

    window().show();
    AnswerExitQuestion([](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, &asked);
    EXPECT_TRUE(window().close());
    EXPECT_EQ(closing.count(), 2);
}

TEST_F(ShellTest, TrayQuitAnsweredNoKeepsTheWindowAndTheTray)
{
    model().SetSendToSystemTray(true);
    ui().pushButtonClose->click();
    ASSERT_EQ(model().GetShape(), ShapeTray);
    ASSERT_FALSE(window().isVisible());

    QString asked;
    AnswerExitQuestion([](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, &asked);
    ASSERT_TRUE(app().GetTrayIcon().isVisible());
    app().GetQuitAction().trigger();
    EXPECT_FALSE(asked.isEmpty());
    EXPECT_TRUE(window().isVisible());
    EXPECT_TRUE(app().GetTrayIcon().isVisible());
}

// Without a tray host the window could never come back from the tray: the close button asks to
// exit instead, the option is disabled with its reason, and a tray that goes away gives the window back.
TEST_F(ShellTest, WithoutATrayNothingIsHiddenForGood)
{
    Ui::DialogSettings& s = app().GetSettingsUi();
    model().SetSendToSystemTray(true);
    ui().pushButtonClose->click();
    ASSERT_EQ(model().GetShape(), ShapeTray);
    ASSERT_FALSE(window().isVisible());

    Desktop().SetSystemTray(false);
    EXPECT_EQ(model().GetShape(), ShapeFull);
    EXPECT_TRUE(window().isVisible());

    ui().pushButtonSettings->click();
    EXPECT_FALSE(s.checkBoxMinimizeToTray->isEnabled());
    EXPECT_TRUE(s.checkBoxMinimizeToTray->toolTip().contains(QStringLiteral("No system tray")));
    EXPECT_TRUE(s.checkBoxMinimizeToTray->isChecked()); // the choice is kept for a later tray
    s.pushButtonOk->click();
    EXPECT_TRUE(model().SendToSystemTray());

    QString asked;
    AnswerExitQuestion([](QMessageBox& box) { box.button(QMessageBox::No)->click(); }, &asked);
    ui().pushButtonClose->click();
    EXPECT_EQ(asked, "Application exit|Are you sure you want to exit?|default No");
    EXPECT_EQ(model().GetShape(), ShapeFull);
    EXPECT_TRUE(window().isVisible());

    Desktop().SetSystemTray(true);
    EXPECT_TRUE(s.checkBoxMinimizeToTray->isEnabled());
    ui().pushButtonClose->click();
    EXPECT_EQ(model().GetShape(), ShapeTray);
}

// Closing the last visible window (here the settings dialog, with the main window in the tray)
// never ends the program: only the exit question, the tray's Quit or the session's end do.
TEST_F(ShellTest, ClosingTheSettingsDialogWhileInTheTrayKeepsTheProgram)
{
    struct QuitWatch : QObject
    {
        bool quit = false;
        bool eventFilter(QObject*, QEvent* event) override
        {
            quit = quit || event->type() == QEvent::Quit;
            return false;
        }
    } watch;
    app().installEventFilter(&watch);
    model().SetSendToSystemTray(true);
    QTimer::singleShot(0, [] {
        ui().pushButtonSettings->click();
        ASSERT_TRUE(app().GetSettingsDialog().isVisible());
        ui().pushButtonClose->click();
        ASSERT_EQ(model().GetShape(), ShapeTray);
        app().GetSettingsDialog().close();
        // Behind the quit the last window's closing may have posted.
        QTimer::singleShot(0, [] { QCoreApplication::exit(7); });
    });
    EXPECT_EQ(QCoreApplication::exec(), 7);
    EXPECT_FALSE(watch.quit);
    app().removeEventFilter(&watch);
}

} // namespace
