// What a new user meets in the first hour, with the real program: a key press on a focused button
// does one thing, hotkeys kept in the configuration work from the start, Ctrl+Z takes a placement
// back, the help shows without a browser, and restoring a snapshot leaves the main window alone.
#include "RunningBrivane.h"
#include "XTestBed.h"

#include "ui_MainWindow.h"

#include <QDir>
#include <QFile>
#include <QFont>
#include <QMainWindow>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <X11/keysym.h>

#include <functional>
#include <iostream>
#include <ostream>

// Rectangles in failure messages.
static void PrintTo(const QRect& r, std::ostream* os)
{
    *os << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

namespace {

std::string Text(const QRect& r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}

// The work area (no dock) and two cells of the Left position; a window ends one pixel short of its
// cell on the right and at the bottom.
const QRect kLeftHalf(0, 0, 959, 1079);
const QRect kLeftThird(0, 0, 639, 1079);
const QRect kSubjectStart(200, 150, 500, 400);

class FirstHourTest : public testing::Test
{
protected:
    void SetUp() override
    {
        bed = std::make_unique<XTestBed>();
        QString error;
        ASSERT_TRUE(bed->Start(&error)) << error.toStdString();
        // Where the buttons lie inside the full window: the program's form, font and size.
        form = std::make_unique<QMainWindow>();
        ui.setupUi(form.get());
        form->setFont(QFont(QStringLiteral("Arial"), 8));
        ui.frameTabs->hide();
        form->resize(760, 300);
        form->setAttribute(Qt::WA_DontShowOnScreen);
        form->show();
        form->layout()->activate();
    }

    QString DataFolder() const { return qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/VarnelStudio/Brivane/"); }

    void Start()
    {
        program = std::make_unique<RunningBrivane>(*bed);
        QString error;
        ASSERT_TRUE(program->Start(&error)) << error.toStdString();
        main = bed->FindWindow(QStringLiteral("Brivane"));
        ASSERT_NE(main, 0u);
        ASSERT_TRUE(bed->WaitUntil([this] { return bed->ClientGeometry(main).size() == QSize(760, 300); }, 10000))
            << "the full window did not appear: " << Text(bed->ClientGeometry(main));
    }

    /// A window of another application, made the selected window by activating it.
    void StartSubject()
    {
        subject = bed->StartTestClient(QStringLiteral("Subject"),
                                       {QStringLiteral("--pos"), QStringLiteral("200,150"), QStringLiteral("--size"),
                                        QStringLiteral("500x400")});
        ASSERT_NE(subject, 0u);
        bed->Activate(subject);
        ASSERT_TRUE(bed->WaitUntil([this] { return bed->ActiveWindow() == subject; }, 10000));
    }

    QPoint CentreOf(QWidget* widget) const { return widget->mapTo(form.get(), widget->rect().center()); }

    /// Clicks a control of the main window with the real pointer; the click also gives the main
    /// window the keyboard.
    void Click(QWidget* control)
    {
        const QPoint at = bed->ClientGeometry(main).topLeft() + CentreOf(control);
        ASSERT_EQ(bed->Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), QString::number(at.x()),
                                                        QString::number(at.y()), QStringLiteral("click"),
                                                        QStringLiteral("1")}),
                  0);
    }
    /// The main window becomes the active window (the test window manager does not focus on a
    /// click); the button clicked last keeps the focus inside it.
    void KeyboardToMain()
    {
        bed->Activate(main);
        ASSERT_TRUE(bed->WaitUntil([this] { return bed->ActiveWindow() == main; }, 10000));
    }
    void Key(const char* keys)
    {
        ASSERT_EQ(bed->Run(QStringLiteral("xdotool"), {QStringLiteral("key"), QString::fromLatin1(keys)}), 0) << keys;
    }
    bool WaitForFrame(xcb_window_t window, const QRect& frame)
    {
        return bed->WaitUntil([&] { return bed->FrameGeometry(window) == frame; }, 10000);
    }

    /// Ends the program through its close button, answering the exit question with Escape (Yes).
    void CloseAndConfirm()
    {
        Click(ui.pushButtonClose);
        xcb_window_t question = 0;
        ASSERT_TRUE(bed->WaitUntil([&] { return (question = bed->FindWindow(QStringLiteral("Application exit"))) != 0 && bed->IsManaged(question); }, 10000))
            << "no exit question";
        bed->Activate(question);
        ASSERT_TRUE(bed->WaitUntil([&] { return bed->ActiveWindow() == question; }, 5000));
        Key("Escape");
        ASSERT_TRUE(bed->WaitUntil([this] { return !program->IsRunning(); }, 15000)) << "the program did not end";
    }

    std::unique_ptr<XTestBed> bed;
    std::unique_ptr<QMainWindow> form;
    Ui::MainWindow ui;
    std::unique_ptr<RunningBrivane> program;
    xcb_window_t main = 0;
    xcb_window_t subject = 0;
};

TEST_F(FirstHourTest, SpaceOnAFocusedButtonIsThatButtonsOneAction)
{
    Start();
    StartSubject();

    // The camera clicked, then Space on it: one more snapshot, not two. A snapshot takes the
    // window off the screen, and the window manager frames it anew when it comes back.
    const auto snapshot = [&](const std::function<void()>& take) {
        const xcb_window_t frame = bed->TopLevelOf(main);
        take();
        ASSERT_TRUE(bed->WaitUntil([&] { return bed->TopLevelOf(main) != frame && bed->IsManaged(main); }, 20000))
            << "no snapshot";
    };
    snapshot([&] { Click(ui.pushButtonTakeSnapshot); });
    KeyboardToMain();
    snapshot([&] { Key("space"); });

    // Left clicked (the left half), then Space on it: the next cell, and no snapshot.
    Click(ui.pushButton_Left);
    ASSERT_TRUE(WaitForFrame(subject, kLeftHalf)) << Text(bed->FrameGeometry(subject));
    KeyboardToMain();
    Key("space");
    EXPECT_TRUE(WaitForFrame(subject, kLeftThird)) << Text(bed->FrameGeometry(subject));
    Key("Return");
    EXPECT_TRUE(WaitForFrame(subject, QRect(0, 0, 1279, 1079))) << Text(bed->FrameGeometry(subject));

    CloseAndConfirm();
    EXPECT_EQ(program->StoredSnapshots(), 3); // the first start's own, the click's and the Space's
}

TEST_F(FirstHourTest, HotkeysSavedInTheConfigurationAreRegisteredAtStart)
{
    // A configuration from an earlier run in which Left was moved to F and Up lost its key.
    ASSERT_TRUE(QDir().mkpath(DataFolder()));
    {
        QSettings settings(DataFolder() + QStringLiteral("config.ini"), QSettings::IniFormat);
        settings.beginGroup(QStringLiteral("General"));
        settings.setValue(QStringLiteral("always_on_top"), true);
        settings.setValue(QStringLiteral("transparency_overlay"), 0.3f);
        settings.setValue(QStringLiteral("transparency_not_active"), 0.3f);
        settings.setValue(QStringLiteral("send_to_system_tray"), false);
        settings.setValue(QStringLiteral("hotkey_left"), 0x46);
    }
    Start();
    StartSubject();
    ASSERT_TRUE(program->PressUntilGrabbed(subject, QStringLiteral("ctrl+alt+f"), XK_f));
    EXPECT_TRUE(WaitForFrame(subject, kLeftHalf)) << Text(bed->FrameGeometry(subject));
}

TEST_F(FirstHourTest, CtrlZPutsAPlacedWindowBack)
{
    Start();
    StartSubject();
    const QRect before = bed->FrameGeometry(subject);
    Click(ui.pushButton_Left);
    ASSERT_TRUE(WaitForFrame(subject, kLeftHalf)) << Text(bed->FrameGeometry(subject));
    Click(ui.pushButton_Left);
    ASSERT_TRUE(WaitForFrame(subject, kLeftThird)) << Text(bed->FrameGeometry(subject));
    KeyboardToMain();

    Key("ctrl+z");
    EXPECT_TRUE(WaitForFrame(subject, kLeftHalf)) << Text(bed->FrameGeometry(subject));
    Key("ctrl+z");
    EXPECT_TRUE(WaitForFrame(subject, before)) << Text(bed->FrameGeometry(subject));
}

TEST_F(FirstHourTest, WithoutABrowserTheHelpButtonShowsTheHelpInItsOwnWindow)
{
    // No program on the path can open a web page for the program started now.
    QTemporaryDir emptyPath;
    ASSERT_TRUE(emptyPath.isValid());
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyPath.path().toUtf8());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    Start();
    qputenv("PATH", path);

    Click(ui.pushButtonHelp);
    xcb_window_t help = 0;
    EXPECT_TRUE(bed->WaitUntil([&] { return (help = bed->FindWindow(QStringLiteral("Brivane help"))) != 0 && bed->IsManaged(help); }, 10000))
        << "no help window";
    EXPECT_TRUE(program->IsRunning());
}

TEST_F(FirstHourTest, RestoreLeavesTheMainWindowWhereAndAsItIs)
{
    Start();
    // The snapshot of the first start holds the main window in the middle of the screen. Moved
    // since, the window must stay where the user put it.
    const QRect moved(300, 500, 760, 300);
    ASSERT_EQ(bed->Run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(main),
                                                    QString::number(moved.x()), QString::number(moved.y())}),
              0);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->ClientGeometry(main) == moved; }, 10000)) << Text(bed->ClientGeometry(main));
    // A window opened after the snapshot: the restore minimises it, which shows that it ran.
    StartSubject();
    Click(ui.pushButtonRestoreSnapshot);
    ASSERT_TRUE(bed->WaitUntil([this] { return bed->State(subject).hidden; }, 15000)) << "the restore did not run";
    bed->Sync();
    EXPECT_EQ(bed->ClientGeometry(main), moved);
}

} // namespace

namespace {
TEST_F(FirstHourTest, AFoldedTabKeepsItsSizeWhenSomethingElsePutsTheWindowBack)
{
    Start();
    // Docked at the top edge, the window folds into a tab when the pointer leaves it.
    ASSERT_EQ(bed->Run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(main),
                                                    QStringLiteral("500"), QStringLiteral("0")}),
              0);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->ClientGeometry(main).topLeft() == QPoint(500, 0); }, 10000))
        << Text(bed->ClientGeometry(main));
    for (const char* at : {"700 100", "1500 900"}) {
        const QStringList xy = QString::fromLatin1(at).split(QLatin1Char(' '));
        ASSERT_EQ(bed->Run(QStringLiteral("xdotool"), {QStringLiteral("mousemove"), xy[0], xy[1]}), 0);
    }
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->ClientGeometry(main).size() == QSize(100, 20); }, 10000))
        << Text(bed->ClientGeometry(main));

    // Another program restoring a snapshot that recorded the full window asks for its old size:
    // the tab stays a tab instead of becoming an empty box of that size.
    ASSERT_EQ(bed->Run(QStringLiteral("xdotool"), {QStringLiteral("windowsize"), QString::number(main),
                                                    QStringLiteral("760"), QStringLiteral("300")}),
              0);
    // A move asked afterwards is handled after the resize: once it shows, the resize is settled.
    ASSERT_EQ(bed->Run(QStringLiteral("xdotool"), {QStringLiteral("windowmove"), QString::number(main),
                                                    QStringLiteral("520"), QStringLiteral("0")}),
              0);
    ASSERT_TRUE(bed->WaitUntil([&] { return bed->ClientGeometry(main).topLeft() == QPoint(520, 0); }, 10000))
        << Text(bed->ClientGeometry(main));
    EXPECT_EQ(bed->ClientGeometry(main).size(), QSize(100, 20));
}
} // namespace
