// Forms of the main window and the settings dialog: names, texts, shortcuts, look and pictures.
#include "ui/PictureFlow.h"
#include "ui_DialogSettings.h"
#include "ui_MainWindow.h"

#include <QDir>
#include <QMainWindow>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QImage slidePicture(int i)
{
    // A small desktop-like picture: a coloured wallpaper with two windows on it.
    QImage image(320, 180, QImage::Format_RGB32);
    // The hue steps by 47 degrees per slide, so slides 0 to 4 get hues 0, 47, 94, 141 and 188 and
    // each looks different in the cover flow.
    image.fill(QColor::fromHsv((i * 47) % 360, 120, 170));
    for (int w = 0; w < 2; ++w) {
        const QRect r(20 + w * 150, 25 + w * 30, 130, 100);
        // QRect bottom() and right() are inclusive (top + height - 1), so the <= loops paint
        // exactly 100 rows and 130 columns.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, y < r.top() + 12 ? qRgb(60, 90, 140) : qRgb(240, 240, 240));
    }
    return image;
}

/// Saves a grab for a person to look at when BRIVANE_UI_RENDER_DIR names a folder.
void keepForInspection(QWidget& widget, const QString& name)
{
    // When the variable is unset or empty, nothing is written, so the tests pass or fail the same
    // way with or without it.
    const QString dir = qEnvironmentVariable("BRIVANE_UI_RENDER_DIR");
    if (!dir.isEmpty())
        widget.grab().save(QDir(dir).filePath(name));
}

} // namespace

TEST(MainWindowFormTest, TreeNamesTextsAndShortcuts)
{
    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);

    EXPECT_EQ(window.objectName(), "MainWindow");
    EXPECT_EQ(window.windowTitle(), "Brivane");
    EXPECT_FALSE(window.hasMouseTracking());
    EXPECT_EQ(window.centralWidget(), ui.centralwidget);
    // The style sheet rule and the TitleBar property checked next must agree, or the title bar
    // children lose their styling.
    EXPECT_TRUE(window.styleSheet().contains("[BrivaneType=\"TitleBar\"] > *"));
    EXPECT_EQ(ui.frame->property("BrivaneType").toString(), "TitleBar");
    EXPECT_EQ(ui.frameButtonBar->property("BrivaneType").toString(), "WidgetPlain");
    EXPECT_EQ(ui.pushButtonTakeSnapshot->property("BrivaneType").toString(), "ButtonBig");
    EXPECT_TRUE(ui.labelContextHelp->text().isEmpty());
    EXPECT_TRUE(ui.labelSnapshotCounter->text().isEmpty());
    // Together with the maximum size below, this keeps the counter between 21 and 25 pixels wide,
    // and LooksFinishedWithSlides checks that range again after layout.
    EXPECT_EQ(ui.labelSnapshotCounter->minimumWidth(), 21);
    EXPECT_EQ(ui.labelSnapshotCounter->maximumSize(), QSize(25, 16));
    EXPECT_EQ(ui.labelContextHelp->maximumHeight(), 16);
    EXPECT_TRUE(ui.pushButtonArrangePool->isCheckable());
    EXPECT_FALSE(ui.pushButtonArrange->isCheckable());

    // The cover flow is the real widget, beside the pad with ten times its stretch.
    EXPECT_EQ(window.findChild<PictureFlow*>("pictureflowSnapshots"), ui.pictureflowSnapshots);
    // LooksFinishedWithSlides measures the flow's width against frameLow, so the flow must stay a
    // direct child of that frame.
    EXPECT_EQ(ui.pictureflowSnapshots->parentWidget(), ui.frameLow);
    // Stretch is read by item index, so inserting or removing an item before these positions in
    // the form shifts which item is checked.
    EXPECT_EQ(ui.horizontalLayout_2->stretch(1), 10);
    EXPECT_EQ(ui.verticalLayout->stretch(1), 10);
    EXPECT_EQ(ui.verticalLayout_3->stretch(2), 10);
    EXPECT_EQ(ui.gridLayout->itemAtPosition(4, 0)->widget(), ui.pushButton_ChangeScreen);
    EXPECT_EQ(ui.gridLayout->itemAtPosition(2, 1)->widget(), ui.pushButton_Center);
    // The top-left cell of the grid must stay empty, so itemAtPosition returns null there.
    EXPECT_EQ(ui.gridLayout->itemAtPosition(0, 0), nullptr);

    // One row per title-bar or pad button gives its object name, tooltip and shortcut text; an
    // empty key string makes an empty QKeySequence, meaning the button has no shortcut.
    const struct {
        QPushButton* button;
        const char* name;
        const char* tip;
        const char* key;
    } buttons[] = {
        {ui.pushButtonTakeSnapshot, "pushButtonTakeSnapshot", "Take a snapshot (SPACE)", "Space"},
        {ui.pushButtonRestoreSnapshot, "pushButtonRestoreSnapshot", "Restore current snapshot (ENTER)", "Return"},
        {ui.pushButtonArrangePool, "pushButtonArrangePool", "Arrange manually (M)", "M"},
        {ui.pushButtonArrange, "pushButtonArrange", "Arrange automatically (A)", "A"},
        {ui.pushButtonPrevious, "pushButtonPrevious", "Previous snapshot (LEFT ARROW)", "Left"},
        {ui.pushButtonNext, "pushButtonNext", "Next snapshot (RIGHT ARROW)", "Right"},
        {ui.pushButtonDeleteSnapshot, "pushButtonDeleteSnapshot", "Delete current snapshot (DEL)", "Del"},
        {ui.pushButtonSettings, "pushButtonSettings", "Settings (S)", "S"},
        {ui.pushButtonHelp, "pushButtonHelp", "Show help (H)", "H"},
        {ui.pushButtonClose, "pushButtonClose", "Exit Brivane", ""},
        {ui.pushButton_ChangeScreen, "pushButton_ChangeScreen", "Send to next screen", ""},
    };
    // SCOPED_TRACE labels each failure with the button's name, and every button must show only an
    // icon, with empty text and a non-null icon.
    for (const auto& b : buttons) {
        SCOPED_TRACE(b.name);
        EXPECT_EQ(b.button->objectName(), b.name);
        EXPECT_EQ(b.button->toolTip(), b.tip);
        EXPECT_EQ(b.button->shortcut(), QKeySequence(b.key));
        EXPECT_TRUE(b.button->text().isEmpty());
        EXPECT_FALSE(b.button->icon().isNull());
    }
}

TEST(MainWindowFormTest, SpaceClicksTheCameraOnlyInTheMainWindow)
{
    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    window.show();
    QApplication::setActiveWindow(&window);
    // Key clicks go to the active window, so the test stops here if activation never happens
    // rather than reporting a misleading missing click.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QSignalSpy clicked(ui.pushButtonTakeSnapshot, &QPushButton::clicked);
    QTest::keyClick(window.windowHandle(), Qt::Key_Space);
    // The click is checked by polling for up to 5000 ms, because the event loop may deliver it
    // after keyClick returns.
    EXPECT_TRUE(QTest::qWaitFor([&] { return clicked.count() == 1; }, 5000));

    QDialog dialog;
    Ui::DialogSettings settings;
    settings.setupUi(&dialog);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    // With the settings dialog active, Space must neither press the main window's camera button
    // nor add a second click to the spy.
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Space);
    EXPECT_FALSE(ui.pushButtonTakeSnapshot->isDown());
    EXPECT_EQ(clicked.count(), 1);
}

TEST(MainWindowFormTest, LooksFinishedWithSlides)
{
    QMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    // Hiding the tabs frame gives the flow the room that the width check below expects.
    ui.frameTabs->hide();
    ui.pictureflowSnapshots->setSlideSize(QSize(160, 90));
    // This colour must equal the one compared at the centre pixel below, which tells the centre
    // slide apart from the bare background.
    ui.pictureflowSnapshots->setBackgroundColor(QColor(214, 214, 214));
    for (int i = 0; i < 5; ++i)
        ui.pictureflowSnapshots->addSlide(slidePicture(i));
    // Index 2 of 5 slides is the middle one, so it lands at the centre point sampled later.
    ui.pictureflowSnapshots->setCenterIndex(2);
    ui.labelSnapshotCounter->setText("5/8");
    ui.labelContextHelp->setText("Take a snapshot of your desktop with the camera button");
    window.setMinimumSize(400, 100);
    window.resize(760, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The layout may settle after the window is exposed, so the test waits up to 2000 ms for the
    // flow to grow past 300 pixels before measuring.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ui.pictureflowSnapshots->width() > 300; }, 2000));
    // Called before the grab, so the image checked below is taken after it.
    ui.pictureflowSnapshots->render();
    keepForInspection(window, "main-window.png");

    // The cover flow fills most of the area below the button bar and shows the middle slide.
    EXPECT_GT(ui.pictureflowSnapshots->width(), 5 * ui.frameLow->width() / 8);
    const QImage flow = ui.pictureflowSnapshots->grab().toImage();
    const QPoint middle(flow.width() / 2, flow.height() / 2);
    EXPECT_NE(flow.pixelColor(middle), QColor(214, 214, 214));
    for (QLabel* label : {ui.labelIcon, ui.labelContextHelp, ui.labelSnapshotCounter})
        EXPECT_LE(label->height(), 16) << label->objectName().toStdString();
    EXPECT_GE(ui.labelSnapshotCounter->width(), 21);
    EXPECT_LE(ui.labelSnapshotCounter->width(), 25);
}

TEST(DialogSettingsFormTest, TreeAndTexts)
{
    QDialog dialog;
    Ui::DialogSettings ui;
    ui.setupUi(&dialog);
    EXPECT_EQ(dialog.objectName(), "DialogSettings");
    EXPECT_EQ(dialog.windowTitle(), "Settings");
    EXPECT_EQ(ui.tabWidgetGeneral->currentIndex(), 0);
    EXPECT_EQ(ui.tabWidgetGeneral->tabText(0), "General");
    EXPECT_EQ(ui.tabWidgetGeneral->tabText(1), "Shortcuts");
    // Only the third tab's page is checked; its tab text is not.
    EXPECT_EQ(ui.tabWidgetGeneral->widget(2), ui.tabKeepInTouch);
    EXPECT_EQ(ui.checkBoxRunAtStartup->text(), "Run automatically when Windows starts");
    EXPECT_EQ(ui.horizontalSliderTransparencyOverlay->minimum(), 10);
    EXPECT_EQ(ui.horizontalSliderTransparencyNotActive->maximum(), 100);
    EXPECT_EQ(ui.gridLayout_3->columnStretch(1), 6);
    EXPECT_EQ(ui.labelVersionInfo->text(), "VERSION INFO");
    EXPECT_EQ(ui.pushButton_FacebookShare->iconSize(), QSize(123, 22));

    const struct {
        QLabel* caption;
        const char* text;
        QLabel* key;
        QPushButton* change;
    } rows[] = {
        {ui.label, "Send up left:", ui.labelUpLeft, ui.pushButtonChangeUpLeft},
        {ui.label_9, "Send up:", ui.labelUp, ui.pushButtonChangeUp},
        {ui.label_8, "Send up right:", ui.labelUpRight, ui.pushButtonChangeUpRight},
        {ui.label_10, "Send left:", ui.labelLeft, ui.pushButtonChangeLeft},
        {ui.label_11, "Send to center:", ui.labelCenter, ui.pushButtonChangeCenter},
        {ui.label_12, "Send right:", ui.labelRight, ui.pushButtonChangeRight},
        {ui.label_13, "Send down left:", ui.labelDownLeft, ui.pushButtonChangeDownLeft},
        {ui.label_14, "Send down:", ui.labelDown, ui.pushButtonChangeDown},
        {ui.label_15, "Send down right:", ui.labelDownRight, ui.pushButtonChangeDownRight},
        {ui.label_17, "Send to next screen", ui.labelChangeScreen, ui.pushButtonChangeScreen},
    };
    // Row r of the table must match row r of gridLayout_3, in caption, key and button columns 0, 1
    // and 2, so the table order follows the form's row order.
    for (int r = 0; r < 10; ++r) {
        SCOPED_TRACE(rows[r].text);
        EXPECT_EQ(rows[r].caption->text(), rows[r].text);
        // Each key label still holds its "TextLabel" text from the form.
        EXPECT_EQ(rows[r].key->text(), "TextLabel");
        EXPECT_EQ(rows[r].change->text(), "Change...");
        EXPECT_EQ(ui.gridLayout_3->itemAtPosition(r, 0)->widget(), rows[r].caption);
        EXPECT_EQ(ui.gridLayout_3->itemAtPosition(r, 1)->widget(), rows[r].key);
        EXPECT_EQ(ui.gridLayout_3->itemAtPosition(r, 2)->widget(), rows[r].change);
    }

    // Each tab is made current in turn and grabbed, but grabs are written only when the inspection
    // folder variable is set.
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    keepForInspection(dialog, "settings-general.png");
    ui.tabWidgetGeneral->setCurrentIndex(1);
    keepForInspection(dialog, "settings-shortcuts.png");
    ui.tabWidgetGeneral->setCurrentIndex(2);
    keepForInspection(dialog, "settings-about.png");
}

TEST(PicturesTest, EveryPictureHasItsSize)
{
    const struct {
        const char* name;
        int w, h;
    } pictures[] = {
        {"icon16x16.png", 16, 16}, {"name_small.png", 83, 16}, {"close_vista_active.png", 28, 15},
        {"camera64.png", 64, 64}, {"monitor64.png", 64, 64}, {"pencil64.png", 64, 64},
        {"puzzle64.png", 64, 64}, {"button_blue_rew64.png", 64, 64}, {"button_blue_ffw64.png", 64, 64},
        {"recycle_bin64.png", 64, 64}, {"gear64.png", 64, 64}, {"help_blue64.png", 64, 64},
        {"control_top_left.png", 48, 48}, {"control_up.png", 48, 48}, {"control_top_right.png", 48, 48},
        {"control_left.png", 48, 48}, {"control_stop.png", 48, 48}, {"control_right.png", 48, 48},
        {"control_bottom_left.png", 48, 48}, {"control_down.png", 48, 48}, {"control_bottom_right.png", 48, 48},
        {"exchange48.png", 48, 48}, {"titlev1s.fw.png", 16, 95}, {"titlev2s.fw.png", 16, 95},
        {"titlehs.fw.png", 95, 16}, {"icon.png", 32, 32}, {"logo32x32.png", 32, 32},
        {"facebook_share.png", 123, 22},
    };
    for (const auto& p : pictures) {
        SCOPED_TRACE(p.name);
        // The path points into the compiled Qt resources; a picture that is missing there loads as
        // a null image and stops this row.
        const QImage image(QString(":/images/images/") + p.name);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), QSize(p.w, p.h));
        // Drawn, not empty: the middle third holds opaque pixels.
        int opaque = 0;
        // Only the middle third of the rows is scanned; for a 16-pixel-high picture that is rows 5
        // to 9, since 16 / 3 = 5 and 2 * 16 / 3 = 10.
        for (int y = p.h / 3; y < 2 * p.h / 3; ++y)
            for (int x = 0; x < p.w; ++x)
                opaque += qAlpha(image.pixel(x, y)) > 200;
        EXPECT_GT(opaque, 0);
        // Beside it, the same picture drawn at twice the size for dense screens.
        const QImage large(QString(":/images/images/") + QString(p.name).replace(".png", "@2x.png"));
        EXPECT_EQ(large.size(), QSize(2 * p.w, 2 * p.h));
    }
}

TEST(PicturesTest, ThePlacementPadIsGreenAsTheHelpLineCallsIt)
{
    for (const char* name : {"control_top_left.png", "control_up.png", "control_top_right.png", "control_left.png",
                             "control_stop.png", "control_right.png", "control_bottom_left.png", "control_down.png",
                             "control_bottom_right.png"}) {
        SCOPED_TRACE(name);
        const QImage image(QString(":/images/images/") + name);
        ASSERT_FALSE(image.isNull());
        qint64 red = 0, green = 0, blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                // Pixels with alpha below 200 are skipped, so transparent surroundings do not
                // weaken the colour sums.
                if (qAlpha(p) < 200)
                    continue;
                red += qRed(p);
                green += qGreen(p);
                blue += qBlue(p);
            }
        // Green must beat each other channel by half again; if the red sum is 1000, the green sum
        // must exceed 1500 (integer division).
        EXPECT_GT(green, red * 3 / 2);
        EXPECT_GT(green, blue * 3 / 2);
    }
}
