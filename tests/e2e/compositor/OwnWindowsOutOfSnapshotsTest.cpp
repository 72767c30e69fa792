// A snapshot's picture never shows the program itself: taken at start, through brivanectl, with
// the camera button or from a folded tab, the picture shows the desktop where the program's window
// stood, and the window is back in its place, shape and stacking afterwards, with or without a
// compositing manager.
#include "CompositorFixture.h"

#include "ui_MainWindow.h"

#include <QDir>
#include <QFont>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMainWindow>
#include <QTemporaryDir>

#include <csignal>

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
    /// Where the camera button's centre lies inside the full window: the program's form, font and size.
    static QPoint CameraButton()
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
        return ui.pushButtonTakeSnapshot->mapTo(&form, ui.pushButtonTakeSnapshot->rect().center());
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
    const auto expectInPlace = [&](const QRect& where, const char* after) {
        EXPECT_EQ(bed.ClientGeometry(main), where) << after;
        const QVector<xcb_window_t> stacking = bed.StackingTopFirst();
        EXPECT_TRUE(!stacking.isEmpty() && stacking.first() == main) << after << ": no longer on top";
    };
    ASSERT_EQ(Count(), 1); // the snapshot of the first start

    ASSERT_EQ(Ctl({"snapshot", "take"}), 0);
    expectInPlace(kFullWindow, "brivanectl snapshot take");

    const QPoint camera = kFullWindow.topLeft() + CameraButton();
    ASSERT_TRUE(bed.Xdotool({"mousemove", QString::number(camera.x()), QString::number(camera.y()), "click", "1"}));
    ASSERT_TRUE(bed.WaitUntil([&] { return Count() == 3; }, 20000)) << "the camera button took no snapshot";
    expectInPlace(kFullWindow, "the camera button");

    // Docked at the top, the window folds into a tab once the pointer leaves it.
    ASSERT_TRUE(bed.Xdotool({"windowmove", QString::number(main), "500", "0"}));
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.ClientGeometry(main).topLeft() == QPoint(500, 0); }, 10000));
    ASSERT_TRUE(bed.MoveMouse(QPoint(700, 100)));
    ASSERT_TRUE(bed.MoveMouse(QPoint(1500, 900)));
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.ClientGeometry(main) == kTab; }, 10000)) << "no tab";
    ASSERT_EQ(Ctl({"snapshot", "take"}), 0);
    expectInPlace(kTab, "a snapshot from the tab");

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
        {"from the tab", kTab},
    };
    for (int i = 0; i < 4; ++i) {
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
