// The program's widgets with a scale factor of 2 (every case of this program runs so): the desktop
// counts device pixels, the widgets half as many. Rectangles cross between them at one place.
#include "arrange/Layout.h"
#include "arrange/QScreenOverlay.h"
#include "desktop/WidgetUnits.h"
#include "ui/MyMainWindow.h"
#include "ui/PictureFlow.h"
#include "ui_DialogSettings.h"
#include "ui_MainWindow.h"

#include "support/FakeDesktopTest.h"
#include "support/QtPrinters.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

// Before the application exists: Qt reads the factor once.
QApplication* MakeTestApplication(int& argc, char** argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    return new QApplication(argc, argv);
}

namespace {

class ScaleTwoTest : public FakeDesktopTest
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), 2.0);
        AddPrimaryScreen(); // 1920 x 1080 device pixels, the work area 40 short at the bottom
    }
};

TEST_F(ScaleTwoTest, DesktopRectanglesBecomeTheLargestWidgetRectanglesInsideThem)
{
    const struct
    {
        QRect device;
        QRect widget;
    } cases[] = {
        {QRect(0, 0, 1920, 1040), QRect(0, 0, 960, 520)},
        // Odd edges round inwards, so that a widget kept inside stays inside on the desktop.
        {QRect(33, 0, 1887, 1047), QRect(17, 0, 943, 523)},
        {QRect(1, 1, 3, 3), QRect(1, 1, 1, 1)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.device));
        EXPECT_EQ(WidgetUnits::FromDevice(c.device), c.widget);
        EXPECT_TRUE(c.device.contains(WidgetUnits::ToDevice(c.widget)));
    }
    EXPECT_EQ(WidgetUnits::ToDevice(QRect(260, 110, 760, 300)), QRect(520, 220, 1520, 600));
    EXPECT_EQ(WidgetUnits::FromDevice(QPoint(1919, 1079)), QPoint(959, 539));
    EXPECT_EQ(WidgetUnits::ToDevice(QPoint(959, 539)), QPoint(1918, 1078));

    ASSERT_EQ(WidgetUnits::Screens().size(), 1);
    EXPECT_EQ(WidgetUnits::Screens().first().geometry, QRect(0, 0, 960, 540));
    EXPECT_EQ(WidgetUnits::Screens().first().available, QRect(0, 0, 960, 520));
    EXPECT_EQ(WidgetUnits::AvailableRectAt(QPoint(900, 500)), QRect(0, 0, 960, 520));
}

// The main window snaps and docks at the work area's edges in its own units: at the device
// pixels' numbers it docked right in the middle of the screen and folded off its edge.
TEST_F(ScaleTwoTest, TheMainWindowDocksAtTheEdgesOfTheWorkAreaInItsOwnUnits)
{
    MyMainWindow window;
    window.resize(400, 150);
    window.show();
    const struct
    {
        QPoint to;
        QPoint snapped;
        int edge;
    } cases[] = {
        {QPoint(530, 200), QPoint(559, 200), MyMainWindow::EdgeRight}, // 959 is the last column
        {QPoint(30, 200), QPoint(0, 200), MyMainWindow::EdgeLeft},
        {QPoint(300, 40), QPoint(300, 0), MyMainWindow::EdgeTop},
        {QPoint(300, 530), QPoint(300, 0), MyMainWindow::EdgeTop}, // below the work area
        {QPoint(300, 300), QPoint(300, 300), MyMainWindow::EdgeNone},
        {QPoint(900, 300), QPoint(900, 300), MyMainWindow::EdgeNone}, // past the right edge
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.to));
        window.move(c.to);
        QCoreApplication::processEvents(); // the move event
        EXPECT_EQ(window.pos(), c.snapped);
        EXPECT_EQ(window.DockedEdge(), c.edge);
    }

    // Folded at the right edge, the tab stays flush with it, on the screen.
    window.move(530, 200);
    QCoreApplication::processEvents();
    window.setMinimumSize(20, 100);
    window.resize(20, 100);
    window.KeepDockedEdge(ShapeTabRight);
    EXPECT_EQ(window.geometry(), QRect(939, 200, 20, 100));
    EXPECT_TRUE(QRect(0, 0, 1920, 1040).contains(WidgetUnits::ToDevice(window.geometry())));
}

// The overlay covers the work area in widget units and draws the cells on the device pixels they
// name, at the full resolution of the screen.
TEST_F(ScaleTwoTest, TheOverlayCoversTheWorkAreaAndDrawsTheCellsOnTheirDevicePixels)
{
    const QRect workArea(0, 0, 1920, 1040);
    desktop.SetCursorPosition({960, 520});
    desktop.SetCompositor(true); // the translucent sheet
    QScreenOverlay overlay;
    overlay.SetLayout(Layout::BuildDefault().CellsContaining({960, 520}, workArea));

    QImage image(workArea.size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    for (int paint = 0; paint < 2; ++paint) { // the first paint follows the pointer to its work area
        image.fill(Qt::transparent);
        overlay.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    }

    EXPECT_EQ(overlay.geometry(), QRect(0, 0, 960, 520));
    // The landing cell, the middle vertical third, spans device columns 641 to 1278.
    const QRgb green = QColor(Qt::green).rgb(), black = QColor(Qt::black).rgb();
    EXPECT_EQ(image.pixel(700, 100), green);
    EXPECT_EQ(image.pixel(1200, 1000), green);
    EXPECT_EQ(image.pixel(641, 100), black);
    EXPECT_EQ(image.pixel(1278, 100), black);
    EXPECT_EQ(image.pixel(638, 100), 0u);
    EXPECT_EQ(image.pixel(1281, 100), 0u);

    // Without a compositor the window is shaped to the landing cell's frame, in widget units.
    desktop.SetCompositor(false);
    overlay.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_TRUE(overlay.mask().contains(QPoint(322, 50)));  // device column 644, on the band
    EXPECT_FALSE(overlay.mask().contains(QPoint(350, 50))); // device column 700, inside the cell
}

} // namespace

namespace {

// The cover flow draws its frame in device pixels: neighbouring device columns of a slide show
// neighbouring columns of its picture instead of one widget pixel's colour twice.
TEST(CoverFlowAtScaleTwo, RendersAtTheScreensResolution)
{
    // Each column of the picture has a colour of its own.
    QImage picture(320, 180, QImage::Format_RGB32);
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            picture.setPixel(x, y, qRgb(x % 256, (x * 7) % 256, 255 - x % 256));
    PictureFlow flow;
    flow.setSlideSize(QSize(160, 90));
    flow.setBackgroundColor(Qt::black);
    flow.addSlide(picture);
    flow.resize(400, 200);
    EXPECT_EQ(flow.slideSize(), QSize(160, 90));

    const QImage shown = flow.grab().toImage();
    ASSERT_EQ(shown.size(), QSize(800, 400));
    // The middle slide spans 320 device columns around the centre; count the column pairs whose
    // two columns are alike along the middle row.
    const int y = 200;
    int alike = 0;
    for (int x = 400 - 150; x < 400 + 150; x += 2)
        alike += shown.pixel(x, y) == shown.pixel(x + 1, y) ? 1 : 0;
    EXPECT_LT(alike, 15) << "the frame was drawn at widget size and stretched";
    // The slide is as wide on the screen as at scale 1: 160 widget pixels, 320 device pixels.
    EXPECT_NE(shown.pixel(400 - 155, y), QColor(Qt::black).rgb());
    EXPECT_EQ(shown.pixel(400 - 165, y), QColor(Qt::black).rgb());
}

} // namespace

namespace {

// Every picture of both forms has a version of twice its size, and the labels show it.
TEST_F(ScaleTwoTest, ThePicturesAreDrawnFromTheirDoubleSizeFiles)
{
    MyMainWindow window;
    Ui::MainWindow ui;
    ui.setupUi(&window);
    QDialog dialog;
    Ui::DialogSettings settings;
    settings.setupUi(&dialog);

    QList<QAbstractButton*> buttons = window.findChildren<QAbstractButton*>();
    buttons += dialog.findChildren<QAbstractButton*>();
    int withIcons = 0;
    for (QAbstractButton* button : buttons) {
        if (button->icon().isNull())
            continue;
        ++withIcons;
        SCOPED_TRACE(button->objectName().toStdString());
        const QList<QSize> sizes = button->icon().availableSizes();
        ASSERT_EQ(sizes.size(), 2);
        EXPECT_EQ(sizes.at(1), sizes.at(0) * 2);
    }
    EXPECT_GT(withIcons, 10);

    window.show();
    const QList<QLabel*> pictures = {ui.labelTabRight, ui.labelTabLeft, ui.labelTabUp, ui.labelTabDown,
                                     ui.labelIcon, ui.labelName};
    for (QLabel* label : pictures) {
        SCOPED_TRACE(label->objectName().toStdString());
        const QString file = label->property("picture").toString();
        ASSERT_FALSE(file.isEmpty());
        const QImage large(QString(file).replace(QLatin1String(".png"), QLatin1String("@2x.png")));
        ASSERT_FALSE(large.isNull());
        EXPECT_EQ(label->pixmap().devicePixelRatio(), 2.0);
        EXPECT_EQ(label->pixmap().toImage().convertToFormat(large.format()), large);
    }
}

} // namespace
