// The running program as a user meets it: the main window at start, the camera button clicked with
// the mouse, the close button with the exit question answered, and the store read at the next start.
#include "RunningBrivane.h"
#include "XTestBed.h"

#include "ui/PictureFlow.h"
#include "ui_MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QMainWindow>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <csignal>

namespace {

class ShellE2eTest : public testing::Test
{
protected:
    void SetUp() override
    {
        XTestBed::Options options;
        options.dock = true; // trayer: a real tray host
        bed = std::make_unique<XTestBed>(options);
        QString error;
        ASSERT_TRUE(bed->Start(&error)) << error.toStdString();
        LayOutForm();
    }

    /// Where a button of the full window lies inside it: the same form, font and size as the
    /// program's, laid out here.
    void LayOutForm()
    {
        form = std::make_unique<QMainWindow>();
        ui.setupUi(form.get());
        form->setFont(QFont(QStringLiteral("Arial"), 8));
        ui.frameTabs->hide(); // the full shape shows no tab
        form->resize(760, 300);
        form->setAttribute(Qt::WA_DontShowOnScreen);
        form->show();
        form->layout()->activate();
    }
    QPoint CentreOf(QWidget* button) const { return button->mapTo(form.get(), button->rect().center()); }

    /// Starts the program and waits for its full window.
    void Start()
    {
        program = std::make_unique<RunningBrivane>(*bed);
        QString error;
        ASSERT_TRUE(program->Start(&error)) << error.toStdString();
        main = bed->FindWindow(QStringLiteral("Brivane"));
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(bed->WaitUntil([this] { return bed->ClientGeometry(main).size() == QSize(760, 300); }, 10000))
            << "the full window did not appear";
    }

    /// Clicks the main window at `inside` (window coordinates) with the real pointer.
    void Click(QPoint inside)
    {
        const QPoint at = bed->ClientGeometry(main).topLeft() + inside;
        ASSERT_TRUE(bed->Xdotool({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y()),
                                  QStringLiteral("click"), QStringLiteral("1")}));
    }

    /// Ends the program through its close button, answering the exit question with Escape (Yes).
    void CloseAndConfirm()
    {
        xcb_window_t question = 0;
        const auto asked = [&] {
            return (question = bed->FindWindow(QStringLiteral("Application exit"))) != 0 && bed->IsManaged(question);
        };
        // A click while the window is off the screen for a snapshot just taken reaches the desktop
        // beneath: it is repeated.
        bool up = false;
        for (int attempt = 0; attempt < 3 && !up; ++attempt) {
            Click(CentreOf(ui.pushButtonClose));
            up = bed->WaitUntil(asked, attempt < 2 ? 4000 : 10000);
        }
        ASSERT_TRUE(up) << "no exit question";
        bed->Activate(question);
        ASSERT_TRUE(bed->WaitUntil([&] { return bed->ActiveWindow() == question; }, 5000));
        ASSERT_TRUE(bed->Key(QStringLiteral("Escape")));
        ASSERT_EQ(program->ExitStatus(), 0) << "the program did not end cleanly";
    }

    std::unique_ptr<XTestBed> bed;
    std::unique_ptr<QMainWindow> form;
    Ui::MainWindow ui;
    std::unique_ptr<RunningBrivane> program;
    xcb_window_t main = 0;
};

TEST_F(ShellE2eTest, ASnapshotTakenWithTheMouseIsSavedOnExitAndLoadedAtTheNextStart)
{
    Start();
    EXPECT_EQ(bed->Title(main), "Brivane");
    Click(CentreOf(ui.pushButtonTakeSnapshot));
    CloseAndConfirm();
    EXPECT_EQ(program->StoredSnapshots(), 2); // the first start's own snapshot and the camera's

    Start(); // loads the two: no snapshot of its own
    CloseAndConfirm();
    EXPECT_EQ(program->StoredSnapshots(), 2);
}

TEST_F(ShellE2eTest, TheExitQuestionAnsweredNoKeepsTheProgram)
{
    Start();
    Click(CentreOf(ui.pushButtonClose));
    xcb_window_t question = 0;
    ASSERT_TRUE(bed->WaitUntil([&] { return (question = bed->FindWindow(QStringLiteral("Application exit"))) != 0 && bed->IsManaged(question); }, 10000));
    bed->Activate(question);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->ActiveWindow() == question; }, 5000));
    ASSERT_TRUE(bed->Key(QStringLiteral("Return"))); // No is the default
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->FindWindow(QStringLiteral("Application exit")) == 0; }, 10000));
    EXPECT_TRUE(program->IsRunning());
    EXPECT_EQ(program->StoredSnapshots(), -1); // nothing saved
    CloseAndConfirm();
    EXPECT_EQ(program->StoredSnapshots(), 1);
}

// The end of the session while the main window shows: the snapshots are saved and the program
// exits cleanly (it once crashed on its way out, after saving).
TEST_F(ShellE2eTest, TheEndOfTheSessionSavesAndExitsCleanly)
{
    for (int signal : {SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/VarnelStudio/Brivane")).removeRecursively();
        Start();
        program->Signal(signal);
        EXPECT_EQ(program->ExitStatus(), 0);
        EXPECT_EQ(program->StoredSnapshots(), 1);
    }
    // The X server goes: the connection is lost.
    QDir(qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/VarnelStudio/Brivane")).removeRecursively();
    Start();
    bed->KillServer();
    EXPECT_EQ(program->ExitStatus(), 0);
    EXPECT_EQ(program->StoredSnapshots(), 1);
}

// Sent to the tray of a real tray host that then goes away, the window comes back; with no tray
// left, the close button asks to exit instead of hiding the window for good.
TEST_F(ShellE2eTest, AWindowInAVanishedTrayComesBackAndThenCloseAsks)
{
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/VarnelStudio/Brivane");
    ASSERT_TRUE(QDir().mkpath(folder));
    {
        QSettings config(folder + QStringLiteral("/config.ini"), QSettings::IniFormat);
        config.setValue(QStringLiteral("General/send_to_system_tray"), true);
    }
    Start();
    Click(CentreOf(ui.pushButtonClose));
    ASSERT_TRUE(bed->WaitUntil([this] { return !bed->IsManaged(main); }, 10000)) << "not sent to the tray";
    bed->Kill(bed->DockPid());
    ASSERT_TRUE(bed->WaitUntil([this] { return bed->IsManaged(main); }, 10000)) << "the window stayed hidden";
    ASSERT_TRUE(program->IsRunning());
    CloseAndConfirm();
}

TEST_F(ShellE2eTest, BrivanectlLeavesTheStoreOfTheRunningProgramAlone)
{
    Start();
    const QString store = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/VarnelStudio/Brivane/snapshots");
    for (const QStringList& args : {QStringList{QStringLiteral("take"), store}, QStringList{QStringLiteral("restore"), store, QStringLiteral("0")}}) {
        QString out, err;
        EXPECT_EQ(bed->Run(XTestBed::BrivanectlPath(), QStringList{QStringLiteral("snapshot")} + args, &out, &err), 1);
        EXPECT_TRUE(err.contains(QLatin1String("in use by a running Brivane"))) << qPrintable(err);
    }
    CloseAndConfirm();
    EXPECT_EQ(program->StoredSnapshots(), 1); // the program's own first snapshot, nothing lost or mixed in
    QString out, err;
    EXPECT_EQ(bed->Run(XTestBed::BrivanectlPath(), {QStringLiteral("snapshot"), QStringLiteral("take"), store}, &out, &err), 0)
        << qPrintable(err);
    EXPECT_EQ(program->StoredSnapshots(), 2);
}

} // namespace
