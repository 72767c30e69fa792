// The Controller's rules and the start-up's wiring, driven through the widgets and the fake desktop
// as the user and the platform drive them.
#include "ShellTest.h"

#include "ui/ContextHelp.h"

#include "desktop/DragReportKind.h"
#include "desktop/HotKeyConfiguration.h"
#include "ui/HelpWindow.h"

#include <QCursor>
#include <QDesktopServices>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QUrlQuery>

#include <functional>

namespace {

// A window of another application, resizable, on the first screen.
constexpr PlatformRect kSubjectRect{100, 100, 900, 700};

// Adds one resizable window of another process, the subject, in BeforeInit, so it is already on
// the fake desktop when the shell starts.
class ControllerTest : public ShellTest
{
protected:
    void BeforeInit() override
    {
        FakeWindow w;
        w.title = QStringLiteral("Subject");
        w.rect = kSubjectRect;
        w.pid = 77;
        Desktop().AddProcess(77, QStringLiteral("/usr/bin/subject"));
        subject = Desktop().AddWindow(w);
    }
    // Reads the fake desktop's record, which is where the platform would place the window, not the
    // shell's idea of it.
    PlatformRect RectOf(WindowHandle w) const { return Desktop().Find(w)->rect; }
    /// A drag report of the platform with Ctrl+Alt held or not and the pointer at `pointer`.
    void Report(int kind, WindowHandle w, bool keys, QPoint pointer)
    {
        // The cursor and both key states are set before the report is emitted, because the outcome
        // depends on whether Ctrl+Alt is down and where the pointer is when the report is handled.
        Desktop().SetCursorPosition(pointer);
        Desktop().SetKeyDown(kVkControl, keys);
        Desktop().SetKeyDown(kVkMenu, keys);
        // The report carries the window's current rectangle taken from the fake desktop.
        emit Desktop().HookReport(kind, ResizingInfo{RectOf(w), w});
    }
    bool OverlayShown() { return app().GetScreenOverlay().isVisible(); }
    QString HelpLine() const { return ui().labelContextHelp->text(); }
    /// Gives the main window the keyboard with `button` focused.
    void FocusButton(QPushButton* button)
    {
        // The window is activated first: focus set in an inactive window does not give it the
        // keyboard, and later key clicks would miss the button.
        QApplication::setActiveWindow(&window());
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
        button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(button->hasFocus());
    }

    // Zero until BeforeInit adds the window.
    WindowHandle subject = 0;
};

TEST_F(ControllerTest, StartShowsTheFullWindowWithOneSnapshotAndTheFirstTip)
{
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(window().windowTitle(), "Brivane");
    // The full size; the fold cases below go back to 760x300 on every unfold.
    EXPECT_EQ(window().size(), QSize(760, 300));
    EXPECT_EQ(model().GetShape(), ShapeFull);
    // One snapshot out of at most 8, the same limit the camera test fills.
    EXPECT_EQ(ui().labelSnapshotCounter->text(), "1/8");
    EXPECT_EQ(ui().pictureflowSnapshots->slideCount(), 1);
    EXPECT_EQ(ui().pictureflowSnapshots->slideSize(), model().GetThumbnailSize());
    EXPECT_EQ(ui().labelContextHelp->text(), "Press CAMERA button to take a snapshot");
    EXPECT_FALSE(ui().pushButtonArrangePool->isChecked());
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(app().GetTrayIcon().isVisible());
    EXPECT_TRUE(QFile::exists(model().GetConfigurationFile()));
    EXPECT_TRUE(app().GetSettingsUi().labelVersionInfo->text().startsWith("Varnel Studio Brivane version 1.4.1"));
    // The hotkeys are registered on the main window.
    EXPECT_EQ(Desktop().RegisteredHotKeys().size(), 10);
}

// Seven clicks take the counter from 1/8 to 8/8, and at 8 the camera turns off. One delete gives
// 7/8 and turns the camera back on.
TEST_F(ControllerTest, CounterAndTakeButtonFollowTheListsLimit)
{
    for (int i = 2; i <= 8; ++i) {
        ASSERT_TRUE(ui().pushButtonTakeSnapshot->isEnabled());
        ui().pushButtonTakeSnapshot->click();
        EXPECT_EQ(ui().labelSnapshotCounter->text(), QStringLiteral("%1/8").arg(i));
    }
    EXPECT_FALSE(ui().pushButtonTakeSnapshot->isEnabled());
    EXPECT_EQ(ui().pictureflowSnapshots->slideCount(), 8);
    PictureFlow* flow = ui().pictureflowSnapshots;
    // The cover flow animates to the new slide, index 7 of 8, so the test waits up to 5 s instead
    // of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return flow->centerIndex() == 7; }, 5000)); // the new one is shown

    ui().pushButtonDeleteSnapshot->click();
    EXPECT_EQ(ui().labelSnapshotCounter->text(), "7/8");
    EXPECT_TRUE(ui().pushButtonTakeSnapshot->isEnabled());
    EXPECT_EQ(ui().pictureflowSnapshots->slideCount(), 7);
}

TEST_F(ControllerTest, TrayIconClicksBringTheWindowBackButNotTheMenuRequest)
{
    const struct
    {
        QSystemTrayIcon::ActivationReason reason;
        Shape expected;
    } cases[] = {
        {QSystemTrayIcon::Trigger, ShapeFull},      {QSystemTrayIcon::DoubleClick, ShapeFull},
        {QSystemTrayIcon::MiddleClick, ShapeFull},  {QSystemTrayIcon::Context, ShapeTray},
        {QSystemTrayIcon::Unknown, ShapeTray},
    };
    for (const auto& c : cases) {
        // Each case starts again from the tray, so an earlier case cannot leave the window shown.
        model().SetShape(ShapeTray);
        emit app().GetTrayIcon().activated(c.reason);
        EXPECT_EQ(model().GetShape(), c.expected) << int(c.reason);
        EXPECT_EQ(window().isVisible(), c.expected == ShapeFull) << int(c.reason);
    }
    model().SetShape(ShapeTray);
    app().GetExpandAction().trigger();
    EXPECT_EQ(model().GetShape(), ShapeFull);
}

// Each spot is docked or not. A Leave folds the window into a tab at the docked edge, and an Enter
// unfolds it at the spot. At the right edge the window at 1159 ends at 1159+760 = 1919, and the
// 20-wide tab at 1899 ends at 1919 too.
TEST_F(ControllerTest, LeavingFoldsByTheDockedEdgeAndEnteringUnfolds)
{
    const struct
    {
        QPoint at;
        Shape folded;
        QRect tab; // the window's geometry while folded
    } cases[] = {
        {{300, 0}, ShapeTabTop, {300, 0, 100, 20}},
        {{0, 0}, ShapeTabTop, {0, 0, 100, 20}}, // the top-left corner counts as top
        {{0, 400}, ShapeTabLeft, {0, 400, 20, 100}},
        {{1919 - 760, 400}, ShapeTabRight, {1919 - 20, 400, 20, 100}},
        {{500, 400}, ShapeFull, {500, 400, 760, 300}}, // not docked: nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.folded));
        window().move(c.at);
        // Lets the move take effect before the Leave is judged against the window's position.
        QCoreApplication::processEvents();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&window(), &leave);
        EXPECT_EQ(model().GetShape(), c.folded);
        EXPECT_EQ(window().geometry(), c.tab);
        // The pointer is 5 px inside the tab, both in the window and on the screen.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(c.tab.topLeft() + QPoint(5, 5)));
        QApplication::sendEvent(&window(), &enter);
        EXPECT_EQ(model().GetShape(), ShapeFull);
        // The unfold goes back to where the window stood before the fold, not to where the tab
        // was.
        EXPECT_EQ(window().geometry(), QRect(c.at, QSize(760, 300)));
    }
}

TEST_F(ControllerTest, EnteringReturnsToTheLastFullOrCompactShape)
{
    Controller& controller = app().GetController();
    model().SetShape(ShapeCompact);
    // Tab shapes never overwrite what LastExpandedShape remembers; only full and compact do.
    EXPECT_EQ(controller.LastExpandedShape(), ShapeCompact);
    model().SetShape(ShapeTabTop); // tabs are not remembered
    EXPECT_EQ(controller.LastExpandedShape(), ShapeCompact);
    // Called directly with no event, as an Enter would call it.
    controller.OnMouseEnters(nullptr);
    EXPECT_EQ(model().GetShape(), ShapeCompact);
    // The compact window stays compact when entered, whatever was remembered.
    model().SetShape(ShapeFull);
    model().SetShape(ShapeCompact);
    model().SetShape(ShapeFull);
    EXPECT_EQ(controller.LastExpandedShape(), ShapeFull);
    model().SetShape(ShapeCompact);
    controller.OnMouseEnters(nullptr);
    EXPECT_EQ(model().GetShape(), ShapeCompact);
}

// ---- Manual arrangement -----------------------------------------------------------------------------

struct Step
{
    // The first four values equal the drag report kinds, so a step goes straight into Report.
    // Pencil is never reported: the loop clicks the pencil button for it instead.
    enum What { Enter = DragBegins, Move = DragMoveStep, Resize = DragResizeStep, Exit = DragEnds, Pencil = 10 } what;
    // Whether Ctrl+Alt is held when this report is handled.
    bool keys = false;
    QPoint pointer{400, 300};
};

struct DragCase
{
    const char* name;
    // When true, the subject is made non-resizable for the case.
    bool fixedSize;
    QVector<Step> steps;
    ModelStatus status;       // after the last step
    bool overlayBeforeExit;   // after the last step before the exit report
    PlatformRect placed;      // the subject's rectangle at the end; {} = untouched
};

TEST_F(ControllerTest, DragReportsDriveManualArrangement)
{
    const PlatformRect untouched{};
    const DragCase cases[] = {
        // A mode the keys switched on ends with their drag.
        {"keys held, released at 100,100: top-left quarter", false,
         {{Step::Enter, true}, {Step::Move, true, {150, 150}}, {Step::Move, true, {100, 100}}, {Step::Exit, true, {100, 100}}},
         StatusIdle, true, {0, 0, 959, 519}},
        {"keys released before the mouse: no snap", false,
         {{Step::Enter, true}, {Step::Move, true}, {Step::Move, false}, {Step::Exit, false}},
         StatusIdle, false, untouched},
        {"keys pressed after the drag began: left third", false,
         {{Step::Enter, false}, {Step::Move, false}, {Step::Move, true, {300, 520}}, {Step::Exit, true, {300, 520}}},
         StatusIdle, true, {0, 0, 639, 1039}},
        {"pencil, no keys: left two-thirds", false,
         {{Step::Pencil}, {Step::Enter}, {Step::Move, false, {700, 520}}, {Step::Exit, false, {700, 520}}},
         StatusPoolArranging, true, {0, 0, 1279, 1039}},
        {"pencil, resize by the border: no overlay, no snap", false,
         {{Step::Pencil}, {Step::Enter}, {Step::Resize}, {Step::Resize}, {Step::Exit}},
         StatusPoolArranging, false, untouched},
        {"keys held, fixed-size window: no overlay, no snap", true,
         {{Step::Enter, true}, {Step::Move, true, {100, 100}}, {Step::Exit, true, {100, 100}}},
         StatusIdle, false, untouched},
        {"keys held, released over the task bar: no snap", false,
         {{Step::Enter, true}, {Step::Move, true, {100, 100}}, {Step::Move, true, {960, 1060}}, {Step::Exit, true, {960, 1060}}},
         StatusIdle, true, untouched},
        // After a keys drag the pencil's own mode is back, and a drag without the keys still snaps.
        {"pencil, then a keys drag, then a drag without them: top-left quarter", false,
         {{Step::Pencil}, {Step::Enter, true}, {Step::Exit, true}, {Step::Enter, false}, {Step::Move, false, {100, 100}}, {Step::Exit, false, {100, 100}}},
         StatusPoolArranging, true, {0, 0, 959, 519}},
    };

    for (const DragCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh start for each case: idle, the subject back in place.
        model().SetPoolArranging(false);
        Report(Step::Exit, subject, false, {400, 300});
        Desktop().Find(subject)->rect = kSubjectRect;
        Desktop().Find(subject)->normalRect = kSubjectRect;
        Desktop().Find(subject)->resizable = !c.fixedSize;

        // Sampled just before the Exit step, the last moment the overlay can show, since every
        // drag ends with it hidden.
        bool overlayBeforeExit = false;
        for (const Step& s : c.steps) {
            if (s.what == Step::Pencil) {
                ui().pushButtonArrangePool->click();
                continue;
            }
            if (s.what == Step::Exit)
                overlayBeforeExit = OverlayShown();
            Report(s.what, subject, s.keys, s.pointer);
        }
        EXPECT_EQ(model().GetStatus(), c.status);
        // The pencil button's checked state mirrors the status in every case.
        EXPECT_EQ(ui().pushButtonArrangePool->isChecked(), c.status == StatusPoolArranging);
        EXPECT_EQ(overlayBeforeExit, c.overlayBeforeExit);
        EXPECT_FALSE(OverlayShown()); // every drag ends with it hidden
        EXPECT_EQ(app().GetController().HookMode(), Controller::HookNone);
        // A zeroed expectation, with right equal to 0, means the subject must stay where it
        // started.
        const PlatformRect expected = c.placed.right == 0 ? kSubjectRect : c.placed;
        EXPECT_EQ(RectOf(subject), expected);
    }
}

TEST_F(ControllerTest, ADragStartsThePlacementCycleAgainAndAResizeIsFollowed)
{
    // Selects the subject, as the platform's foreground hook would.
    emit Desktop().ForegroundChanged(subject);
    ui().pushButton_Left->click();
    ui().pushButton_Left->click();
    QPair<int, int> cycle;
    ASSERT_TRUE(model().PositionCycleOf(subject, cycle));
    // Position 4 is Left in the pad order, and index 1 is its second cell after two clicks.
    EXPECT_EQ(cycle, qMakePair(4, 1));

    // A plain move (no manual arrangement) forgets the cycle, so Left starts with the half again.
    Report(Step::Enter, subject, false, {400, 300});
    Report(Step::Move, subject, false, {400, 300});
    EXPECT_FALSE(model().PositionCycleOf(subject, cycle));
    EXPECT_EQ(app().GetController().HookMode(), Controller::HookNone);
    Report(Step::Exit, subject, false, {400, 300});

    ui().pushButton_Left->click();
    Report(Step::Enter, subject, false, {400, 300});
    // A resize, unlike a move, switches on a hook mode of its own, which lasts until the Exit
    // report.
    Report(Step::Resize, subject, false, {400, 300});
    EXPECT_EQ(app().GetController().HookMode(), Controller::HookResizing);
    EXPECT_FALSE(model().PositionCycleOf(subject, cycle));
    Report(Step::Exit, subject, false, {400, 300});
    EXPECT_EQ(app().GetController().HookMode(), Controller::HookNone);
}


// ---- One key press, one action --------------------------------------------------------------------

// Counts the shortcut events the buttons it watches receive.
class ShortcutCounter : public QObject
{
public:
    int count = 0;
    // Never consumes an event; it only counts, so the buttons still receive their shortcut events.
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The comparison adds 1 for a shortcut event and 0 for anything else.
        count += event->type() == QEvent::Shortcut;
        return false;
    }
};

TEST_F(ControllerTest, SpaceAndEnterOnAFocusedButtonClickOnlyThatButton)
{
    emit Desktop().ForegroundChanged(subject);
    struct Case {
        const char* name;
        QPushButton* focused;
        Qt::Key key;
        int snapshotsAdded;
        int restores; // status announcements of a restore
        int leftCycleIndex; // -1: the subject was not moved
    };
    // The rows run in order on the same subject. Left is pressed three times, so its cycle index
    // goes 0, 1, 2, and it stays 2 on the restore row, which does not move the subject.
    const Case cases[] = {
        {"Space on the camera: one snapshot", ui().pushButtonTakeSnapshot, Qt::Key_Space, 1, 0, -1},
        {"Enter on the camera: one snapshot, no restore", ui().pushButtonTakeSnapshot, Qt::Key_Return, 1, 0, -1},
        {"Space on Left: the subject moves, no snapshot", ui().pushButton_Left, Qt::Key_Space, 0, 0, 0},
        {"Enter on Left: the next cell, no restore", ui().pushButton_Left, Qt::Key_Return, 0, 0, 1},
        {"keypad Enter on Left: the next cell", ui().pushButton_Left, Qt::Key_Enter, 0, 0, 2},
        {"Space on restore: one restore, no snapshot", ui().pushButtonRestoreSnapshot, Qt::Key_Space, 0, 1, 2},
    };
    // A window shortcut that fired reaches its button as a shortcut event (and clicks it a moment
    // later): counting those catches a second action without waiting for it.
    ShortcutCounter shortcuts;
    // Every push button is watched, so a second action through any window shortcut is caught.
    for (QPushButton* button : window().findChildren<QPushButton*>())
        button->installEventFilter(&shortcuts);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusButton(c.focused);
        QSignalSpy added(&model(), &Model::SnapshotAdded);
        QSignalSpy status(&model(), &Model::StatusChanged);
        shortcuts.count = 0;
        // Keypad Enter needs the keypad modifier to differ from Return.
        QTest::keyClick(window().windowHandle(), c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        // Zero means the focused button handled the key itself and no window shortcut fired as
        // well.
        EXPECT_EQ(shortcuts.count, 0);
        // Stays at -1 when PositionCycleOf finds no cycle, which is what the -1 rows expect.
        QPair<int, int> cycle{0, -1};
        const bool moved = model().PositionCycleOf(subject, cycle);
        EXPECT_EQ(added.count(), c.snapshotsAdded);
        EXPECT_EQ(status.count(), c.restores);
        EXPECT_EQ(moved ? cycle.second : -1, c.leftCycleIndex);
    }
    // Without a focused button the window's shortcut still works, once.
    ui().pictureflowSnapshots->setFocus();
    QSignalSpy added(&model(), &Model::SnapshotAdded);
    shortcuts.count = 0;
    QTest::keyClick(window().windowHandle(), Qt::Key_Space);
    EXPECT_EQ(shortcuts.count, 1);
    // The shortcut's click arrives a moment after its event, so the snapshot is awaited.
    EXPECT_TRUE(QTest::qWaitFor([&] { return added.count() == 1; }, 5000));
}

// ---- Manual arrangement with the keys ---------------------------------------------------------------

TEST_F(ControllerTest, AKeysDragGivesBackThePencilAndTheHelpLineWhenItEnds)
{
    // The text to which the line must return once the keys drag ends.
    const QString before = HelpLine();
    Report(Step::Enter, subject, true, {400, 300});
    Report(Step::Move, subject, true, {100, 100});
    // While Ctrl+Alt drags, the pencil shows checked and the help line changes, as if the pencil
    // had been pressed.
    EXPECT_TRUE(ui().pushButtonArrangePool->isChecked());
    EXPECT_NE(HelpLine(), before);
    Report(Step::Exit, subject, true, {100, 100});
    EXPECT_FALSE(ui().pushButtonArrangePool->isChecked());
    EXPECT_EQ(model().GetStatus(), StatusIdle);
    // The line returns to the exact text shown before the drag, not to a new tip.
    EXPECT_EQ(HelpLine(), before);

    // A plain drag afterwards neither snaps nor lights the pencil.
    Desktop().Find(subject)->rect = kSubjectRect;
    Report(Step::Enter, subject, false, {400, 300});
    Report(Step::Move, subject, false, {100, 100});
    Report(Step::Exit, subject, false, {100, 100});
    EXPECT_EQ(RectOf(subject), kSubjectRect);
    EXPECT_FALSE(ui().pushButtonArrangePool->isChecked());
}

// ---- Saying what happened -------------------------------------------------------------------------

TEST_F(ControllerTest, TheHelpLineSaysWhatHappenedAndThenReturns)
{
    ContextHelp::Instance().GetMessageTimer().setInterval(60000); // stays while the table runs
    // A second, non-resizable window beside the subject. The arrange, restore and undo messages
    // below count both windows.
    FakeWindow fixed;
    fixed.title = QStringLiteral("Fixed");
    fixed.rect = PlatformRect{50, 50, 250, 250};
    fixed.resizable = false;
    Desktop().AddWindow(fixed);

    struct Case {
        const char* name;
        std::function<void()> act;
        QString expected;
    };
    // The cases run in order on shared state. The first undo takes back the restore and the second
    // the arrange, each putting both windows back, after which nothing is left to undo.
    const Case cases[] = {
        {"a pad press before any window was selected", [] { ui().pushButton_Left->click(); },
         "No window selected: click the window to move, then try again"},
        {"a hotkey before any window was selected", [] { Desktop().PressHotKey(0x64, kModAlt | kModControl); },
         "No window selected: click the window to move, then try again"},
        {"an arrange", [] { ui().pushButtonArrange->click(); }, "Arranged: 1 window tiled, 1 minimised"},
        {"a restore of the first snapshot", [] { ui().pushButtonRestoreSnapshot->click(); },
         "Restored: 1 window placed, 0 started again, 1 minimised"},
        {"an undo", [] { app().GetController().OnUndo(); }, "Undone: 2 windows put back"},
        {"an undo of the arrange", [] { app().GetController().OnUndo(); }, "Undone: 2 windows put back"},
        {"nothing left to undo", [] { app().GetController().OnUndo(); }, "Nothing to undo"},
        {"a selected window that was closed", [this] {
             // The selected window disappears before the click, so the pad finds no window to
             // send.
             emit Desktop().ForegroundChanged(subject);
             Desktop().RemoveWindow(subject);
             ui().pushButton_Up->click();
         }, "No window selected: click the window to move, then try again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.act();
        EXPECT_EQ(HelpLine(), c.expected);
    }

    // The message gives way to the line's own text after a while.
    ContextHelp::Instance().GetMessageTimer().setInterval(1);
    // With a 1 ms message timer the message is replaced almost at once; the wait allows up to 5 s.
    ContextHelp::Instance().ShowMessage(QStringLiteral("short"));
    EXPECT_EQ(HelpLine(), "short");
    EXPECT_TRUE(QTest::qWaitFor([&] { return HelpLine() != "short"; }, 5000));
    // What replaces the message is a rotation tip.
    EXPECT_TRUE(ContextHelp::Instance().GetTips().contains(HelpLine())) << HelpLine().toStdString();
}

TEST_F(ControllerTest, AFullStoreSaysWhyTheCameraIsOff)
{
    const QString tip = ui().pushButtonTakeSnapshot->toolTip();
    // Fills the store up to its maximum, whatever the count was before.
    while (model().GetSnapshotCount() < model().GetMaximumSnapshots())
        ui().pushButtonTakeSnapshot->click();
    const QString full = "The store is full (8 of 8): delete a snapshot to take another";
    EXPECT_FALSE(ui().pushButtonTakeSnapshot->isEnabled());
    EXPECT_EQ(ui().pushButtonTakeSnapshot->toolTip(), full);
    QSignalSpy added(&model(), &Model::SnapshotAdded);
    app().GetController().OnTakeSnapshot(); // the shortcut's way in, were the button not off
    EXPECT_EQ(added.count(), 0);
    // The help line gives the same reason as the disabled button's tooltip.
    EXPECT_EQ(HelpLine(), full);

    ui().pushButtonDeleteSnapshot->click();
    EXPECT_TRUE(ui().pushButtonTakeSnapshot->isEnabled());
    // Once there is room again, the camera's original tooltip returns.
    EXPECT_EQ(ui().pushButtonTakeSnapshot->toolTip(), tip);
}

TEST_F(ControllerTest, ThePointerOverThePadNamesTheWindowItSends)
{
    const QString before = HelpLine();
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(ui().pushButton_Center, &enter);
    // With no selected window the line explains how to select one. Leaving the button restores the
    // previous text.
    EXPECT_EQ(HelpLine(), "Sends: no window yet, click the window to move first");
    QCoreApplication::sendEvent(ui().pushButton_Center, &leave);
    EXPECT_EQ(HelpLine(), before);

    emit Desktop().ForegroundChanged(subject);
    QCoreApplication::sendEvent(ui().pushButton_DownRight, &enter);
    // Once the subject is selected, the line names it by its title.
    EXPECT_EQ(HelpLine(), "Sends: Subject");
    QCoreApplication::sendEvent(ui().pushButton_DownRight, &leave);
    EXPECT_EQ(HelpLine(), before);

    const QPushButton* arrows[] = {ui().pushButton_UpLeft, ui().pushButton_Up, ui().pushButton_UpRight,
                                   ui().pushButton_Left, ui().pushButton_Center, ui().pushButton_Right,
                                   ui().pushButton_DownLeft, ui().pushButton_Down, ui().pushButton_DownRight};
    // Every pad button's tooltip starts with its position name, in the same order as the buttons.
    const char* names[] = {"Up left:", "Up:", "Up right:", "Left:", "Center:", "Right:", "Down left:", "Down:", "Down right:"};
    for (int i = 0; i < 9; ++i)
        EXPECT_TRUE(arrows[i]->toolTip().startsWith(names[i])) << arrows[i]->toolTip().toStdString();
}

// ---- Undo -------------------------------------------------------------------------------------------

TEST_F(ControllerTest, CtrlZTakesBackPlacementsOneStepAtATime)
{
    FakeWindow other;
    other.title = QStringLiteral("Other");
    other.rect = PlatformRect{300, 300, 700, 600};
    // Added after the subject, so it starts out stacked above it.
    const WindowHandle second = Desktop().AddWindow(other); // on top of the subject
    emit Desktop().ForegroundChanged(subject);
    ui().pushButton_Left->click();
    const PlatformRect half = RectOf(subject);
    ui().pushButton_Left->click();
    ASSERT_NE(RectOf(subject), half);
    // The stacking after the two placements, which the undo must change back.
    const QVector<WindowHandle> stackedAfter = Desktop().ZOrder();

    QApplication::setActiveWindow(&window());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window()));
    // The shortcut goes to the active main window; each press takes back one placement.
    QTest::keyClick(window().windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RectOf(subject), half);
    QTest::keyClick(window().windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(RectOf(subject), kSubjectRect);
    // The other window was never placed, so it keeps its rectangle.
    EXPECT_EQ(RectOf(second), (PlatformRect{300, 300, 700, 600}));
    // The stacking from before the first press: the other window above the subject again.
    const QVector<WindowHandle> z = Desktop().ZOrder();
    // ZOrder lists the topmost window first, so the smaller index is the window above.
    EXPECT_LT(z.indexOf(second), z.indexOf(subject));
    EXPECT_NE(z, stackedAfter);
    // A third press finds nothing left and says so.
    QTest::keyClick(window().windowHandle(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(HelpLine(), "Nothing to undo");
}

// ---- Help without a browser -----------------------------------------------------------------------

TEST_F(ControllerTest, WithoutABrowserTheHelpOpensInAWindowOfItsOwn)
{
    // No URL handler and no browser on the test machine: opening the web page fails.
    ui().pushButtonHelp->click();
    // With no https handler, the help opens in a window of its own and the line says why.
    EXPECT_EQ(HelpLine(), "No browser could open the help: here it is in a window");
    HelpWindow* help = app().GetController().GetHelpWindow();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_EQ(help->windowTitle(), "Brivane help");
    const QString text = help->PlainText();
    // The help text must show the button names, the undo shortcut, two hotkey names written like
    // the settings labels, both file paths and the help address.
    for (const QString& part : {QStringLiteral("Camera"), QStringLiteral("Puzzle"), QStringLiteral("Ctrl+Z"),
                                QStringLiteral("Alt+Ctrl+Numeric keypad 7 key"), QStringLiteral("Alt+Ctrl+Numeric keypad 0 key"),
                                model().GetSnapshotsPath(), model().GetConfigurationFile(),
                                Controller::HelpUrl().toString()})
        EXPECT_TRUE(text.contains(part)) << part.toStdString();
}

// ---- Hotkeys in the settings dialog -----------------------------------------------------------------

TEST_F(ControllerTest, EscapeCancelsACaptureAndDefaultKeysComeBack)
{
    Ui::DialogSettings& s = app().GetSettingsUi();
    QDialogSettings& dialog = app().GetSettingsDialog();
    ui().pushButtonSettings->click();

    s.pushButtonChangeLeft->click();
    // Escape cancels the capture instead of being captured. Left keeps its key and Escape gets no
    // action.
    emit dialog.VirtualKeyPressed(kVkEscape);
    EXPECT_EQ(s.labelLeft->text(), "Numeric keypad 4 key");
    // An action of 0 means no action is bound to the key.
    EXPECT_EQ(model().GetHotKeyConfiguration().ActionForKey(kVkEscape), 0);
    EXPECT_FALSE(app().GetController().CapturingShortcut());
    EXPECT_TRUE(dialog.isVisible());

    s.pushButtonChangeLeft->click();
    emit dialog.VirtualKeyPressed('F');
    s.pushButtonChangeUp->click();
    emit dialog.VirtualKeyPressed(0x62); // keypad 2, Down's key
    s.pushButtonOk->click();
    // ASSERT, because the rest of the test relies on F being in force before the defaults come
    // back.
    ASSERT_TRUE(Desktop().RegisteredHotKeys().contains('F'));

    ui().pushButtonSettings->click();
    s.pushButtonChangeRight->click(); // a capture under way ends too
    // Restores every label to its default key and ends the capture under way; registration waits
    // for Apply.
    s.pushButtonDefaultKeys->click();
    EXPECT_FALSE(app().GetController().CapturingShortcut());
    EXPECT_EQ(s.labelLeft->text(), "Numeric keypad 4 key");
    EXPECT_EQ(s.labelUp->text(), "Numeric keypad 8 key");
    EXPECT_EQ(s.labelDown->text(), "Numeric keypad 2 key");
    EXPECT_EQ(s.labelRight->text(), "Numeric keypad 6 key");
    EXPECT_TRUE(Desktop().RegisteredHotKeys().contains('F')) << "in force only after Ok or Apply";
    s.pushButtonApply->click();
    EXPECT_FALSE(Desktop().RegisteredHotKeys().contains('F'));
    // After Apply the registered set is back to the 10 hotkeys of the start.
    EXPECT_EQ(Desktop().RegisteredHotKeys().size(), 10);
}

// ---- The wiring -----------------------------------------------------------------------------------

TEST_F(ControllerTest, EveryPlacementControlReachesTheModel)
{
    // A second screen to the right, starting at x 1920, so the screen button has somewhere to send
    // the subject.
    Desktop().AddScreen(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024));
    emit Desktop().ForegroundChanged(subject); // the platform's foreground hook
    ASSERT_EQ(model().GetSelectedWindow(), subject);
    // The main window's own activation must not replace the selected window.
    emit Desktop().ForegroundChanged(WindowHandle(window().winId()));
    ASSERT_EQ(model().GetSelectedWindow(), subject); // never the main window itself

    Ui::MainWindow& m = ui();
    QPushButton* const buttons[] = {m.pushButton_UpLeft, m.pushButton_Up,       m.pushButton_UpRight,
                                    m.pushButton_Left,   m.pushButton_Center,   m.pushButton_Right,
                                    m.pushButton_DownLeft, m.pushButton_Down,   m.pushButton_DownRight};
    // Positions 1 to 9 follow the pad order, top-left to bottom-right, as the cycle's first value
    // shows.
    for (int position = 1; position <= 9; ++position) {
        buttons[position - 1]->click();
        QPair<int, int> cycle;
        ASSERT_TRUE(model().PositionCycleOf(subject, cycle)) << position;
        EXPECT_EQ(cycle.first, position);
    }
    m.pushButton_ChangeScreen->click();
    // At x 1920 or beyond, the subject is on the second screen.
    EXPECT_GE(RectOf(subject).left, 1920);

    // A global hotkey: Ctrl+Alt+keypad 4 is Left.
    Desktop().PressHotKey(0x64, kModAlt | kModControl);
    QPair<int, int> cycle;
    ASSERT_TRUE(model().PositionCycleOf(subject, cycle));
    EXPECT_EQ(cycle.first, 4);
    // Escape is no placement.
    Desktop().PressHotKey(kVkEscape, kModAlt | kModControl);
    ASSERT_TRUE(model().PositionCycleOf(subject, cycle));
    EXPECT_EQ(cycle.first, 4);

    // Clears earlier calls, so only the arrange's calls are searched.
    Desktop().ClearCalls();
    m.pushButtonArrange->click();
    // The recorded call text names the window by its handle in lower-case hexadecimal.
    EXPECT_FALSE(Desktop().CallsMatching({QStringLiteral("SetWindowPos(0x%1").arg(subject, 0, 16)}).isEmpty());

    QSignalSpy status(&model(), &Model::StatusChanged);
    m.pushButtonRestoreSnapshot->click();
    // A restore announces exactly one status change.
    EXPECT_EQ(status.count(), 1);
    // The pencil toggles: the first click starts pool arranging and the second returns to idle.
    m.pushButtonArrangePool->click();
    EXPECT_EQ(model().GetStatus(), StatusPoolArranging);
    m.pushButtonArrangePool->click();
    EXPECT_EQ(model().GetStatus(), StatusIdle);
}

TEST_F(ControllerTest, NextAndPreviousTurnTheCoverFlow)
{
    ui().pushButtonTakeSnapshot->click();
    ui().pushButtonTakeSnapshot->click();
    PictureFlow* flow = ui().pictureflowSnapshots;
    // After two more snapshots there are three, and the newest, at index 2, is centred. Each step
    // waits for the animation to stop before the next click.
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow->centerIndex() == 2 && !flow->isAnimating(); }, 5000));
    ui().pushButtonPrevious->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return flow->centerIndex() == 1 && !flow->isAnimating(); }, 5000));
    ui().pushButtonNext->click();
    EXPECT_TRUE(QTest::qWaitFor([&] { return flow->centerIndex() == 2 && !flow->isAnimating(); }, 5000));
}

// Receives the pages the program opens instead of a browser.
class PageCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    // Must be a slot named Open, because the URL handler is invoked by that name.
    void Open(const QUrl& url) { opened.append(url); }
};

TEST_F(ControllerTest, LinksOpenTheMakersPagesAndHideTheSettings)
{
    PageCatcher pages;
    // Routes every https page the program opens to the catcher instead of a browser.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &pages, "Open");
    QDialogSettings& settings = app().GetSettingsDialog();

    ui().pushButtonHelp->click();
    ui().pushButtonSettings->click();
    ASSERT_TRUE(settings.isVisible());
    app().GetSettingsUi().pushButton_VisitWebsite->click();
    EXPECT_FALSE(settings.isVisible());
    ui().pushButtonSettings->click();
    app().GetSettingsUi().pushButton_FacebookShare->click();
    EXPECT_FALSE(settings.isVisible());
    // Removed before the asserts, so a failed ASSERT cannot leave the handler installed for later
    // tests.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));

    // Three pages in click order: the help, the website and the share link.
    ASSERT_EQ(pages.opened.size(), 3);
    EXPECT_EQ(pages.opened[0].host(), "www.varnelstudio.com");
    EXPECT_EQ(pages.opened[0].path(), "/brivane/help");
    EXPECT_EQ(pages.opened[1], QUrl("https://www.varnelstudio.com/"));
    // The share link's query carries the shared address in u and the title in t.
    const QUrlQuery share(pages.opened[2]);
    EXPECT_EQ(share.queryItemValue("u", QUrl::FullyDecoded), "https://www.varnelstudio.com/");
    EXPECT_EQ(share.queryItemValue("t", QUrl::FullyDecoded), "Brivane Virtual Desktop");
}

TEST_F(ControllerTest, SettingsLoadApplyAndSave)
{
    Ui::DialogSettings& s = app().GetSettingsUi();
    ui().pushButtonSettings->click();
    EXPECT_TRUE(s.checkBoxAlwaysOnTop->isChecked());
    EXPECT_EQ(s.horizontalSliderTransparencyOverlay->value(), 30); // 0.3 from the first start's file
    EXPECT_EQ(s.horizontalSliderTransparencyNotActive->value(), 30);
    EXPECT_FALSE(s.checkBoxMinimizeToTray->isChecked());
    EXPECT_EQ(s.labelUpLeft->text(), "Numeric keypad 7 key");
    EXPECT_EQ(s.labelChangeScreen->text(), "Numeric keypad 0 key");

    s.horizontalSliderTransparencyOverlay->setValue(50);
    s.horizontalSliderTransparencyNotActive->setValue(70);
    s.checkBoxMinimizeToTray->setChecked(true);
    s.pushButtonOk->click();
    EXPECT_FALSE(app().GetSettingsDialog().isVisible());
    EXPECT_FLOAT_EQ(app().GetScreenOverlay().Opacity(), 0.5f);
    EXPECT_FLOAT_EQ(model().TransparencyNotActive(), 0.7f);
    EXPECT_TRUE(model().SendToSystemTray());
    // Reads the file back, so the check covers what was written to disk, not only what is in
    // memory.
    QSettings file(model().GetConfigurationFile(), QSettings::IniFormat);
    EXPECT_FLOAT_EQ(file.value("General/transparency_overlay").toFloat(), 0.5f);
    EXPECT_TRUE(file.value("General/send_to_system_tray").toBool());

    // The close button now sends the window to the tray.
    ui().pushButtonClose->click();
    EXPECT_EQ(model().GetShape(), ShapeTray);
    EXPECT_FALSE(window().isVisible());
}

// X11 hands a destroyed window's id to the next window: the new one starts at the first cell
// instead of inheriting the old window's place in the cycle.
TEST_F(ControllerTest, ADestroyedWindowsCycleIsForgotten)
{
    emit Desktop().ForegroundChanged(subject);
    ui().pushButton_Left->click();
    const PlatformRect firstCell = RectOf(subject);
    ui().pushButton_Left->click();
    ASSERT_NE(RectOf(subject), firstCell);
    QPair<int, int> cycle;
    ASSERT_TRUE(model().PositionCycleOf(subject, cycle));
    ASSERT_EQ(cycle, qMakePair(4, 1));

    // Removing the window must forget its cycle before the handle can be reused.
    Desktop().RemoveWindow(subject);
    EXPECT_FALSE(model().PositionCycleOf(subject, cycle));
    FakeWindow reused;
    // Reuses the destroyed window's handle for a new window.
    reused.hwnd = subject;
    reused.title = QStringLiteral("Newcomer");
    reused.rect = kSubjectRect;
    Desktop().AddWindow(reused);
    ui().pushButton_Left->click();
    ASSERT_TRUE(model().PositionCycleOf(subject, cycle));
    // (4, 0): Left starts again at its first cell, the same rectangle as the first click above.
    EXPECT_EQ(cycle, qMakePair(4, 0));
    EXPECT_EQ(RectOf(subject), firstCell);
}

// Every value a slider shows comes back after Apply (53 once returned as 52).
TEST_F(ControllerTest, OpacitySlidersShowWhatWasApplied)
{
    Ui::DialogSettings& s = app().GetSettingsUi();
    ASSERT_EQ(s.horizontalSliderTransparencyOverlay->minimum(), 10);
    ASSERT_EQ(s.horizontalSliderTransparencyNotActive->maximum(), 100);
    QStringList drifted;
    // All 91 values from 10 to 100. The second slider gets 110 - value, so it runs the other way:
    // 10 pairs with 100.
    for (int value = 10; value <= 100; ++value) {
        ui().pushButtonSettings->click();
        s.horizontalSliderTransparencyOverlay->setValue(value);
        s.horizontalSliderTransparencyNotActive->setValue(110 - value);
        s.pushButtonApply->click();
        // Apply has already taken effect, so Cancel only closes the dialog.
        s.pushButtonCancel->click();
        ui().pushButtonSettings->click(); // loads the dialog from the applied settings
        // A mismatch on either slider is collected rather than failed at once, so one run lists
        // every value that drifts.
        if (s.horizontalSliderTransparencyOverlay->value() != value ||
            s.horizontalSliderTransparencyNotActive->value() != 110 - value)
            drifted.append(QStringLiteral("%1->%2/%3").arg(value).arg(s.horizontalSliderTransparencyOverlay->value())
                               .arg(s.horizontalSliderTransparencyNotActive->value()));
        s.pushButtonCancel->click();
    }
    EXPECT_EQ(drifted, QStringList());
}

TEST_F(ControllerTest, AShortcutIsCapturedFromOneKeyAndRegisteredOnApply)
{
    Ui::DialogSettings& s = app().GetSettingsUi();
    QDialogSettings& dialog = app().GetSettingsDialog();
    ui().pushButtonSettings->click();

    s.pushButtonChangeUp->click();
    // The label shows a prompt while a capture waits for a key.
    EXPECT_EQ(s.labelUp->text(), "< Press the new shortcut key on keyboard >");
    emit dialog.VirtualKeyPressed(0x64); // keypad 4, the key of Left
    EXPECT_EQ(s.labelUp->text(), "Numeric keypad 4 key");
    // A key belongs to one action only: giving Left's key to Up leaves Left unassigned.
    EXPECT_EQ(s.labelLeft->text(), "Not assigned");
    EXPECT_FALSE(app().GetController().CapturingShortcut());
    emit dialog.VirtualKeyPressed(0x46); // no capture: changes nothing
    EXPECT_EQ(s.labelUp->text(), "Numeric keypad 4 key");

    s.pushButtonChangeLeft->click();
    emit dialog.VirtualKeyPressed('F');
    EXPECT_EQ(s.labelLeft->text(), "F key");
    // A captured key is not registered until Apply.
    EXPECT_FALSE(Desktop().RegisteredHotKeys().contains('F'));
    s.pushButtonApply->click();
    EXPECT_TRUE(Desktop().RegisteredHotKeys().contains('F'));

    // A capture ended by hiding the dialog reassigns nothing; the next show refills the labels.
    s.pushButtonChangeRight->click();
    s.pushButtonCancel->click();
    EXPECT_FALSE(app().GetController().CapturingShortcut());
    // After Cancel ended the capture, a key report changes nothing, and the next show refills the
    // labels from the settings.
    emit dialog.VirtualKeyPressed('G');
    ui().pushButtonSettings->click();
    EXPECT_EQ(s.labelRight->text(), "Numeric keypad 6 key");
}

// ---- Keys another program holds -------------------------------------------------------------------

struct TakenKeysCase
{
    const char* what;
    // Virtual-key codes that the fake desktop marks as taken before the start.
    QList<int> taken;   // Ctrl+Alt keys another program holds before the start
    const char* told;   // the help line right after the start
};

// Lets gtest print a parameter by its description.
void PrintTo(const TakenKeysCase& c, std::ostream* os)
{
    *os << c.what;
}

class TakenKeysTest : public ControllerTest, public testing::WithParamInterface<TakenKeysCase>
{
protected:
    void BeforeInit() override
    {
        ControllerTest::BeforeInit();
        // Marks the keys on the fake desktop before the shell starts, so the start-up registration
        // finds them taken.
        for (int key : GetParam().taken)
            Desktop().SetKeyTaken(key, 3);
    }
};

TEST_P(TakenKeysTest, AreToldAtStartMarkedInTheSettingsAndCanBeReplaced)
{
    const TakenKeysCase& c = GetParam();
    EXPECT_EQ(HelpLine(), c.told);

    Ui::DialogSettings& s = app().GetSettingsUi();
    QDialogSettings& dialog = app().GetSettingsDialog();
    ui().pushButtonSettings->click();
    // Whether Down-left's default key is among the taken ones, which decides both label texts
    // below.
    const bool downLeftTaken = c.taken.contains(0x61);
    EXPECT_EQ(s.labelDownLeft->text(), downLeftTaken ? "Numeric keypad 1 key: taken by another program"
                                                     : "Numeric keypad 1 key");
    EXPECT_EQ(s.labelDown->text(), "Numeric keypad 2 key");

    // Another key for Down-left is free; the taken key given to Up is marked once applied, and
    // only then (it may have been given back meanwhile).
    s.pushButtonChangeDownLeft->click();
    emit dialog.VirtualKeyPressed('F');
    s.pushButtonChangeUp->click();
    emit dialog.VirtualKeyPressed(0x61);
    EXPECT_EQ(s.labelUp->text(), "Numeric keypad 1 key");
    s.pushButtonApply->click();
    EXPECT_EQ(s.labelDownLeft->text(), "F key");
    EXPECT_TRUE(Desktop().RegisteredHotKeys().contains('F'));
    EXPECT_EQ(s.labelUp->text(), downLeftTaken ? "Numeric keypad 1 key: taken by another program"
                                               : "Numeric keypad 1 key");
    // The key is registered only when no other program holds it.
    EXPECT_EQ(Desktop().RegisteredHotKeys().contains(0x61), !downLeftTaken);
}

// The test names come from each case's description.
INSTANTIATE_TEST_SUITE_P(
    Keys, TakenKeysTest,
    testing::Values(TakenKeysCase{"none", {}, "Press CAMERA button to take a snapshot"},
                    TakenKeysCase{"one", {0x61},
                                  "Numeric keypad 1 key is taken by another program: choose another key in the settings"},
                    TakenKeysCase{"several", {0x61, 0x63, 0x67},
                                  "3 hotkeys are taken by another program: choose other keys in the settings"}),
    [](const testing::TestParamInfo<TakenKeysCase>& info) { return std::string(info.param.what); });


// ---- A window manager that tiles the windows --------------------------------------------------------

class TilingDesktopTest : public ControllerTest
{
protected:
    void BeforeInit() override
    {
        ControllerTest::BeforeInit();
        // Tiling is switched on before the start, so the shell sees a tiling window manager from
        // the beginning.
        Desktop().SetTiling(true);
        // A second screen, so that the screen button has a target and its refusal is a real one.
        Desktop().AddScreen(QRect(1920, 0, 1280, 1024), QRect(1920, 0, 1280, 1024));
    }
};

TEST_F(TilingDesktopTest, SaysThatPlacingIsTheWindowManagersJobAndPlacesNothing)
{
    const QString told = QStringLiteral("The window manager tiles the windows here: placing them is its job, not Brivane's");
    EXPECT_EQ(HelpLine(), told);
    // Tiled, the window would take a tile's size: a dialog floats at its own.
    EXPECT_EQ(window().windowType(), Qt::Dialog);
    EXPECT_EQ(window().size(), QSize(760, 300));

    ContextHelp::Instance().GetMessageTimer().setInterval(60000); // stays while the table runs
    emit Desktop().ForegroundChanged(subject);
    Ui::MainWindow& m = ui();
    const struct
    {
        const char* what;
        std::function<void()> act;
    } controls[] = {
        {"a pad button", [&] { m.pushButton_Left->click(); }},
        {"the next screen", [&] { m.pushButton_ChangeScreen->click(); }},
        {"a hotkey", [] { Desktop().PressHotKey(0x64, kModAlt | kModControl); }},
        {"arrange", [&] { m.pushButtonArrange->click(); }},
        {"the pencil", [&] { m.pushButtonArrangePool->click(); }},
    };
    for (const auto& control : controls) {
        SCOPED_TRACE(control.what);
        // Clears the line, so each control must put the told text back by itself.
        ContextHelp::Instance().ShowMessage(QString());
        Desktop().ClearCalls();
        control.act();
        EXPECT_EQ(HelpLine(), told);
        // Neither placing nor showing calls reach the desktop, whatever the control.
        EXPECT_EQ(Desktop().CallsMatching({QStringLiteral("SetWindowPos"), QStringLiteral("ShowWindow")}), QStringList());
    }
    EXPECT_FALSE(m.pushButtonArrangePool->isChecked());
    EXPECT_EQ(model().GetStatus(), StatusIdle);

    // A drag with Ctrl+Alt held switches no manual arrangement on and snaps nothing.
    Report(Step::Enter, subject, true, {400, 300});
    Report(Step::Move, subject, true, {100, 100});
    EXPECT_FALSE(OverlayShown());
    EXPECT_FALSE(m.pushButtonArrangePool->isChecked());
    Report(Step::Exit, subject, true, {100, 100});
    EXPECT_EQ(RectOf(subject), kSubjectRect);
    // Nothing was placed, so nothing was recorded for undo.
    EXPECT_EQ(model().UndoDepth(), 0);
}

} // namespace

#include "ControllerTest.moc"
