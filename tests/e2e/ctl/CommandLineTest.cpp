// brivanectl and brivane as command-line programs on a real desktop: help and version, sessions
// without X11, naming windows and positions, the listing formats, launching by name, and the
// running program's own window left alone by arrange, snapshot and restore.
#include "RunningBrivane.h"
#include "Version.h"
#include "XTestBed.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iostream>

namespace {
// The nine position names, in the order of the numbers 1 to 9 that `move` takes, row by row from
// the top left; the help test only checks that each name appears somewhere in `--help`.
const char* const kPositionNames[] = {"UpLeft", "Up",       "UpRight", "Left",     "Center",
                                      "Right",  "DownLeft", "Down",    "DownRight"};

// Exit code and captured output of one finished run; `code` stays -1 when the program failed to
// start, timed out or did not exit normally, so it never matches the 0, 1 or 2 the tests expect.
struct Result
{
    int code = -1;
    QString out, err;
};

/// Runs `program` with `args` in `env`, without a test bed.
Result RunIn(const QProcessEnvironment& env, const QString& program, const QStringList& args)
{
    // A fresh process each call, with exactly the given environment, so a test can remove DISPLAY
    // or WAYLAND_DISPLAY for one run only.
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(program, args);
    Result r;
    // Up to 20 s to start and 30 s to finish; on either timeout the process is killed and reaped
    // for 2 s so it does not outlive the test, and the result keeps code -1 and empty output.
    if (!process.waitForStarted(20000) || !process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished(2000);
        return r;
    }
    // A crash or signal reports -1 instead of exitCode(), which would otherwise be a leftover
    // value that could equal an expected code.
    r.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Both streams are read in full only after the process has finished.
    r.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    r.err = QString::fromLocal8Bit(process.readAllStandardError());
    return r;
}

// A window handle in the form brivanectl accepts: lower-case hexadecimal after "0x", e.g. window
// 4194311 becomes "0x400007".
QString Hex(xcb_window_t w)
{
    return QStringLiteral("0x") + QString::number(w, 16);
}

// ---- Without a desktop ------------------------------------------------------------------------

TEST(CommandLine, HelpAndVersionPrintWithoutADisplay)
{
    // Without DISPLAY and WAYLAND_DISPLAY, help and version must work with no display connection
    // at all.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("DISPLAY"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    const QString ctl = XTestBed::BrivanectlPath();

    const Result help = RunIn(env, ctl, {"--help"});
    EXPECT_EQ(help.code, 0) << help.err.toStdString();
    // Each command name, both window selectors, the note that positions are not keypad digits, and
    // the exit-code legend must all appear in the general help.
    for (const char* word : {"windows", "place", "minimize", "restore", "launch", "screens", "move", "next-screen",
                             "arrange", "snapshot", "help", "class:NAME", "title:TEXT", "not the numeric keypad",
                             "Exit codes: 0 success, 1 failure", "2 wrong usage"})
        EXPECT_TRUE(help.out.contains(QLatin1String(word))) << word;
    for (const char* name : kPositionNames)
        EXPECT_TRUE(help.out.contains(QLatin1String(name))) << name;

    // Every command listed has a help of its own naming its arguments.
    const QStringList commands = {"windows", "place", "minimize", "restore", "launch", "screens",
                                  "move", "next-screen", "arrange", "snapshot"};
    // `help COMMAND` must exit 0, begin with that command's usage line and end by repeating the
    // exit codes.
    for (const QString& command : commands) {
        const Result r = RunIn(env, ctl, {"help", command});
        EXPECT_EQ(r.code, 0) << command.toStdString();
        EXPECT_TRUE(r.out.startsWith(QStringLiteral("usage: brivanectl ") + command)) << r.out.toStdString();
        EXPECT_TRUE(r.out.contains(QLatin1String("Exit codes"))) << command.toStdString();
    }
    EXPECT_TRUE(RunIn(env, ctl, {"help", "move"}).out.contains(QLatin1String("DownRight")));
    // `COMMAND --help` is the other spelling of `help COMMAND`.
    EXPECT_TRUE(RunIn(env, ctl, {"place", "--help"}).out.startsWith(QLatin1String("usage: brivanectl place")));

    // One run of either program: the exact exit code, the exact output if given, and a part of
    // standard error or none at all.
    struct Case
    {
        QString program;
        QStringList args;
        int code;
        QString out;         // exact standard output, or empty for "anything"
        const char* errPart; // part of standard error, or null for an empty one
    };
    const QString brivane = XTestBed::BrivanePath();
    // BRIVANE_VERSION is joined to the literals at compile time, so the expected version line
    // follows whatever version the build uses; an unknown command, whether after `help` or on its
    // own, is a usage error (2) with a message of its own.
    const Case cases[] = {
        {ctl, {"--version"}, 0, "brivanectl " BRIVANE_VERSION "\n", nullptr},
        {ctl, {"help", "frobnicate"}, 2, "", "no command \"frobnicate\""},
        {ctl, {"frobnicate"}, 2, "", "unknown command \"frobnicate\""},
        {brivane, {"--version"}, 0, "brivane " BRIVANE_VERSION "\n", nullptr},
        {brivane, {"-V"}, 0, "brivane " BRIVANE_VERSION "\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.program + ' ' + c.args.join(' ')).toStdString());
        const Result r = RunIn(env, c.program, c.args);
        EXPECT_EQ(r.code, c.code);
        // An empty `out` leaves standard output unchecked, as for the usage errors.
        if (!c.out.isEmpty()) {
            EXPECT_EQ(r.out, c.out);
        }
        // A null `errPart` requires standard error to be empty, so a successful `--version` may
        // print nothing there.
        if (c.errPart) {
            EXPECT_TRUE(r.err.contains(QLatin1String(c.errPart))) << r.err.toStdString();
        } else {
            EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        }
    }
    // `brivane --help` is checked apart because its text is long and only its opening usage line
    // is fixed.
    const Result programHelp = RunIn(env, brivane, {"--help"});
    EXPECT_EQ(programHelp.code, 0);
    EXPECT_TRUE(programHelp.out.startsWith(QLatin1String("usage: brivane"))) << programHelp.out.toStdString();
}

TEST(CommandLine, WithoutX11BothProgramsSaySoInOneLineAndExit1)
{
    // Two passes: no display of any kind, then a Wayland session (WAYLAND_DISPLAY set) that still
    // lacks DISPLAY; both must be refused the same way.
    for (const bool wayland : {false, true}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        // Removed so that an inherited platform choice cannot change how either program fails.
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        if (wayland)
            env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        else
            env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        // Both programs are run in both passes, giving four runs in all.
        for (const QString& program : {XTestBed::BrivanePath(), XTestBed::BrivanectlPath()}) {
            SCOPED_TRACE((program + (wayland ? " in a Wayland session" : "")).toStdString());
            // brivanectl gets `windows`, a command that needs X11; brivane gets no arguments. The
            // path's "ctl" ending tells the two programs apart.
            const Result r = RunIn(env, program, program.endsWith(QLatin1String("ctl")) ? QStringList{"windows"}
                                                                                         : QStringList{});
            EXPECT_EQ(r.code, 1);
            EXPECT_TRUE(r.err.contains(QLatin1String("needs an X11 session (or XWayland)"))) << r.err.toStdString();
            // Exactly one newline in standard error: the refusal is a single line, with nothing
            // else printed around it.
            EXPECT_EQ(r.err.count(QLatin1Char('\n')), 1) << r.err.toStdString();
            EXPECT_TRUE(r.out.isEmpty());
        }
    }
}

// ---- On a desktop -----------------------------------------------------------------------------

class CommandLineOnDesktop : public testing::Test
{
protected:
    // Every test here needs the bed's desktop; a failed start stops the test before its body runs.
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(bed.Start(&error)) << error.toStdString();
    }
    // brivanectl run through the bed instead of RunIn, filling the same Result with the code and
    // both outputs.
    Result Ctl(const QStringList& args)
    {
        Result r;
        r.code = bed.Run(XTestBed::BrivanectlPath(), args, &r.out, &r.err);
        return r;
    }
    /// The frame after the window manager has carried out what a command asked for.
    QRect SettledFrame(xcb_window_t w)
    {
        // Syncing first lets the window manager finish the requests already sent, so the frame
        // read afterwards reflects the last command.
        bed.Sync();
        return bed.FrameGeometry(w);
    }

    XTestBed bed;
};

TEST_F(CommandLineOnDesktop, PositionsByAnyCommonSpellingGoWhereTheirNumberGoes)
{
    // Started at 700,400, which is none of the nine positions, so even position 1 must visibly
    // move the window.
    const xcb_window_t w = bed.StartTestClient(QStringLiteral("Mover"), {"--pos", "700,400"});
    ASSERT_NE(w, 0u);
    // Where each number sends the window; every spelling of that position must agree.
    QVector<QRect> byNumber;
    for (int n = 1; n <= 9; ++n) {
        ASSERT_EQ(Ctl({"move", Hex(w), QString::number(n)}).code, 0);
        byNumber.append(SettledFrame(w));
        // Each number must place the window differently from the number before it; only neighbours
        // are compared, not all nine.
        ASSERT_TRUE(n == 1 || byNumber[n - 1] != byNumber[n - 2]) << "position " << n << " did not move the window";
    }
    // 1 is the top left and 7 the bottom left, unlike the keypad's digits.
    EXPECT_EQ(byNumber[0].topLeft(), QPoint(0, 0));
    // The 960 and 540 are half of the 1920 by 1080 screen that the listing test reads back; 7 must
    // be on the left edge and in the lower half, and 9 in the lower right quarter.
    EXPECT_EQ(byNumber[6].left(), 0);
    EXPECT_GT(byNumber[6].center().y(), 540);
    EXPECT_GT(byNumber[8].center().x(), 960);
    EXPECT_GT(byNumber[8].center().y(), 540);

    struct Case
    {
        const char* spelling;
        int position;
    };
    // Spellings vary in case and separator (hyphen, underscore, space or none), use top/bottom or
    // up/down, and use compass names, all mapped onto the numbers measured above.
    const Case cases[] = {
        {"UpLeft", 1},    {"up-left", 1},   {"top_left", 1},   {"Top Left", 1},   {"nw", 1},
        {"up", 2},        {"TOP", 2},       {"north", 2},      {"upright", 3},    {"top-right", 3},
        {"left", 4},      {"West", 4},      {"center", 5},     {"centre", 5},     {"middle", 5},
        {"Right", 6},     {"bottom-left", 7}, {"DownLeft", 7}, {"down", 8},       {"bottom", 8},
        {"south-east", 9}, {"down_right", 9}, {"BottomRight", 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spelling);
        // Away from the target first, so that arriving shows the command acted.
        const int away = c.position == 5 ? 1 : 5;
        ASSERT_EQ(Ctl({"move", Hex(w), QString::number(away)}).code, 0);
        // Waiting for the exact frame of the away position makes sure the next check cannot pass
        // on a frame left over from the previous case.
        ASSERT_TRUE(bed.WaitUntil([&] { return bed.FrameGeometry(w) == byNumber[away - 1]; }));
        const Result r = Ctl({"move", Hex(w), QLatin1String(c.spelling)});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // On failure, the frame's position is printed to show where the spelling sent the window
        // instead.
        EXPECT_TRUE(bed.WaitUntil([&] { return bed.FrameGeometry(w) == byNumber[c.position - 1]; }))
            << "frame " << bed.FrameGeometry(w).x() << ',' << bed.FrameGeometry(w).y();
    }

    // Not a position: a usage error, and the window stays.
    const QRect before = SettledFrame(w);
    // Numbers out of 1..9, keypad wording, a misspelling, an empty word and a doubled word: each
    // must be refused with exit code 2 and the same message.
    for (const char* wrong : {"0", "10", "-1", "keypad7", "upleftt", "", "top-top"}) {
        SCOPED_TRACE(wrong);
        const Result r = Ctl({"move", Hex(w), QLatin1String(wrong)});
        EXPECT_EQ(r.code, 2);
        EXPECT_TRUE(r.err.contains(QLatin1String("is no position"))) << r.err.toStdString();
    }
    // A single comparison after all refused commands shows that none of them moved the window.
    EXPECT_EQ(SettledFrame(w), before);
}

TEST_F(CommandLineOnDesktop, WindowsByClassOrTitleTopmostFirst)
{
    // Two windows share the class "Editor"; `upper` is started second and then activated, so it is
    // the topmost of the two.
    const xcb_window_t lower = bed.StartTestClient(QStringLiteral("Editor: notes.txt"), {"--class", "Editor"});
    const xcb_window_t upper = bed.StartTestClient(QStringLiteral("Editor: todo.txt"), {"--class", "Editor"});
    const xcb_window_t other = bed.StartTestClient(QStringLiteral("Calculator"), {"--class", "calc"});
    ASSERT_TRUE(lower && upper && other);
    bed.Activate(upper);
    // StackingTopFirst lists the top window first, so a smaller index means higher in the stack.
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.StackingTopFirst().indexOf(upper) < bed.StackingTopFirst().indexOf(lower); }));

    struct Case
    {
        const char* window;
        xcb_window_t expected;
    };
    // Placing raises the window: after notes.txt was placed, it is the topmost "Editor".
    const Case cases[] = {
        {"class:Editor", upper},      {"class:EDITOR", upper},    {"title:Editor", upper},
        {"class:calc", other},        {"title:Calculator", other}, {"title:notes.txt", lower},
        {"title:Editor", lower},      {"class:editor", lower},
    };
    // Each case shifts the rectangle 10 pixels right, so every placement is new; e.g. the first
    // case sends "place class:Editor 110 100 610 500" and expects QRect(110, 100, 500, 400),
    // because place takes two corners.
    int left = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        left += 10;
        const Result r = Ctl({"place", QLatin1String(c.window), QString::number(left), "100", QString::number(left + 500), "500"});
        ASSERT_EQ(r.code, 0) << r.err.toStdString();
        // The frame is checked on the expected window only; a selector that picked another window
        // would leave this one elsewhere and time out.
        EXPECT_TRUE(bed.WaitUntil([&] { return bed.FrameGeometry(c.expected) == QRect(left, 100, 500, 400); }));
    }

    struct Failure
    {
        const char* window;
        int code;
        const char* message;
    };
    // A well-formed selector that matches nothing fails with 1; an empty selector or a bare word
    // is wrong usage with 2; a well-formed handle that names no window fails with 1.
    const Failure failures[] = {
        {"class:nosuch", 1, "no window with class nosuch"},
        {"title:no such title", 1, "no window with a title containing no such title"},
        {"class:", 2, "names no class"},
        {"title:", 2, "names no title"},
        {"calculator", 2, "is no window"},
        {"0x7fffff", 1, "no window 0x7fffff"},
    };
    for (const Failure& f : failures) {
        SCOPED_TRACE(f.window);
        const Result r = Ctl({"minimize", QLatin1String(f.window)});
        EXPECT_EQ(r.code, f.code);
        EXPECT_TRUE(r.err.contains(QLatin1String(f.message))) << r.err.toStdString();
    }
    // Every `minimize` above was refused, so none of the three windows may have been hidden.
    for (xcb_window_t w : {lower, upper, other})
        EXPECT_FALSE(bed.State(w).hidden);
}

TEST_F(CommandLineOnDesktop, PlaceOnARectangleWithoutAreaIsAUsageErrorAndLeavesTheWindow)
{
    const xcb_window_t w = bed.StartTestClient(QStringLiteral("Kept"), {"--pos", "300,200"});
    ASSERT_NE(w, 0u);
    const QRect before = SettledFrame(w);
    // Right before left, zero width, zero height, and all zero: each rectangle has no area.
    const QStringList rects[] = {{"10", "10", "5", "5"}, {"10", "10", "10", "500"}, {"10", "10", "500", "10"},
                                 {"0", "0", "0", "0"}};
    for (const QStringList& rect : rects) {
        SCOPED_TRACE(rect.join(' ').toStdString());
        const Result r = Ctl(QStringList{"place", Hex(w)} + rect);
        EXPECT_EQ(r.code, 2);
        // A refused rectangle prints nothing to standard output.
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String("has no area"))) << r.err.toStdString();
    }
    EXPECT_FALSE(bed.State(w).hidden);
    EXPECT_EQ(SettledFrame(w), before);
}

TEST_F(CommandLineOnDesktop, ListingsInTheirFormats)
{
    // A title with spaces shows that the long form keeps the title whole as the rest of its line.
    const xcb_window_t a = bed.StartTestClient(QStringLiteral("Alpha with spaces"), {"--pos", "100,100", "--class", "Alpha"});
    const xcb_window_t b = bed.StartTestClient(QStringLiteral("Beta"), {"--pos", "600,300"});
    ASSERT_TRUE(a && b);
    // Beta is minimised so that both listing states, "normal" and "minimized", appear.
    ASSERT_EQ(Ctl({"minimize", Hex(b)}).code, 0);
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.State(b).hidden; }));
    const QRect frameA = SettledFrame(a);

    // The store-compatible form stays as it was: blocks ending in "end".
    Result plain = Ctl({"windows"});
    ASSERT_EQ(plain.code, 0);
    EXPECT_TRUE(plain.out.startsWith(QLatin1String("window\n")));
    EXPECT_TRUE(plain.out.endsWith(QLatin1String("\nend\n")));

    // One line per window: handle, state, rectangle, class and title.
    const Result longForm = Ctl({"windows", "-l"});
    ASSERT_EQ(longForm.code, 0) << longForm.err.toStdString();
    // SkipEmptyParts drops the empty piece after the final newline, so two windows give exactly
    // two lines.
    const QStringList lines = longForm.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << longForm.out.toStdString();
    // The rectangle is written as WIDTHxHEIGHT+X+Y, followed by the class and then the title.
    EXPECT_TRUE(lines.contains(QStringLiteral("%1 normal %2x%3+%4+%5 Alpha Alpha with spaces")
                                   .arg(Hex(a))
                                   .arg(frameA.width())
                                   .arg(frameA.height())
                                   .arg(frameA.x())
                                   .arg(frameA.y())))
        << longForm.out.toStdString();
    // Beta's frame is not compared, only its shape; either sign is accepted for its offsets, and
    // without `--class` its class is brivane-testclient.
    EXPECT_TRUE(lines.filter(QRegularExpression(QStringLiteral("^%1 minimized \\d+x\\d+[+-]\\d+[+-]\\d+ "
                                                               "brivane-testclient Beta$")
                                                    .arg(Hex(b))))
                    .size() == 1)
        << longForm.out.toStdString();

    // One JSON document, numbers as numbers.
    const Result json = Ctl({"windows", "--json"});
    ASSERT_EQ(json.code, 0);
    QJsonParseError error;
    const QJsonDocument windows = QJsonDocument::fromJson(json.out.toUtf8(), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json.out.toStdString();
    ASSERT_TRUE(windows.isArray());
    ASSERT_EQ(windows.array().size(), 2);
    QJsonObject alpha;
    for (const QJsonValue& v : windows.array()) {
        // Handles are JSON numbers, so they are compared as doubles; a 32-bit handle is exact as a
        // double.
        if (v.toObject().value("handle").toDouble() == double(a))
            alpha = v.toObject();
    }
    ASSERT_FALSE(alpha.isEmpty()) << json.out.toStdString();
    EXPECT_TRUE(alpha.value("handle").isDouble());
    // Comparing with a QVariant holding a double shows that x is stored as a number and not as a
    // string.
    EXPECT_EQ(alpha.value("x").toVariant(), QVariant(double(frameA.x())));
    EXPECT_EQ(alpha.value("y").toInt(-1), frameA.y());
    EXPECT_EQ(alpha.value("width").toInt(-1), frameA.width());
    EXPECT_EQ(alpha.value("height").toInt(-1), frameA.height());
    EXPECT_EQ(alpha.value("state").toString(), QStringLiteral("normal"));
    EXPECT_EQ(alpha.value("class").toString(), QStringLiteral("Alpha"));
    EXPECT_EQ(alpha.value("title").toString(), QStringLiteral("Alpha with spaces"));
    // The entry names the executable behind the window, here the test client's own path.
    EXPECT_EQ(alpha.value("executable").toString(), XTestBed::TestClientPath());

    const Result screens = Ctl({"screens", "--json"});
    ASSERT_EQ(screens.code, 0);
    const QJsonDocument screenList = QJsonDocument::fromJson(screens.out.toUtf8());
    ASSERT_TRUE(screenList.isArray()) << screens.out.toStdString();
    // The bed offers one monitor, at index 0 and primary; its geometry is 1920 wide and its
    // available area keeps the full 1080 rows.
    ASSERT_EQ(screenList.array().size(), 1);
    const QJsonObject screen = screenList.array().first().toObject();
    EXPECT_EQ(screen.value("index").toInt(-1), 0);
    EXPECT_TRUE(screen.value("primary").toBool());
    EXPECT_TRUE(screen.value("geometry").toObject().value("width").isDouble());
    EXPECT_EQ(screen.value("geometry").toObject().value("width").toInt(), 1920);
    EXPECT_EQ(screen.value("available").toObject().value("height").toInt(), 1080);

    // Two output formats at once, an unknown flag, and `-l` on screens are all usage errors.
    for (const QStringList& wrong : {QStringList{"windows", "-l", "--json"}, QStringList{"windows", "-x"},
                                     QStringList{"screens", "-l"}}) {
        SCOPED_TRACE(wrong.join(' ').toStdString());
        EXPECT_EQ(Ctl(wrong).code, 2);
    }
}

TEST_F(CommandLineOnDesktop, JsonTellsEachWindowsStatesAndListsOtherWorkspacesLast)
{
    // Each window is put into one state as a pager or the user would; its entry must show that state
    // and no other, so a script can pick windows by any one of them.
    const char* const kKeys[] = {"maximized_vert", "maximized_horz", "fullscreen", "shaded", "other_workspace"};
    struct Case
    {
        const char* title;
        const char* netState;  // asked through _NET_WM_STATE; null for the cases below
        const char* key;       // the one key that must be true; null for none
        const char* showState; // the "state" entry
    };
    const Case cases[] = {
        {"Plain", nullptr, nullptr, "normal"},
        {"Tall", "_NET_WM_STATE_MAXIMIZED_VERT", "maximized_vert", "normal"},
        {"Wide", "_NET_WM_STATE_MAXIMIZED_HORZ", "maximized_horz", "normal"},
        {"Whole", "_NET_WM_STATE_FULLSCREEN", "fullscreen", "normal"},
        {"Rolled", "_NET_WM_STATE_SHADED", "shaded", "normal"},
        {"Iconic", nullptr, nullptr, "minimized"},
        {"Away", nullptr, "other_workspace", "normal"},
    };
    // EnsureDesktops tells whether a second workspace is available; without one the "Away" case is
    // skipped.
    const bool workspaces = bed.EnsureDesktops(2);
    // value(0) yields 0 when the property is missing, so workspace 0 is then taken as current.
    const quint32 current = bed.Cardinals(bed.Root(), "_NET_CURRENT_DESKTOP").value(0);
    QHash<QString, xcb_window_t> windows;
    QStringList skipped;
    for (const Case& c : cases) {
        const QString title = QLatin1String(c.title);
        // States the window manager does not claim to support are skipped rather than counted as
        // failures.
        if ((c.netState && !bed.Supports(c.netState)) || (title == QLatin1String("Away") && !workspaces)) {
            skipped << title;
            continue;
        }
        const xcb_window_t w = bed.StartTestClient(title);
        ASSERT_NE(w, 0u) << c.title;
        if (c.netState) {
            bed.SetState(w, c.netState, true);
            const xcb_atom_t atom = bed.Atom(c.netState);
            // The state is given 3 s to appear in _NET_WM_STATE; a window manager that ignores the
            // request skips the case instead of failing it.
            if (!bed.WaitUntil([&] { return bed.Cardinals(w, "_NET_WM_STATE").contains(atom); }, 3000)) {
                skipped << title;
                continue;
            }
        } else if (title == QLatin1String("Iconic")) {
            ASSERT_EQ(Ctl({"minimize", Hex(w)}).code, 0);
            ASSERT_TRUE(bed.WaitUntil([&] { return bed.State(w).hidden; }));
        } else if (title == QLatin1String("Away")) {
            // The other workspace is 1 when the current one is 0, and 0 otherwise.
            const quint32 other = current == 0 ? 1 : 0;
            bed.SetDesktop(w, other);
            ASSERT_TRUE(bed.WaitUntil([&] { return bed.Cardinals(w, "_NET_WM_DESKTOP").value(0) == other; }));
        }
        windows.insert(title, w);
    }
    // Skipped cases are printed with the window manager's name so that a run states what it did
    // not check.
    if (!skipped.isEmpty())
        std::cout << bed.WindowManager().toStdString() << " cannot show " << skipped.join(", ").toStdString()
                  << ": not checked" << std::endl;

    const Result json = Ctl({"windows", "--json"});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(json.out.toUtf8()).array();
    // The listing must hold exactly the windows recorded above, and nothing more.
    ASSERT_EQ(list.size(), windows.size()) << json.out.toStdString();
    for (const Case& c : cases) {
        const xcb_window_t w = windows.value(QLatin1String(c.title));
        if (w == 0)
            continue;
        SCOPED_TRACE(c.title);
        // The entry is found by handle, since the order of the listing is only fixed for the
        // window on the other workspace.
        int index = -1;
        for (int i = 0; i < list.size(); ++i) {
            if (list[i].toObject().value("handle").toDouble() == double(w))
                index = i;
        }
        ASSERT_GE(index, 0) << json.out.toStdString();
        const QJsonObject entry = list[index].toObject();
        EXPECT_EQ(entry.value("title").toString(), QLatin1String(c.title));
        EXPECT_EQ(entry.value("state").toString(), QLatin1String(c.showState));
        for (const char* key : kKeys) {
            EXPECT_TRUE(entry.value(QLatin1String(key)).isBool()) << key;
            // A key is true only when it is the case's own key, so "Plain" and "Iconic" must show
            // all five as false.
            EXPECT_EQ(entry.value(QLatin1String(key)).toBool(), c.key && qstrcmp(c.key, key) == 0) << key;
        }
        // The window elsewhere comes after every window on the workspace shown.
        if (c.key && qstrcmp(c.key, "other_workspace") == 0) {
            EXPECT_EQ(index, list.size() - 1);
        }
    }
}

TEST_F(CommandLineOnDesktop, LaunchFindsABareNameThroughPathWithoutAShell)
{
    // A folder in PATH with the test client under a name of its own; a name with a shell's
    // characters must be taken literally, never run through a shell.
    QTemporaryDir bin;
    // A link in a temporary folder gives the test client a name of its own that only PATH can
    // find.
    ASSERT_TRUE(bin.isValid());
    ASSERT_TRUE(QFile::link(XTestBed::TestClientPath(), bin.filePath(QStringLiteral("brivane-probe"))));
    const QString marker = bin.filePath(QStringLiteral("ran"));
    const QByteArray oldPath = qgetenv("PATH");
    // The folder is put before the old PATH of this process, and PATH is restored at the end.
    qputenv("PATH", QFile::encodeName(bin.path()) + ":" + oldPath);

    const Result started = Ctl({"launch", "brivane-probe"});
    EXPECT_EQ(started.code, 0) << started.err.toStdString();
    // The linked client opens a window titled "Test client"; up to 10 s are allowed for it to
    // appear.
    EXPECT_TRUE(bed.WaitUntil([&] { return bed.FindWindow(QStringLiteral("Test client")) != 0; }, 10000));

    struct Case
    {
        QString program;
        const char* message;
    };
    // A name that is on no PATH; shell characters with no space or slash, looked up whole as one
    // name; a name containing a slash, taken as a path and not found; a missing absolute path; and
    // a folder, which is no executable file.
    const Case cases[] = {
        {QStringLiteral("no-such-program-anywhere"), "no such program in PATH"},
        {QStringLiteral("brivane-probe;touch${IFS}ran"), "no such program in PATH"},
        {QStringLiteral("brivane-probe; touch ") + marker, "is no executable file"},
        {QStringLiteral("/nonexistent/program"), "is no executable file"},
        {bin.path(), "is no executable file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program.toStdString());
        const Result r = Ctl({"launch", c.program});
        EXPECT_EQ(r.code, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.message))) << r.err.toStdString();
    }
    // `launch` with no program is wrong usage.
    EXPECT_EQ(Ctl({"launch"}).code, 2);
    qputenv("PATH", oldPath);
    // The marker is checked only after PATH is restored; had any case gone through a shell,
    // `touch` would have created it.
    EXPECT_FALSE(QFile::exists(marker));
}

TEST_F(CommandLineOnDesktop, ArrangeSnapshotAndRestoreLeaveTheRunningProgramsWindowAlone)
{
    // Two clients at different places, both started before the program so that its arrange and
    // snapshots see them.
    const xcb_window_t a = bed.StartTestClient(QStringLiteral("First"), {"--pos", "50,60"});
    const xcb_window_t b = bed.StartTestClient(QStringLiteral("Second"), {"--pos", "500,400"});
    ASSERT_TRUE(a && b);
    RunningBrivane program(bed);
    QString error;
    ASSERT_TRUE(program.Start(&error)) << error.toStdString();
    // The program's own window is found by its title "Brivane" and must be managed before its
    // place is recorded.
    const xcb_window_t own = bed.FindWindow(QStringLiteral("Brivane"));
    ASSERT_NE(own, 0u);
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.IsManaged(own); }));
    // The program may still settle its height; where it is and how wide tell whether it was tiled.
    const auto ownPlace = [&] { return QPair<QPoint, int>(SettledFrame(own).topLeft(), SettledFrame(own).width()); };
    const auto ownFrame = ownPlace();
    const QRect aBefore = SettledFrame(a), bBefore = SettledFrame(b);

    // Arrange tiles the two clients and nothing else.
    const Result arranged = Ctl({"arrange"});
    ASSERT_EQ(arranged.code, 0) << arranged.err.toStdString();
    // Both clients must have moved before the program's window is compared again.
    ASSERT_TRUE(bed.WaitUntil([&] { return bed.FrameGeometry(a) != aBefore && bed.FrameGeometry(b) != bBefore; }));
    EXPECT_EQ(ownPlace(), ownFrame);
    EXPECT_FALSE(bed.State(own).hidden);

    // The snapshot records the two clients only.
    QTemporaryDir dir;
    const QString store = dir.filePath(QStringLiteral("snapshots"));
    const Result taken = Ctl({"snapshot", "take", store});
    ASSERT_EQ(taken.code, 0) << taken.err.toStdString();
    // The take prints the new snapshot's index first and then its window count: snapshot 0 holding
    // 2 windows.
    EXPECT_TRUE(taken.out.startsWith(QLatin1String("0 2 "))) << taken.out.toStdString();
    const Result listed = Ctl({"snapshot", "list", store, "--json"});
    ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
    const QJsonArray snapshots = QJsonDocument::fromJson(listed.out.toUtf8()).array();
    ASSERT_EQ(snapshots.size(), 1) << listed.out.toStdString();
    // The index comes back as a JSON number, compared as the double 0.
    EXPECT_EQ(snapshots[0].toObject().value("index").toVariant(), QVariant(0.0));
    EXPECT_EQ(snapshots[0].toObject().value("windows").toInt(-1), 2);
    EXPECT_GT(snapshots[0].toObject().value("width").toInt(), 0);
    // `--json` is accepted by `snapshot list` but is wrong usage for `snapshot take`.
    EXPECT_EQ(Ctl({"snapshot", "take", store, "--json"}).code, 2);

    // Restore puts both back, minimises a newcomer, and says so; the program's window stays.
    const QRect aArranged = SettledFrame(a);
    ASSERT_EQ(Ctl({"place", Hex(a), "300", "300", "900", "800"}).code, 0);
    const xcb_window_t newcomer = bed.StartTestClient(QStringLiteral("Newcomer"));
    ASSERT_NE(newcomer, 0u);
    const Result restored = Ctl({"snapshot", "restore", store, "0"});
    ASSERT_EQ(restored.code, 0) << restored.err.toStdString();
    // Exactly: both clients placed, nothing started, and only the newcomer minimised.
    EXPECT_EQ(restored.out.toStdString(), "placed 2, started 0, minimized 1\n");
    EXPECT_TRUE(bed.WaitUntil([&] { return bed.FrameGeometry(a) == aArranged && bed.State(newcomer).hidden; }));
    EXPECT_FALSE(bed.State(own).hidden);
    EXPECT_EQ(ownPlace(), ownFrame);
    EXPECT_TRUE(program.IsRunning());

    // The program's window cannot be moved from here either, as the program never moves it.
    const Result moved = Ctl({"move", Hex(own), "left"});
    // Moving the program's own window is refused with exit code 1, and its place stays as
    // recorded.
    EXPECT_EQ(moved.code, 1);
    EXPECT_TRUE(moved.err.contains(QLatin1String("Brivane's own window"))) << moved.err.toStdString();
    EXPECT_EQ(ownPlace(), ownFrame);
}

TEST_F(CommandLineOnDesktop, InAWaylandSessionWithXWaylandTheProgramUsesX11AndSaysSoOnce)
{
    // A Wayland session whose toolkit choice would be Wayland: the program must still draw its
    // window on X11, where it can see it among the windows it arranges.
    QProcessEnvironment env = bed.Environment();
    // A Wayland display name the test starts no compositor for, with the toolkit told to use
    // Wayland.
    env.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-brivane-test-none"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    QProcess brivane;
    brivane.setProcessEnvironment(env);
    brivane.start(XTestBed::BrivanePath(), {});
    ASSERT_TRUE(brivane.waitForStarted(20000));
    // Waits up to 20 s for the program's window to appear or for the program to exit, whichever
    // happens first.
    const bool shown = bed.WaitUntil(
        [&] { return bed.FindWindow(QStringLiteral("Brivane")) != 0 || brivane.state() == QProcess::NotRunning; },
        20000);
    // Passing needs the window shown and the program still running; otherwise its standard error
    // is printed.
    EXPECT_TRUE(shown && brivane.state() == QProcess::Running)
        << QString::fromLocal8Bit(brivane.readAllStandardError()).toStdString();
    // Standard error is read only after the program has ended, so it includes everything it wrote.
    brivane.terminate();
    brivane.waitForFinished(20000);
    const QString err = QString::fromLocal8Bit(brivane.readAllStandardError());
    // The note about X11 windows must be written once, not repeated.
    EXPECT_EQ(err.count(QLatin1String("only X11 (XWayland) windows can be arranged")), 1) << err.toStdString();
}
} // namespace
