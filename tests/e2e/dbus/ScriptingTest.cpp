// The running program on a private session bus: brivanectl's snapshot commands without a store
// change the program's own list and its next save keeps them; gdbus sees an introspectable
// interface that refuses bad arguments and moves the active window; without a bus, or without the
// program on it, everything still answers clearly; while the program runs, brivanectl's
// arrangement commands go to it and `undo` takes them back one by one.
#include "QtPrinters.h"
#include "RunningBrivane.h"
#include "XTestBed.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {
const QString kService = QStringLiteral("com.varnelstudio.Brivane");
const QString kPath = QStringLiteral("/com/varnelstudio/Brivane");

struct Result
{
    int code = -1;
    QString out, err;
};

class Scripting : public testing::Test
{
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
        // A bus of this test's own, which the test bed's children inherit.
        bus.start(QStringLiteral("dbus-daemon"), {"--session", "--nofork", "--nopidfile", "--print-address=1"});
        ASSERT_TRUE(bus.waitForStarted(20000)) << "dbus-daemon: " << bus.errorString().toStdString();
        while (!bus.canReadLine())
            ASSERT_TRUE(bus.waitForReadyRead(20000)) << "dbus-daemon printed no address";
        address = QString::fromLatin1(bus.readLine()).trimmed();
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLatin1());
    }
    void TearDown() override
    {
        bus.terminate();
        bus.waitForFinished(5000);
    }

    Result Run(const QString& program, const QStringList& args)
    {
        Result r;
        r.code = bed.Run(program, args, &r.out, &r.err, 60000);
        return r;
    }
    Result Ctl(const QStringList& args) { return Run(XTestBed::BrivanectlPath(), args); }
    Result Call(const QString& method, const QStringList& args = {})
    {
        return Run(QStringLiteral("gdbus"), QStringList{"call", "--session", "--dest", kService, "--object-path", kPath,
                                                         "--method", kService + QLatin1Char('.') + method} +
                                                args);
    }
    /// Starts the program and waits until it owns its name on the bus.
    void StartProgram()
    {
        QString error;
        ASSERT_TRUE(program.Start(&error)) << error.toStdString();
        ASSERT_TRUE(bed.WaitUntil(
            [&] {
                return Run(QStringLiteral("gdbus"), {"call", "--session", "--dest", "org.freedesktop.DBus",
                                                     "--object-path", "/org/freedesktop/DBus", "--method",
                                                     "org.freedesktop.DBus.NameHasOwner", kService})
                    .out.contains(QLatin1String("true"));
            },
            20000))
            << "the program never took its name on the bus";
    }
    /// The snapshots `brivanectl snapshot list [STORE] --json` prints.
    QJsonArray List(const QStringList& store = {})
    {
        const Result r = Ctl(QStringList{"snapshot", "list"} + store + QStringList{"--json"});
        EXPECT_EQ(r.code, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).array();
    }

    static XTestBed::Options TwoMonitors()
    {
        XTestBed::Options options;
        options.twoMonitors = true; // so that a window has a next screen to go to
        return options;
    }

    XTestBed bed{TwoMonitors()};
    QProcess bus;
    QString address;
    RunningBrivane program{bed};
};

TEST_F(Scripting, SnapshotCommandsWithoutAStoreChangeTheProgramsListAndItsSaveKeepsThem)
{
    ASSERT_NE(bed.StartTestClient(QStringLiteral("One")), 0u);
    StartProgram();
    // A program starting on an empty store takes a first snapshot.
    ASSERT_EQ(List().size(), 1);

    ASSERT_NE(bed.StartTestClient(QStringLiteral("Two")), 0u);
    const Result taken = Ctl({"snapshot", "take"});
    ASSERT_EQ(taken.code, 0) << taken.err.toStdString();
    // "INDEX WINDOWS WIDTH HEIGHT": the new snapshot is the second and holds both clients.
    const QStringList fields = taken.out.split(QLatin1Char(' '));
    ASSERT_EQ(fields.size(), 4) << taken.out.toStdString();
    EXPECT_EQ(fields[0], QStringLiteral("1"));
    const int windows = fields[1].toInt();
    EXPECT_GE(windows, 2);
    ASSERT_EQ(Ctl({"snapshot", "take"}).code, 0);
    ASSERT_EQ(Ctl({"snapshot", "remove", "0"}).code, 0);

    const QJsonArray listed = List();
    ASSERT_EQ(listed.size(), 2);
    for (int i = 0; i < listed.size(); ++i) {
        EXPECT_EQ(listed[i].toObject().value("index").toInt(-1), i);
        EXPECT_EQ(listed[i].toObject().value("windows").toInt(-1), windows);
        EXPECT_GT(listed[i].toObject().value("width").toInt(), 0);
    }

    const Result restored = Ctl({"snapshot", "restore", "0"});
    ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
    EXPECT_TRUE(restored.out.startsWith(QLatin1String("placed 2, started 0, minimized 0"))) << restored.out.toStdString();

    // Out of range is refused with the reason and changes nothing.
    for (const QStringList& args : {QStringList{"snapshot", "restore", "2"}, QStringList{"snapshot", "remove", "-1"}}) {
        const Result r = Ctl(args);
        EXPECT_EQ(r.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("no snapshot"))) << r.err.toStdString();
    }
    EXPECT_EQ(Ctl({"snapshot", "remove", "x"}).code, 2);
    EXPECT_EQ(List().size(), 2);

    // The session ends: the program saves its list, the changes from the command line included.
    const xcb_window_t own = bed.FindWindow(QStringLiteral("Brivane"));
    const QVector<quint32> pid = bed.Cardinals(own, "_NET_WM_PID");
    ASSERT_EQ(pid.size(), 1);
    ::kill(pid_t(pid[0]), SIGTERM);
    ASSERT_TRUE(bed.WaitUntil([&] { return !program.IsRunning(); }, 20000));
    const QString store = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/VarnelStudio/Brivane/snapshots");
    EXPECT_EQ(List({store}), listed);
}

TEST_F(Scripting, GdbusSeesTheInterfaceAndDrivesTheActiveWindow)
{
    const xcb_window_t client = bed.StartTestClient(QStringLiteral("Mover"));
    ASSERT_NE(client, 0u);
    StartProgram();

    const Result introspected = Run(QStringLiteral("gdbus"), {"introspect", "--session", "--dest", kService,
                                                              "--object-path", kPath});
    ASSERT_EQ(introspected.code, 0) << introspected.err.toStdString();
    for (const char* method : {"TakeSnapshot", "ListSnapshots", "RestoreSnapshot", "RemoveSnapshot", "Arrange",
                               "MoveActiveWindow", "MoveActiveWindowToNextScreen", "MoveWindow",
                               "MoveWindowToNextScreen", "Undo"})
        EXPECT_TRUE(introspected.out.contains(QLatin1String(method))) << method;

    // Bad arguments come back as errors naming the fault.
    const struct
    {
        const char* method;
        QStringList args;
        const char* reason;
    } refused[] = {
        {"RestoreSnapshot", {"5"}, "no snapshot 5"},
        {"RemoveSnapshot", {"int32 -1"}, "no snapshot -1"},
        {"MoveActiveWindow", {"0"}, "not 1 to 9"},
        {"MoveActiveWindow", {"10"}, "not 1 to 9"},
        {"MoveWindow", {"1", "4"}, "no window Brivane can move"},
        {"MoveWindowToNextScreen", {"0"}, "no window Brivane can move"},
    };
    for (const auto& c : refused) {
        const Result r = Call(QLatin1String(c.method), c.args);
        EXPECT_NE(r.code, 0) << c.method;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.reason))) << c.method << ": " << r.err.toStdString();
    }

    // The client, active, goes to the right half of the work area.
    bed.Activate(client);
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.ActiveWindow() == client; }));
    const QRect before = bed.FrameGeometry(client);
    const Result moved = Call(QStringLiteral("MoveActiveWindow"), {"6"});
    ASSERT_EQ(moved.code, 0) << moved.err.toStdString();
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.FrameGeometry(client) != before; }));
    const QRect screen = bed.Monitors().value(0);
    const QRect after = bed.FrameGeometry(client);
    EXPECT_GE(after.left(), screen.center().x() - 1) << after.left();
    EXPECT_GT(after.right(), screen.center().x() + screen.width() / 4) << after.right();

    const Result listed = Call(QStringLiteral("ListSnapshots"));
    ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
    for (const char* field : {"'index': <0>", "'windows': <", "'width': <", "'height': <"})
        EXPECT_TRUE(listed.out.contains(QLatin1String(field))) << listed.out.toStdString();
    EXPECT_EQ(Call(QStringLiteral("Arrange")).code, 0);
    EXPECT_TRUE(program.IsRunning());
}

TEST_F(Scripting, UndoTakesBackTheCommandsOneByOne)
{
    const xcb_window_t client = bed.StartTestClient(QStringLiteral("Undone"));
    ASSERT_NE(client, 0u);
    StartProgram();
    const QString handle = QStringLiteral("0x") + QString::number(client, 16);
    const Result none = Ctl({"undo"});
    EXPECT_EQ(none.code, 1);
    EXPECT_TRUE(none.err.contains(QLatin1String("nothing to undo"))) << none.err.toStdString();
    EXPECT_EQ(Ctl({"undo", "twice"}).code, 2);

    // Each command returns once the program has placed the window; `move` twice lands in the
    // same cell, as it does without the program.
    const QStringList commands[] = {
        {"move", handle, "left"},
        {"move", handle, "left"},
        {"next-screen", handle},
        {"arrange"},
    };
    QVector<QRect> before;
    QRect afterFirstMove;
    for (const QStringList& args : commands) {
        before.append(bed.FrameGeometry(client));
        const Result r = Ctl(args);
        ASSERT_EQ(r.code, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
        if (args[0] == QLatin1String("next-screen")) {
            ASSERT_TRUE(bed.WaitUntil([&] { return bed.FrameGeometry(client) != before.last(); }));
        } else if (args[0] == QLatin1String("move") && afterFirstMove.isNull()) {
            afterFirstMove = bed.FrameGeometry(client);
        } else if (args[0] == QLatin1String("move")) {
            EXPECT_EQ(bed.FrameGeometry(client), afterFirstMove);
        }
    }
    EXPECT_NE(afterFirstMove, before.first());

    // Undo walks back through every command, the last first.
    for (int i = before.size() - 1; i >= 0; --i) {
        const Result r = Ctl({"undo"});
        ASSERT_EQ(r.code, 0) << "step " << i << ": " << r.err.toStdString();
        EXPECT_TRUE(r.out.startsWith(QLatin1String("put back "))) << r.out.toStdString();
        EXPECT_TRUE(bed.WaitUntil([&] { return bed.FrameGeometry(client) == before[i]; }))
            << "step " << i << ": " << testing::PrintToString(bed.FrameGeometry(client)) << " instead of " << testing::PrintToString(before[i]);
    }
    EXPECT_EQ(Ctl({"undo"}).code, 1);
    EXPECT_TRUE(program.IsRunning());
}

TEST_F(Scripting, WithoutTheProgramOrWithoutABusEachSideAnswersClearly)
{
    // The bus runs but the program does not: the snapshot commands and undo need it; the others act
    // on their own.
    for (const QStringList& args : {QStringList{"snapshot", "list"}, QStringList{"undo"}}) {
        const Result absent = Ctl(args);
        EXPECT_EQ(absent.code, 1) << args.join(' ').toStdString();
        EXPECT_TRUE(absent.err.contains(QLatin1String("does not run"))) << absent.err.toStdString();
    }

    // No bus at all: brivanectl says so, and the program runs as before.
    qputenv("DBUS_SESSION_BUS_ADDRESS", QByteArrayLiteral("unix:path=/nonexistent/brivane-test-bus"));
    const Result noBus = Ctl({"snapshot", "take"});
    EXPECT_EQ(noBus.code, 1);
    EXPECT_TRUE(noBus.err.contains(QLatin1String("no session bus"))) << noBus.err.toStdString();
    QString error;
    ASSERT_TRUE(program.Start(&error)) << error.toStdString();
    EXPECT_TRUE(program.IsRunning());
}
} // namespace
