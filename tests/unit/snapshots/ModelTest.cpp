// The Model's snapshot list, status machine and shape field, with the signals each change sends,
// and its snapshot operations on the fake desktop.
#include "snapshots/Model.h"

#include "support/FakeDesktopTest.h"
#include "support/RecordingModelHost.h"

#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace {

class ModelTest : public FakeDesktopTest
{
protected:
    // The screen comes first so that the Model is built with a desktop to measure. Each signal is
    // logged as a short string with its argument, so a test can compare the exact order of every
    // signal.
    void SetUp() override
    {
        AddPrimaryScreen();
        model = std::make_unique<Model>();
        model->SetApplication(&host);
        QObject::connect(model.get(), &Model::SnapshotAdded, [this](const Snapshot& s) {
            // The argument is the snapshot's window count, so an empty Snapshot logs added(0).
            log << QStringLiteral("added(%1)").arg(s.WindowCount());
        });
        QObject::connect(model.get(), &Model::SnapshotRemoved,
                         [this](int i) { log << QStringLiteral("removed(%1)").arg(i); });
        QObject::connect(model.get(), &Model::StatusChanged,
                         [this](ModelStatus s) { log << QStringLiteral("status(%1)").arg(int(s)); });
        QObject::connect(model.get(), &Model::SnapshotsMaximunNumberReached, [this] { log << QStringLiteral("reached"); });
        QObject::connect(model.get(), &Model::SnapshotsMaximunNumberLeft, [this] { log << QStringLiteral("left"); });
        QObject::connect(model.get(), &Model::ShapeChanged,
                         [this](Shape s) { log << QStringLiteral("shape(%1)").arg(int(s)); });
    }

    // Clears the log after filling, so that a test checks only the signals of its own steps.
    void Fill(int count)
    {
        for (int i = 0; i < count; ++i)
            model->AddSnapshot(Snapshot());
        log.clear();
    }

    RecordingModelHost host;
    std::unique_ptr<Model> model;
    QStringList log;
};

// Eight snapshots fill the Model: the count after the eighth equals GetMaximumSnapshots. The
// eighth add sends reached after added, and a ninth add returns false with no signal.
TEST_F(ModelTest, AddingTheEighthAnnouncesTheLimitAndANinthIsRefusedSilently)
{
    Fill(7);
    EXPECT_TRUE(model->AddSnapshot(Snapshot()));
    EXPECT_EQ(log, (QStringList{QStringLiteral("added(0)"), QStringLiteral("reached")}));
    log.clear();
    EXPECT_FALSE(model->AddSnapshot(Snapshot()));
    EXPECT_TRUE(log.isEmpty());
    EXPECT_EQ(model->GetSnapshotCount(), model->GetMaximumSnapshots());
}

// The count is expected to drop by one exactly when any signal is expected, so a removal that does
// nothing must also send nothing.
struct RemoveCase
{
    int held;
    int index;
    QStringList signalsSent;
};

void PrintTo(const RemoveCase& c, std::ostream* os)
{
    *os << "remove " << c.index << " of " << c.held;
}

class ModelRemoveTest : public ModelTest, public testing::WithParamInterface<RemoveCase>
{
};

TEST_P(ModelRemoveTest, RemovesInRangeAndAnnouncesRoomBelowTheLimit)
{
    Fill(GetParam().held);
    model->RemoveSnapshot(GetParam().index);
    EXPECT_EQ(log, GetParam().signalsSent);
    EXPECT_EQ(model->GetSnapshotCount(), GetParam().held - (GetParam().signalsSent.isEmpty() ? 0 : 1));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ModelRemoveTest,
    testing::Values(RemoveCase{8, 3, {QStringLiteral("removed(3)"), QStringLiteral("left")}},
                    RemoveCase{7, 0, {QStringLiteral("removed(0)")}}, RemoveCase{3, -1, {}},
                    RemoveCase{3, 3, {}}, RemoveCase{0, 0, {}}));

TEST_F(ModelTest, StatusIsAnnouncedOnEverySetEvenWhenUnchanged)
{
    // Already idle, this still logs status(0), so an unchanged status is announced too. In the
    // log, 0 is idle and 2 is pool arranging.
    model->SetPoolArranging(false);
    model->SetPoolArranging(true);
    model->SetPoolArranging(true);
    EXPECT_EQ(model->GetStatus(), StatusPoolArranging);
    // Index 5 with nothing held does not stop the status from returning to idle.
    model->RestoreSnapshot(5); // out of range: still back to idle
    EXPECT_EQ(model->GetStatus(), StatusIdle);
    EXPECT_EQ(log, (QStringList{QStringLiteral("status(0)"), QStringLiteral("status(2)"),
                                QStringLiteral("status(2)"), QStringLiteral("status(0)")}));
}

TEST_F(ModelTest, RestoreRaisesTheMainWindowOnlyWhenItStaysOnTop)
{
    // The host reports this handle as the main window. The first restore raises it once, which
    // shows that staying on top is on by default.
    host.handle = AddAppWindow(QStringLiteral("Brivane"), PlatformRect{0, 0, 760, 300});
    model->RestoreSnapshot(-1);
    EXPECT_EQ(desktop.CallsMatching({QStringLiteral("BringToFront")}).size(), 1);
    model->SetAlwaysOnTop(false);
    desktop.ClearCalls();
    model->RestoreSnapshot(-1);
    EXPECT_TRUE(desktop.CallsMatching({QStringLiteral("BringToFront")}).isEmpty());
}

TEST_F(ModelTest, ShapeChangesAreAppliedStoredAndAnnouncedOnce)
{
    // Shape 0 is the starting shape, so setting it sends nothing.
    model->SetShape(ShapeNone); // the current shape: nothing at all
    EXPECT_TRUE(log.isEmpty());
    model->SetShape(ShapeCompact);
    model->SetShape(ShapeCompact);
    model->SetShape(Shape(9)); // no such shape: stored and announced without an action
    EXPECT_EQ(model->GetShape(), Shape(9));
    model->SetShape(ShapeNone);
    EXPECT_EQ(log, (QStringList{QStringLiteral("shape(6)"), QStringLiteral("shape(9)"), QStringLiteral("shape(0)")}));
    // Each applied pair is (new shape, old shape). Only the change to compact reaches the host:
    // the repeated compact, the unknown shape 9 and the return from 9 to none are never applied.
    EXPECT_EQ(host.applied, (QVector<QPair<Shape, Shape>>{qMakePair(ShapeCompact, ShapeNone)}));
}

TEST_F(ModelTest, TakeSnapshotListsTheWindowsThenTakesThePictureWithTheMainWindowInvisible)
{
    host.handle = AddAppWindow(QStringLiteral("Brivane"), PlatformRect{0, 0, 760, 300});
    AddAppWindow(QStringLiteral("Editor"), PlatformRect{100, 100, 900, 700});
    model->SetShape(ShapeFull);
    log.clear();
    QVector<QPair<Shape, int>> callsAtApply; // shape applied, desktop calls made before it
    // Records, for each shape the host applies, how many desktop calls were already made at that
    // moment. This places the window list and the grab before or after the main window becomes
    // invisible.
    host.onApply = [&](Shape s) { callsAtApply.append(qMakePair(s, desktop.Calls().size())); };
    desktop.ClearCalls();

    model->TakeSnapshot();

    ASSERT_EQ(callsAtApply.size(), 2);
    EXPECT_EQ(callsAtApply[0].first, ShapeInvisible);
    EXPECT_EQ(callsAtApply[1].first, ShapeFull);
    EXPECT_EQ(callsAtApply[1].second, desktop.Calls().size()); // after the picture
    // The list as the user sees it (the main window in it), the picture only without the window.
    const QStringList calls = desktop.Calls();
    const auto grab = [](const QString& call) { return call.startsWith(QStringLiteral("GrabDesktop")); };
    // The window list is read while the main window is still in its full shape, with no grab
    // before it. The grab follows only once the invisible shape is applied.
    EXPECT_TRUE(std::none_of(calls.begin(), calls.begin() + callsAtApply[0].second, grab));
    EXPECT_TRUE(std::any_of(calls.begin() + callsAtApply[0].second, calls.end(), grab));
    const QVector<Window>& listed = model->GetSnapshots()[0].GetWindows();
    EXPECT_EQ(listed.size(), 2);
    EXPECT_TRUE(std::any_of(listed.begin(), listed.end(), [&](const Window& w) { return w.GetHwnd() == host.handle; }));
    EXPECT_EQ(model->GetShape(), ShapeFull);
    // Shape 7 is invisible and 1 is full. The added snapshot holds two windows, the main window
    // and the editor.
    EXPECT_EQ(log, (QStringList{QStringLiteral("shape(7)"), QStringLiteral("shape(1)"), QStringLiteral("added(2)")}));
    EXPECT_EQ(model->GetSnapshots()[0].GetThumbnail().size(), QSize(320, 180));
}

TEST_F(ModelTest, LoadReplacesTheListOneSignalAtATime)
{
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("snapshots"));
    Fill(5);
    model->SetSnapshotsPath(store);
    ASSERT_TRUE(model->SaveSnapshots());
    // Leaves 3 of the 5 saved snapshots held.
    model->RemoveSnapshot(0);
    model->RemoveSnapshot(0);
    log.clear();

    EXPECT_TRUE(model->LoadSnapshots());
    // Loading first removes the 3 held snapshots, one at index 0 at a time, and then adds the 5
    // stored ones in turn.
    QStringList expected(3, QStringLiteral("removed(0)"));
    expected += QStringList(5, QStringLiteral("added(0)"));
    EXPECT_EQ(log, expected);
}

TEST_F(ModelTest, MissingStoreLoadsAsAnEmptyList)
{
    QTemporaryDir dir;
    model->SetSnapshotsPath(dir.filePath(QStringLiteral("snapshots")));
    // A store file that does not exist counts as a successful load of nothing.
    EXPECT_TRUE(model->LoadSnapshots());
    EXPECT_EQ(model->GetSnapshotCount(), 0);
}

TEST_F(ModelTest, RestoreLeavesTheMainWindowAndKeepsTheAdoptedHandles)
{
    host.handle = AddAppWindow(QStringLiteral("Brivane"), PlatformRect{0, 0, 760, 300},
                               QStringLiteral("/opt/brivane/bin/brivane"));
    const WindowHandle clock = AddAppWindow(QStringLiteral("xclock"), PlatformRect{800, 0, 1000, 200},
                                            QStringLiteral("/usr/bin/xclock"));
    model->TakeSnapshot();
    // The clock's window is gone and a launchable stands for its executable, so restoring must
    // start it once. The main window is moved after the snapshot so that a restore touching it
    // would show.
    desktop.RemoveWindow(clock);
    FakeWindow started;
    started.title = QStringLiteral("xclock");
    desktop.AddLaunchable(QStringLiteral("/usr/bin/xclock"), started);
    desktop.SetWindowPos(host.handle, kInsertAfterTop, 50, 60, 760, 300);
    desktop.ClearCalls();

    model->RestoreSnapshot(0);
    const QString main = QStringLiteral("0x") + QString::number(host.handle, 16);
    // The main window's handle is matched by its hexadecimal form in the recorded calls. No
    // placement or show call may name it.
    for (const QString& call : desktop.CallsMatching({QStringLiteral("SetWindowPos"), QStringLiteral("ShowWindow")}))
        EXPECT_FALSE(call.contains(main)) << qPrintable(call);
    EXPECT_EQ(desktop.CallsMatching({QStringLiteral("StartProcess")}).size(), 1);
    // PlatformRect holds left, top, right and bottom, so the move to 50,60 with size 760x300 stays
    // at 50,60,810,360 after the restore.
    EXPECT_EQ(desktop.Find(host.handle)->rect, (PlatformRect{50, 60, 810, 360}));

    desktop.ClearCalls();
    // The window started by the first restore was adopted for the clock's record, so a second
    // restore starts nothing.
    model->RestoreSnapshot(0);
    EXPECT_TRUE(desktop.CallsMatching({QStringLiteral("StartProcess")}).isEmpty());
}

TEST_F(ModelTest, ArrangeTakesAFirstSnapshotWhenNoneIsHeld)
{
    AddAppWindow(QStringLiteral("Editor"), PlatformRect{100, 100, 900, 700});
    model->Arrange();
    EXPECT_EQ(model->GetSnapshotCount(), 1);
    // With a snapshot already held, Arrange takes no new one.
    model->Arrange();
    EXPECT_EQ(model->GetSnapshotCount(), 1);
}

} // namespace
