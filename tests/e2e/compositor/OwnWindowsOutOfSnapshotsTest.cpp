// A snapshot's picture never shows the program itself: taken at start, through brivanectl, with
// the camera button, with the settings dialog open or from a folded tab, the picture shows the
// desktop where the program's windows stood, and they are back in their place, shape and stacking
// afterwards, with or without a compositing manager.
#include "CompositorFixture.h"

#include "ui_MainWindow.h"

#include <QDir>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMainWindow>
#include <QTemporaryDir>

#include <csignal>
#include <functional>

namespace {

const QRect kFullWindow(580, 390, 760, 300);
const QRect kTab(500, 0, 100, 20);

class OwnWindowsOutOfSnapshots : public CompositorFixture
{
protected:
    /// The snapshots the running program holds.
    int Count()
    {
        QString out;
        Ctl({"snapshot", "list", "--json"}, &out);
        return int(QJsonDocument::fromJson(out.toUtf8()).array().size());
    }
    /// The part of a 320 x 180 snapshot picture (a sixth of the screen) that lies wholly inside
    /// `area` of the screen, less the pixel that smooth scaling mixes with the surroundings.
    static QRect InPicture(const QRect& area)
    {
        return QRect(QPoint((area.left() + 5) / 6 + 1, (area.top() + 5) / 6 + (area.top() ? 1 : 0)),
                     QPoint((area.right() + 1) / 6 - 2, (area.bottom() + 1) / 6 - 1));
    }
    /// Where the camera and settings buttons' centres lie inside the full window: the program's
    /// form, font and size.
    static QPair<QPoint, QPoint> Buttons()
    {
        QMainWindow form;
        Ui::MainWindow ui;
        ui.setupUi(&form);
        form.setFont(QFont(QStringLiteral("Arial"), 8));
        ui.frameTabs->hide();
        form.resize(kFullWindow.size());
        form.setAttribute(Qt::WA_DontShowOnScreen);
        form.show();
        form.layout()->activate();
        return {ui.pushButtonTakeSnapshot->mapTo(&form, ui.pushButtonTakeSnapshot->rect().center()),
                ui.pushButtonSettings->mapTo(&form, ui.pushButtonSettings->rect().center())};
    }
};

TEST_P(OwnWindowsOutOfSnapshots, EveryWayOfTakingOneLeavesTheProgramOutOfThePicture)
{
    StartProgram();
    // The window covers the backdrop on the screen: a picture showing the backdrop there did not
    // photograph the window.
    const QRect inside = QRect(QPoint(), kFullWindow.size()).adjusted(20, 20, -20, -20);
    ASSERT_TRUE(bed.WaitUntil([&] { return !AllNear(Grab(kFullWindow), inside, kBackdrop); }, 10000))
        << "the main window never showed";
    // Each snapshot leaves the main window where and as it was, and every window stacked as before.
    QVector<xcb_window_t> stacking;
    const auto snapshot = [&](const QRect& where, const char* way, const std::function<void()>& take) {
        stacking = bed.StackingTopFirst();
        ASSERT_EQ(bed.ClientGeometry(main), where) << way;
        take();
        EXPECT_EQ(bed.ClientGeometry(main), where) << way;
        EXPECT_EQ(bed.StackingTopFirst(), stacking) << way;
    };
    ASSERT_EQ(Count(), 1); // the snapshot of the first start

    ASSERT_EQ(bed.StackingTopFirst().first(), main); // above the backdrop, as it stays
    const auto take = [&] { ASSERT_EQ(Ctl({"snapshot", "take"}), 0); };
    snapshot(kFullWindow, "brivanectl snapshot take", take);

    const auto click = [&](const QPoint& inWindow) {
        const QPoint at = kFullWindow.topLeft() + inWindow;
        return bed.Xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
    };
    snapshot(kFullWindow, "the camera button", [&] {
        ASSERT_TRUE(click(Buttons().first));
        ASSERT_TRUE(bed.WaitUntil([&] { return Count() == 3; }, 20000)) << "the camera button took no snapshot";
    });

    // The settings dialog, open below the main window, leaves the picture too and comes back where
    // it was, still open.
    ASSERT_TRUE(click(Buttons().second));
    xcb_window_t settings = 0;
    ASSERT_TRUE(bed.WaitUntil([&] { return (settings = bed.FindWindow("Settings")) && bed.IsManaged(settings); }, 10000));
    ASSERT_TRUE(bed.Xdotool({"windowmove", QString::number(settings), "40", "720"}));
    // Where the window manager lets it be, clear of the main window.
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.FrameGeometry(settings).left() < 100 && !bed.FrameGeometry(settings).intersects(kFullWindow); }, 10000))
        << bed.FrameGeometry(settings).x() << ',' << bed.FrameGeometry(settings).y() << ' '
        << bed.FrameGeometry(settings).width() << 'x' << bed.FrameGeometry(settings).height();
    const QRect dialog = bed.FrameGeometry(settings);
    snapshot(kFullWindow, "with the settings open", take);
    EXPECT_TRUE(bed.IsManaged(settings));
    EXPECT_EQ(bed.FrameGeometry(settings), dialog);

    // Docked at the top, the window folds into a tab once the pointer leaves it.
    ASSERT_TRUE(bed.Xdotool({"windowmove", QString::number(main), "500", "0"}));
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.ClientGeometry(main).topLeft() == QPoint(500, 0); }, 10000));
    ASSERT_TRUE(bed.MoveMouse(QPoint(700, 100)));
    ASSERT_TRUE(bed.MoveMouse(QPoint(1500, 900)));
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.ClientGeometry(main) == kTab; }, 10000)) << "no tab";
    snapshot(kTab, "from the tab", take);

    // The pictures, as the program stores them when it ends.
    program->Signal(SIGTERM);
    ASSERT_EQ(program->ExitStatus(), 0);
    QTemporaryDir pictures;
    ASSERT_EQ(bed.Run(QStringLiteral("unzip"),
                      {"-o", qEnvironmentVariable("XDG_DATA_HOME") + "/VarnelStudio/Brivane/snapshots", "-d",
                       pictures.path()}),
              0);
    const struct
    {
        const char* name;
        QRect window;
    } taken[] = {
        {"at start", kFullWindow},
        {"through brivanectl", kFullWindow},
        {"with the camera button", kFullWindow},
        {"with the settings open", dialog & QRect(0, 0, 1920, 1070)},
        {"from the tab", kTab},
    };
    for (int i = 0; i < 5; ++i) {
        const QImage picture(pictures.filePath(QString::number(i) + QStringLiteral("ss")));
        ASSERT_EQ(picture.size(), QSize(320, 180)) << taken[i].name;
        Keep(picture, Named(QStringLiteral("snapshot-%1").arg(i)));
        EXPECT_TRUE(AllNear(picture, InPicture(taken[i].window), kBackdrop))
            << "the picture " << taken[i].name << " shows the program's window";
    }
}

INSTANTIATE_TEST_SUITE_P(Compositor, OwnWindowsOutOfSnapshots, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "WithCompositor" : "WithoutCompositor";
                         });

} // namespace
