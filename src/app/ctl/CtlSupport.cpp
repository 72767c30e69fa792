// Argument parsing, window lookup and output streams of brivanectl.
#include "app/ctl/CtlSupport.h"

#include "app/ctl/CtlCommand.h"
#include "arrange/Position.h"
#include "desktop/DesktopWindows.h"
#include "desktop/WindowSystem.h"

#ifdef BRIVANE_DBUS
#include "app/BrivaneDBusNames.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#endif
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {
#ifdef BRIVANE_DBUS
// A restore waits for the applications it starts again.
constexpr int kCallTimeoutMs = 120000;
#endif

// How long "active" waits for the window system to report the foreground window.
constexpr int kActiveWindowTimeoutMs = 1000;

// The program's executable file name, which is how it recognises its own windows.
const QString kProgramExecutable = QStringLiteral("brivane");

// Indexed by a position minus UpLeft, so its order follows the numbers 1 to 9 row by row and the
// rows of kPositionSpellings; PositionName(5) takes index 4, "Center".
const char* const kPositionNames[] = {"UpLeft", "Up",       "UpRight", "Left",     "Center",
                                      "Right",  "DownLeft", "Down",    "DownRight"};

// Accepted spellings, lower case without separators, per position 1 to 9.
const char* const kPositionSpellings[][6] = {
    {"upleft", "topleft", "northwest", "nw", "leftup", "lefttop"},
    {"up", "top", "north", "n", "", ""},
    {"upright", "topright", "northeast", "ne", "rightup", "righttop"},
    {"left", "west", "w", "", "", ""},
    {"center", "centre", "middle", "c", "", ""},
    {"right", "east", "e", "", "", ""},
    {"downleft", "bottomleft", "southwest", "sw", "leftdown", "leftbottom"},
    {"down", "bottom", "south", "s", "", ""},
    {"downright", "bottomright", "southeast", "se", "rightdown", "rightbottom"},
};

// Answers the first window that the window system reports in a ForegroundChanged signal. If no
// signal arrives within kActiveWindowTimeoutMs, it answers 0, which ResolveWindow turns into "no
// active window".
WindowHandle ActiveWindow()
{
    // The window system reports the foreground window once it runs its event loop.
    WindowHandle active = 0;
    QEventLoop loop;
    // The loop is the connection's context object, so the connection ends when the loop goes out
    // of scope and the lambda's references to locals never outlive them.
    QObject::connect(&WindowSystem::Current(), &WindowSystem::ForegroundChanged, &loop, [&](WindowHandle window) {
        active = window;
        loop.quit();
    });
    // Without this timer a window system that never reports would keep exec() waiting for good.
    QTimer::singleShot(kActiveWindowTimeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return active;
}
} // namespace

// Describes the four forms ResolveWindow accepts, in the order it tries them.
const char* const kWindowHelp =
    "A window is named by its handle (0x… hexadecimal or decimal, as `windows` prints it), by\n"
    "`active` (the active window), by `class:NAME` (its window class, in any letter case) or by\n"
    "`title:TEXT` (its title contains TEXT). For a class or title the topmost matching window is\n"
    "taken.\n";

const char* const kPositionHelp =
    "Positions: UpLeft, Up, UpRight, Left, Center, Right, DownLeft, Down, DownRight, in any letter\n"
    "case and with or without '-', '_' or a space (up-left, top_left, Top Left); top and bottom\n"
    "stand for up and down, centre and middle for center, and compass names or their letters work\n"
    "too (north-west, nw, s). The numbers 1 to 9 name the same positions row by row from the top\n"
    "left (1 UpLeft, 2 Up, 3 UpRight, 4 Left, 5 Center, 6 Right, 7 DownLeft, 8 Down, 9 DownRight):\n"
    "they are not the numeric keypad's digits, whose 7 is the top left.\n";

// A function-local static, built on first use and shared by every command; each Qt::endl written
// to it flushes it.
QTextStream& CtlOut()
{
    static QTextStream out(stdout);
    return out;
}

QTextStream& CtlErr()
{
    static QTextStream err(stderr);
    return err;
}

// Prints the message with the program prefix on stderr; `return CtlFail(...)` sets the exit code
// in one step.
int CtlFail(const QString& message)
{
    CtlErr() << "brivanectl: " << message << Qt::endl;
    return kCtlFailure;
}

// Answers true only after setting rc to a failure, so callers write `if (LeftToWindowManager(rc))
// return rc;`. When the windows are not tiled, rc is left untouched.
bool LeftToWindowManager(int& rc)
{
    if (!WindowSystem::Current().TilesWindows())
        return false;
    rc = CtlFail(QStringLiteral("the window manager tiles the windows here: placing them is its job"));
    return true;
}

int CtlUsage(const QString& message, const QString& usage)
{
    CtlErr() << "brivanectl: " << message << Qt::endl << "usage: brivanectl " << usage << Qt::endl;
    return kCtlBadUsage;
}

// A value that is not an array goes through toObject(), so a non-object scalar would print as an
// empty object {}.
int CtlPrintJson(const QJsonValue& value)
{
    const QJsonDocument document =
        value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    CtlOut() << QString::fromUtf8(document.toJson(QJsonDocument::Compact)) << Qt::endl;
    return kCtlSuccess;
}

// The comparison is exact and case-sensitive, and every copy is removed: "--json --json" leaves no
// trace in args and counts once.
bool TakeFlag(QStringList& args, const char* flag)
{
    return args.removeAll(QLatin1String(flag)) > 0;
}

// Base 10 only, so "0x10" fails; on failure value is still overwritten, with 0.
bool ParseInt(const QString& text, int& value)
{
    bool ok = false;
    value = text.toInt(&ok, 10);
    return ok;
}

// The prefix is matched in any case, so "0X2A" and "42" both give 42. "0x" alone leaves nothing to
// convert and fails, and toUInt rejects a sign.
bool ParseHandle(const QString& text, WindowHandle& handle)
{
    bool ok = false;
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        handle = text.mid(2).toUInt(&ok, 16);
    else
        handle = text.toUInt(&ok, 10);
    return ok;
}

// Handle 0 is never live, whatever the window system would report for it.
bool IsLiveWindow(WindowHandle handle)
{
    return handle != 0 && WindowSystem::Current().IsWindowVisible(handle);
}

// Tries "active" exactly, then the case-sensitive prefixes "class:" and "title:", then a numeric
// handle. rc stays kCtlSuccess only when a nonzero handle is returned.
WindowHandle ResolveWindow(const QString& text, const QString& usage, int& rc)
{
    rc = kCtlSuccess;
    WindowSystem& ws = WindowSystem::Current();
    if (text == QLatin1String("active")) {
        const WindowHandle active = ActiveWindow();
        if (active == 0)
            rc = CtlFail(QStringLiteral("no active window"));
        return active;
    }
    const bool byClass = text.startsWith(QLatin1String("class:"));
    const bool byTitle = text.startsWith(QLatin1String("title:"));
    if (byClass || byTitle) {
        // Both prefixes are six characters long, so one mid(6) strips either: "title:Mail" leaves
        // "Mail".
        const QString wanted = text.mid(6);
        if (wanted.isEmpty()) {
            rc = CtlUsage(QStringLiteral("%1 names no %2").arg(text, byClass ? "class" : "title"), usage);
            return 0;
        }
        // The first match in ManagedWindows() order wins.
        for (WindowHandle handle : ManagedWindows()) {
            const bool match = byClass ? ws.ClassName(handle).compare(wanted, Qt::CaseInsensitive) == 0
                                       : ws.WindowText(handle).contains(wanted);
            if (match)
                return handle;
        }
        rc = CtlFail(QStringLiteral("no window with %1 %2").arg(byClass ? "class" : "a title containing", wanted));
        return 0;
    }
    WindowHandle handle = 0;
    if (!ParseHandle(text, handle)) {
        rc = CtlUsage(QStringLiteral("\"%1\" is no window: expected a handle, active, class:NAME or title:TEXT").arg(text),
                      usage);
        return 0;
    }
    if (!IsLiveWindow(handle)) {
        // Prints the handle in hexadecimal, as `windows` does: 42 gives "no window 0x2a".
        rc = CtlFail(QStringLiteral("no window 0x%1").arg(handle, 0, 16));
        return 0;
    }
    return handle;
}

// Any text that parses as an integer stays a number and never reaches the names: "5" gives 5, but
// "0" and "10" give 0. A name is lower-cased and loses '-', '_' and spaces, so "Top Left" and
// "top-left" both become "topleft" and match row 0, which is UpLeft.
int ParsePosition(const QString& text)
{
    bool isNumber = false;
    const int number = text.toInt(&isNumber);
    if (isNumber)
        return number >= UpLeft && number <= DownRight ? number : 0;
    QString key = text.toLower();
    key.remove(QLatin1Char('-')).remove(QLatin1Char('_')).remove(QLatin1Char(' '));
    // Checking for an empty key first means the "" entries that pad the table's shorter rows can
    // never match.
    if (key.isEmpty())
        return 0;
    // Nine rows, one per position, of six slots each; the row index plus UpLeft is the answer.
    for (int i = 0; i < 9; ++i) {
        for (const char* spelling : kPositionSpellings[i]) {
            if (key == QLatin1String(spelling))
                return UpLeft + i;
        }
    }
    return 0;
}

// Out of range, including 0 from a failed ParsePosition, answers an empty string.
QString PositionName(int position)
{
    return position >= UpLeft && position <= DownRight ? QString::fromLatin1(kPositionNames[position - UpLeft])
                                                       : QString();
}

// Compares only the file name of each window's executable, so a "brivane" in any directory counts.
// Managed-window order is kept, so first() is the topmost.
QVector<WindowHandle> ProgramWindows()
{
    QVector<WindowHandle> own;
    for (WindowHandle handle : ManagedWindows()) {
        if (QFileInfo(ExecutablePathOf(handle)).fileName() == kProgramExecutable)
            own.append(handle);
    }
    return own;
}

#ifdef BRIVANE_DBUS
bool ProgramOnBus()
{
    // No address means no session bus of this session's own; asking would autolaunch one.
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return false;
    // Reached only with an address set, so sessionBus() connects to that bus rather than starting
    // one.
    QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface()->isServiceRegistered(brivaneDBusService);
}

// The checks run in order: the address variable, the connection, then the service registration,
// each with its own message and the optional hint appended after "; ". The call itself then blocks
// for up to kCallTimeoutMs. answer is written only on a reply.
bool CallProgram(const QString& method, const QVariantList& arguments, QVariantList& answer, int& rc,
                 const QString& absentHint)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString hint = absentHint.isEmpty() ? QString() : QStringLiteral("; ") + absentHint;
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") || !bus.isConnected()) {
        rc = CtlFail(QStringLiteral("no session bus to reach the running Brivane") + hint);
        return false;
    }
    if (!bus.interface()->isServiceRegistered(brivaneDBusService)) {
        rc = CtlFail(QStringLiteral("Brivane does not run in this session") + hint);
        return false;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(brivaneDBusService, brivaneDBusPath, brivaneDBusInterface, method);
    call.setArguments(arguments);
    const QDBusMessage reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.type() == QDBusMessage::ReplyMessage) {
        answer = reply.arguments();
        return true;
    }
    // An error reply carries its own message; a reply with an empty message gets a generic one
    // instead.
    rc = CtlFail(reply.errorMessage().isEmpty() ? QStringLiteral("Brivane did not answer") : reply.errorMessage());
    return false;
}
#else
// With no session bus in the build the program is never reachable, so callers fall back to a store
// or fail.
bool ProgramOnBus()
{
    return false;
}

// Always fails and sets rc, keeping the hint, so callers handle this build the same way as an
// absent program.
bool CallProgram(const QString&, const QVariantList&, QVariantList&, int& rc, const QString& absentHint)
{
    rc = CtlFail(QStringLiteral("this build cannot reach the running Brivane") +
                 (absentHint.isEmpty() ? QString() : QStringLiteral("; ") + absentHint));
    return false;
}
#endif
