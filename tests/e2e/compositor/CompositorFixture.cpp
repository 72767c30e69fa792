/*
 * Implements the fixture's set-up and screen helpers. SetUp starts the X test bed, covers the
 * screen with a magenta backdrop window, starts a private session bus whose address goes into
 * DBUS_SESSION_BUS_ADDRESS, and then starts xcompmgr if the test parameter asks for it.
 * StartProgram launches the program and waits, in order, for its main window, for that window to
 * be centred, and for an answer on the bus. Ctl, Grab and AllNear then drive the program and read
 * back the screen. TearDown ends the program before the bus.
 */
#include "CompositorFixture.h"

#include <QDir>
#include <QFileInfo>

#include <cstdlib>

void CompositorFixture::SetUp()
{
    QString error;
    ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
    // The screen one colour, below everything the program shows; a little short of the whole
    // monitor, which some window managers would raise above every other window as a full screen.
    ASSERT_NE(bed.StartTestClient(QStringLiteral("Backdrop"),
                                  {"--pos", "0,0", "--size", "1920x1070", "--csd", "0,0,0,0", "--colour", "ff00ff"}),
              0u);
    // With --print-address=1 the daemon writes its address on standard output, and the first line
    // read below is that address.
    bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1"});
    ASSERT_TRUE(bus.waitForStarted(20000)) << "dbus-daemon: " << bus.errorString().toStdString();
    // Loops until a whole line is buffered, since the address can arrive over several reads; a
    // 20-second wait with no new output fails the set-up.
    while (!bus.canReadLine())
        ASSERT_TRUE(bus.waitForReadyRead(20000)) << "dbus-daemon printed no address";
    // Set before StartProgram or Ctl start anything, so processes started later from this test can
    // reach the private bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus.readLine().trimmed());
    if (WithCompositor())
        StartCompositor();
}

void CompositorFixture::TearDown()
{
    // Ends the program first, while its bus is still running.
    program.reset();
    bus.terminate();
    bus.waitForFinished(5000);
}

void CompositorFixture::StartCompositor()
{
    compositorPid = bed.Launch(QStringLiteral("xcompmgr"));
    ASSERT_NE(compositorPid, 0);
    ASSERT_TRUE(bed.WaitUntil([this] { return bed.HasCompositor(); }, 20000)) << "xcompmgr did not start";
}

void CompositorFixture::StopCompositor()
{
    bed.Kill(compositorPid);
    compositorPid = 0;
    ASSERT_TRUE(bed.WaitUntil([this] { return !bed.HasCompositor(); }, 20000)) << "xcompmgr did not end";
}

void CompositorFixture::StartProgram()
{
    program = std::make_unique<RunningBrivane>(bed);
    QString error;
    ASSERT_TRUE(program->Start(&error)) << error.toStdString();
    // The start-up snapshot takes the window off the screen for a moment.
    ASSERT_TRUE(bed.WaitUntil([this] { return (main = bed.FindWindow(QStringLiteral("Brivane"))) != 0; }, 20000));
    // The rectangle is 760 x 300 centred on 1920 x 1080: (1920 - 760) / 2 = 580 and (1080 - 300) /
    // 2 = 390.
    const bool placed = bed.WaitUntil([this] { return bed.ClientGeometry(main) == QRect(580, 390, 760, 300); }, 20000);
    ASSERT_TRUE(placed)
        << "the main window did not appear in the middle of the screen: " << bed.ClientGeometry(main).x() << ','
        << bed.ClientGeometry(main).y() << ' ' << bed.ClientGeometry(main).width() << 'x'
        << bed.ClientGeometry(main).height();
    // The program offers its scripting interface last, once its start-up snapshot is taken.
    ASSERT_TRUE(bed.WaitUntil(
        [this] { return bed.Run(XTestBed::BrivanectlPath(), {"snapshot", "list"}, nullptr, nullptr, 60000) == 0; },
        30000))
        << "the program never answered on the bus";
}

int CompositorFixture::Ctl(const QStringList& args, QString* out)
{
    QString err;
    const int code = bed.Run(XTestBed::BrivanectlPath(), args, out, &err, 60000);
    // A failing exit only records a failure, so the caller still gets the code and the test goes
    // on.
    EXPECT_EQ(code, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << err.toStdString();
    return code;
}

QImage CompositorFixture::Grab(const QRect& area)
{
    // Reads the root window in Z format with every plane requested, so the picture holds what the
    // server shows, whatever window draws it.
    xcb_get_image_reply_t* reply = xcb_get_image_reply(
        bed.Connection(),
        xcb_get_image(bed.Connection(), XCB_IMAGE_FORMAT_Z_PIXMAP, bed.Root(), int16_t(area.x()), int16_t(area.y()),
                      uint16_t(area.width()), uint16_t(area.height()), ~0u),
        nullptr);
    if (!reply)
        return QImage();
    QImage picture;
    // Keeps the data only at exactly four bytes per pixel, for example 4 bytes for a 1 x 1 area;
    // otherwise a null image is returned. The copy detaches the picture from the reply before the
    // reply is freed.
    if (xcb_get_image_data_length(reply) == area.width() * area.height() * 4)
        picture = QImage(xcb_get_image_data(reply), area.width(), area.height(), area.width() * 4,
                         QImage::Format_RGB32)
                      .copy();
    std::free(reply);
    return picture;
}

bool CompositorFixture::AllNear(const QImage& picture, const QRect& area, QRgb colour)
{
    // A null grab, or an area not wholly inside the picture, never counts as a match.
    if (picture.isNull() || !picture.rect().contains(area))
        return false;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = picture.pixel(x, y);
            // Each channel may differ by at most 16: a red of 0xf0 against 0xff passes (15), while
            // 0xee fails (17).
            if (qAbs(qRed(p) - qRed(colour)) > 16 || qAbs(qGreen(p) - qGreen(colour)) > 16 ||
                qAbs(qBlue(p) - qBlue(colour)) > 16)
                return false;
        }
    return true;
}

void CompositorFixture::Keep(const QImage& picture, const QString& name) const
{
    const QString folder = qEnvironmentVariable("BRIVANE_TEST_SCREENSHOTS");
    // With the variable unset, nothing is written.
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    picture.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}
