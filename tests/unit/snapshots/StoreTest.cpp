// The snapshot store: its exact format as an independent reader (Python's zipfile, unzip) sees it,
// what loading makes of archives written by an independent writer, and how saving protects the
// previous store.
#include "snapshots/SnapshotsSerializer.h"

#include "support/FakeDesktopTest.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// Runs a Python script with `args`; answers its standard output, or fails the test.
QByteArray RunPython(const QString& script, const QStringList& args = {})
{
    QProcess python;
    python.start(QStringLiteral("python3"), QStringList{QStringLiteral("-c"), script} + args);
    // Waits up to sixty seconds. A timeout, a crash or a nonzero exit fails the running test
    // through EXPECT_TRUE, but the function still returns whatever output was read. Callers that
    // parse the result then see partial or empty bytes instead of stopping.
    const bool finished = python.waitForFinished(60000);
    // Standard error is printed only as the failure message, so a Python traceback appears in the
    // test log next to the failed check.
    EXPECT_TRUE(finished && python.exitStatus() == QProcess::NormalExit && python.exitCode() == 0)
        << python.readAllStandardError().constData();
    return python.readAllStandardOutput();
}

// Builds the little-endian UTF-16 bytes that the store uses for snapshot texts, apart from the
// serializer, so expected entries are computed on their own. Each QChar is one 16-bit unit, so the
// byte count is always twice text.size().
QByteArray Utf16Le(const QString& text)
{
    QByteArray bytes;
    for (QChar c : text) {
        char unit[2];
        // qToLittleEndian writes low byte first whatever the host order. For example, 'e' (0x0065)
        // becomes 0x65 0x00, which matches the "e\0" of the empty snapshot's entry.
        qToLittleEndian<quint16>(c.unicode(), unit);
        bytes.append(unit, 2);
    }
    return bytes;
}

// A 320×180 picture filled with one colour, with the pixel at (3, 4) set to another value. The odd
// pixel makes a comparison after a PNG round trip fail if the picture came back shifted or
// mirrored.
QImage Picture(QColor colour)
{
    QImage picture(320, 180, QImage::Format_RGB32);
    picture.fill(colour);
    picture.setPixel(3, 4, qRgb(1, 2, 3));
    return picture;
}

// Makes a window entry whose placement agrees with its rectangle and show state: length 44, both
// positions at -1,-1, and the normal rectangle equal to rect. Tests then overwrite single
// placement fields to make them differ.
Window MakeWindow(WindowHandle hwnd, PlatformRect rect, quint32 show, const QString& path)
{
    Window w;
    w.SetHwnd(hwnd);
    w.SetRect(rect);
    w.SetShowState(show);
    // GetPlacement hands back a reference, and the tests below rely on these assignments reaching
    // the serialized window.
    WindowPlacement& p = w.GetPlacement();
    p.length = 44;
    p.showCmd = show;
    p.ptMinPosition = PlatformPoint{-1, -1};
    p.ptMaxPosition = PlatformPoint{-1, -1};
    p.rcNormalPosition = rect;
    w.SetExecutablePath(path);
    return w;
}

// Each test gets a fresh temporary directory, so the store path and every sibling file that
// Files() lists belong to that test alone.
class StoreTest : public FakeDesktopTest
{
protected:
    QString Store() const { return dir.filePath(QStringLiteral("snapshots")); }
    // Hidden and system files are listed too, so a leftover temporary or aside copy is seen
    // whatever its name.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    QTemporaryDir dir;
    SnapshotsSerializer serializer;
};

TEST_F(StoreTest, WritesTheExactFormat)
{
    Snapshot one; // the documented example
    // Handle 660 is written as 0x294 in the text (2·256 + 9·16 + 4). The backslashed path with a
    // space must pass through as one unchanged line.
    one.AddWindow(MakeWindow(660, {0, 0, 800, 600}, 1, QStringLiteral("C:\\Program Files\\Editor\\editor.exe")));
    one.GetThumbnail() = Picture(Qt::green);
    // A snapshot without windows still gets its text and picture pair, and its text holds only the
    // terminator.
    Snapshot empty;
    empty.GetThumbnail() = Picture(Qt::red);
    Snapshot two;
    // Negative coordinates check signed output, and the large handle checks hex output.
    Window maximised = MakeWindow(0x1c00007, {-1920, -8, 8, 1040}, 3, QStringLiteral("/opt/my tools/ed"));
    maximised.GetPlacement().flags = 2;
    maximised.GetPlacement().ptMaxPosition = PlatformPoint{-8, -8};
    maximised.GetPlacement().rcNormalPosition = PlatformRect{-1800, 40, -1000, 640};
    two.AddWindow(maximised);
    // Handle 0 and no path: the block still has its path line, left empty, which shows as the
    // blank line before end in entry 2.
    two.AddWindow(MakeWindow(0, {5, 6, 7, 8}, 2, QString()));
    two.GetThumbnail() = Picture(Qt::blue);
    // Entries are named by list position: texts "0", "1", "2", and pictures "0ss", "1ss", "2ss".
    ASSERT_TRUE(serializer.Save({one, empty, two}, Store()));

    // Python's zipfile reads the archive independently and reports, as JSON, the entry names, the
    // compression methods, the directory flags and the archive comment. It also reports testzip's
    // first bad entry, which is None when every checksum matches, and each entry's bytes in hex.
    const QByteArray json = RunPython(QStringLiteral(R"(
import sys, zipfile, json
z = zipfile.ZipFile(sys.argv[1])
print(json.dumps({'names': z.namelist(), 'methods': [i.compress_type for i in z.infolist()],
                  'dirs': [i.is_dir() for i in z.infolist()], 'comment': z.comment.hex(),
                  'bad': z.testzip(), 'hex': {i.filename: z.read(i).hex() for i in z.infolist()}}))
)"),
                                      {Store()});
    const QJsonObject archive = QJsonDocument::fromJson(json).object();
    // Order is checked too: each text is followed by its picture, in index order.
    EXPECT_EQ(archive[QStringLiteral("names")].toVariant().toStringList(),
              (QStringList{"0", "0ss", "1", "1ss", "2", "2ss"}));
    for (const QJsonValue& method : archive[QStringLiteral("methods")].toArray())
        EXPECT_EQ(method.toInt(), 8); // deflate
    for (const QJsonValue& isDir : archive[QStringLiteral("dirs")].toArray())
        EXPECT_FALSE(isDir.toBool());
    // An empty hex string means the archive carries no comment.
    EXPECT_EQ(archive[QStringLiteral("comment")].toString(), QString());
    // testzip's None arrives as JSON null, so every entry's checksum matched.
    EXPECT_TRUE(archive[QStringLiteral("bad")].isNull());

    const QJsonObject hex = archive[QStringLiteral("hex")].toObject();
    // Decodes one entry's hex back to bytes. A name absent from the object gives an empty array,
    // which then fails the comparison.
    auto entry = [&](const char* name) { return QByteArray::fromHex(hex[QLatin1String(name)].toString().toLatin1()); };
    // No byte order mark, '\n' line ends and no newline after end. Each block holds the rectangle,
    // the hex handle, the show state, the placement line and the path.
    EXPECT_EQ(entry("0"), Utf16Le(QStringLiteral("window\n0 0 800 600\n0x294\n1\n0 44 -1 -1 -1 -1 0 0 800 600 1\n"
                                                 "C:\\Program Files\\Editor\\editor.exe\nend")));
    // The empty snapshot's text is only end: three characters, six bytes.
    EXPECT_EQ(entry("1"), QByteArray("e\0n\0d\0", 6));
    // The second block shows the field order of the placement line. Flags 2 come first, then
    // length 44, then the maximised position -8 -8 set above, then the minimised position -1 -1,
    // then the normal rectangle, then the show command 3.
    EXPECT_EQ(entry("2"), Utf16Le(QStringLiteral("window\n-1920 -8 8 1040\n0x1c00007\n3\n"
                                                 "2 44 -8 -8 -1 -1 -1800 40 -1000 640 3\n/opt/my tools/ed\n"
                                                 "window\n5 6 7 8\n0x0\n2\n0 44 -1 -1 -1 -1 5 6 7 8 2\n\nend")));
    // Only the blue picture is decoded and compared pixel by pixel. Converting to RGB32 makes the
    // comparison independent of the format the decoder picks.
    QImage picture;
    ASSERT_TRUE(picture.loadFromData(entry("2ss"), "PNG"));
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), Picture(Qt::blue));
    // For the green picture only the eight-byte PNG file signature is checked.
    EXPECT_TRUE(entry("0ss").startsWith("\x89PNG\r\n\x1a\n"));

    // unzip -tq tests every entry quietly. Exit code 0 means a second independent reader accepts
    // the archive, and its output is shown if it does not.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), Store()});
    ASSERT_TRUE(unzip.waitForFinished(30000));
    EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAllStandardOutput().constData();
}

TEST_F(StoreTest, AnEmptyListIsAnArchiveWithoutEntries)
{
    ASSERT_TRUE(serializer.Save({}, Store()));
    // Python prints [] here, so an empty list still produces a valid archive file instead of no
    // file.
    EXPECT_EQ(RunPython(QStringLiteral("import sys, zipfile; print(zipfile.ZipFile(sys.argv[1]).namelist())"), {Store()}),
              QByteArray("[]\n"));
    // Load starts from a three-element list to show that it replaces the contents and does not
    // append to them.
    QVector<Snapshot> loaded(3);
    EXPECT_TRUE(serializer.Load(loaded, Store()));
    EXPECT_TRUE(loaded.isEmpty());
}

TEST_F(StoreTest, EverythingSurvivesSaveAndLoad)
{
    Snapshot snapshot;
    // Spaces in the path must survive, because the path is read as a whole line.
    Window maximised = MakeWindow(660, {-1928, -8, 8, 1048}, 3, QStringLiteral("/home/me/My Apps/edit or"));
    maximised.GetPlacement().flags = 2;
    maximised.GetPlacement().ptMaxPosition = PlatformPoint{-8, -8};
    // The far-off minimised position checks large negative values in the placement line.
    maximised.GetPlacement().ptMinPosition = PlatformPoint{-32000, -32000};
    maximised.GetPlacement().rcNormalPosition = PlatformRect{-1800, 40, -1000, 640};
    snapshot.AddWindow(maximised);
    maximised.SetStates(kStateFullscreen);
    // 0x7fffffff is the largest positive 32-bit handle. The path holds non-ASCII letters that must
    // survive the UTF-16 text.
    Window iconic = MakeWindow(0x7fffffff, {-32000, -32000, -31840, -31972}, 2, QStringLiteral("/usr/bin/été 日本"));
    iconic.SetShowState(6); // differs from the placement's show command on purpose
    iconic.SetStates(kStateMaximizedHorz | kStateShaded);
    snapshot.AddWindow(iconic);
    // Zero handle, zero rectangle and empty path: the smallest block there is.
    snapshot.AddWindow(MakeWindow(0, {0, 0, 0, 0}, 1, QString()));
    snapshot.GetThumbnail() = Picture(Qt::yellow);

    // The second snapshot has no windows and no thumbnail, so it checks both empty cases on load.
    ASSERT_TRUE(serializer.Save({snapshot, Snapshot()}, Store()));
    QVector<Snapshot> loaded;
    ASSERT_TRUE(serializer.Load(loaded, Store()));
    ASSERT_EQ(loaded.size(), 2);
    ASSERT_EQ(loaded[0].WindowCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const Window& a = snapshot.GetWindows()[i];
        const Window& b = loaded[0].GetWindows()[i];
        EXPECT_EQ(b.GetHwnd(), a.GetHwnd());
        EXPECT_EQ(b.GetRect(), a.GetRect());
        EXPECT_EQ(b.GetShowState(), a.GetShowState());
        EXPECT_EQ(b.GetStates(), a.GetStates());
        EXPECT_TRUE(b.GetPlacement() == a.GetPlacement());
        EXPECT_EQ(b.GetExecutablePath(), a.GetExecutablePath());
    }
    EXPECT_EQ(loaded[0].GetThumbnail().convertToFormat(QImage::Format_RGB32), Picture(Qt::yellow));
    EXPECT_EQ(loaded[1].WindowCount(), 0);
    EXPECT_TRUE(loaded[1].GetThumbnail().isNull()); // saved without a picture, loaded without one
}

// The states a window was in (half-maximised, fullscreen, shaded) follow its placement values on
// their line, by name, where readers that know none of them stop reading that line: a block of an
// older version reads as no state, and a block with states (or with names of a later version)
// still reads whole, with the path and the block after it.
struct StateCase
{
    const char* name;
    // The text between the show-state line and the path, exactly as written by this version or as
    // fed to the parser.
    const char* placementLine;
    quint32 states;
    bool written; // the line this version writes for `states`
};

void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name;
}

// Runs each StateCase through both the writer and the parser.
class StoreStatesTest : public FakeDesktopTest, public testing::WithParamInterface<StateCase>
{
};

TEST_P(StoreStatesTest, FollowThePlacementValuesWhereOlderVersionsStopReading)
{
    const StateCase& c = GetParam();
    // The block is built by hand from placementLine. It is the expected writer output when written
    // is true, and parser input in every case.
    const QString block = QStringLiteral("window\n-1920 0 -960 1040\n0x294\n1\n") +
                          QString::fromLatin1(c.placementLine) + QStringLiteral("\n/opt/my tools/ed\n");
    Window window = MakeWindow(660, {-1920, 0, -960, 1040}, 1, QStringLiteral("/opt/my tools/ed"));
    window.GetPlacement().rcNormalPosition = PlatformRect{-1800, 40, -1000, 640};
    window.SetStates(c.states);
    // The unknown-names line has extra spaces, a tab and foreign names that the writer never
    // emits, so only the other lines are compared with WindowToText.
    if (c.written) {
        EXPECT_EQ(SnapshotsSerializer::WindowToText(window), block);
    }

    Snapshot snapshot;
    // A second block without states follows. It shows that the parser resumes at the path line and
    // that no state carries over into the next window.
    SnapshotsSerializer::ParseSnapshot(
        block + QStringLiteral("window\n1 2 3 4\n0x295\n2\n0 44 -1 -1 -1 -1 1 2 3 4 2\n/bin/x\nend"),
        snapshot);
    ASSERT_EQ(snapshot.WindowCount(), 2);
    const Window& read = snapshot.GetWindows()[0];
    EXPECT_EQ(read.GetStates(), c.states);
    EXPECT_EQ(read.GetRect(), window.GetRect());
    // The show-state line "1" is read as kShowNormal, whatever names follow on the placement line.
    EXPECT_EQ(read.GetShowState(), kShowNormal);
    // Trailing state names leave the placement values untouched.
    EXPECT_TRUE(read.GetPlacement() == window.GetPlacement());
    EXPECT_EQ(read.GetExecutablePath(), window.GetExecutablePath());
    const Window& next = snapshot.GetWindows()[1];
    EXPECT_EQ(next.GetHwnd(), 0x295u);
    EXPECT_EQ(next.GetStates(), 0u);
    EXPECT_EQ(next.GetExecutablePath(), QStringLiteral("/bin/x"));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Lines, StoreStatesTest, testing::Values(
    StateCase{"OlderVersionsNone", "0 44 -1 -1 -1 -1 -1800 40 -1000 640 1", 0, true},
    StateCase{"HalfMaximisedVertically", "0 44 -1 -1 -1 -1 -1800 40 -1000 640 1 maximized_vert", kStateMaximizedVert, true},
    StateCase{"HalfMaximisedHorizontally", "0 44 -1 -1 -1 -1 -1800 40 -1000 640 1 maximized_horz", kStateMaximizedHorz, true},
    StateCase{"FullscreenAndShaded", "0 44 -1 -1 -1 -1 -1800 40 -1000 640 1 fullscreen shaded", kStateFullscreen | kStateShaded, true},
    StateCase{"UnknownNamesPassedOver", "0 44 -1 -1 -1 -1 -1800 40 -1000 640 1  above\tmaximized_vert sticky ", kStateMaximizedVert, false}),
    [](const testing::TestParamInfo<StateCase>& info) { return std::string(info.param.name); });
// clang-format on

// Archives written by Python's zipfile. `entries` is a Python expression of (name, bytes) pairs;
// T(s) is a snapshot text in UTF-16LE, P a valid PNG, W a window block.
struct LoadCase
{
    const char* name;
    // A Python tuple of the entry list and a function run after the archive is closed; it replaces
    // ENTRIES in kWriter.
    const char* entries;
    int snapshots;
    // -1 skips the window-count check.
    int windowsInFirst = -1;
    bool firstPictureNull = false;
};

// T encodes text as UTF-16LE, P is the PNG given as the second argument, and W is a block template
// taking a hex handle. huge_png makes a PNG holding only a header that claims the given size.
// claim rewrites the stated uncompressed size in both the local and the central headers. flip XORs
// one stored byte so that entry's checksum no longer matches. post() runs after the with-block has
// written the archive.
const char* const kWriter = R"(
import sys, zipfile, struct, zlib
path, png = sys.argv[1], open(sys.argv[2], 'rb').read()
def T(s): return s.encode('utf-16-le')
P = png
W = 'window\n0 0 10 10\n0x%x\n1\n0 44 -1 -1 -1 -1 0 0 10 10 1\n/bin/x\n'
def huge_png(w, h):
    def chunk(kind, data): return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
    return b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) + chunk(b'IEND', b'')
def claim(name, size):
    # rewrite the uncompressed size that the local and central headers state for `name`
    data = bytearray(open(path, 'rb').read())
    for sig, sizeat, lenat, nameat in ((b'PK\x03\x04', 22, 26, 30), (b'PK\x01\x02', 24, 28, 46)):
        at = data.find(sig)
        while at >= 0:
            namelen = struct.unpack('<H', data[at + lenat:at + lenat + 2])[0]
            if data[at + nameat:at + nameat + namelen] == name.encode():
                data[at + sizeat:at + sizeat + 4] = struct.pack('<I', size)
            at = data.find(sig, at + 4)
    open(path, 'wb').write(bytes(data))
def flip(name):
    # change one byte in the middle of the stored data of `name`
    data = bytearray(open(path, 'rb').read())
    at = data.find(b'PK\x03\x04')
    while at >= 0:
        size, namelen, extralen = struct.unpack('<IHH', data[at + 18:at + 22] + data[at + 26:at + 30])
        if data[at + 30:at + 30 + namelen] == name.encode():
            start = at + 30 + namelen + extralen
            data[start + size // 2] ^= 0x55
        at = data.find(b'PK\x03\x04', at + 4)
    open(path, 'wb').write(bytes(data))
entries, post = ENTRIES
with zipfile.ZipFile(path, 'w', zipfile.ZIP_DEFLATED) as z:
    for name, data in entries: z.writestr(name, data)
post()
)";

// Names the case in gtest output instead of dumping its raw fields.
void PrintTo(const LoadCase& c, std::ostream* os)
{
    *os << c.name;
}

class StoreLoadTest : public StoreTest, public testing::WithParamInterface<LoadCase>
{
};

TEST_P(StoreLoadTest, ReadsWhatItCanAndNoMore)
{
    // The PNG is saved beside the store, and the script reads it as P.
    const QString png = dir.filePath(QStringLiteral("picture.png"));
    ASSERT_TRUE(Picture(Qt::cyan).save(png, "PNG"));
    QString script = QString::fromLatin1(kWriter);
    script.replace(QStringLiteral("ENTRIES"), QString::fromUtf8(GetParam().entries));
    // A failed script fails the test, but Load below still runs on whatever file exists.
    RunPython(script, {Store(), png});

    QVector<Snapshot> loaded;
    // Load reports success in every case, including refusals, which show only as fewer snapshots.
    EXPECT_TRUE(serializer.Load(loaded, Store()));
    // Loading stops at the first index that lacks an entry. Gap writes 0 and 2 and loads one;
    // MissingPicture loads only snapshot 0, because entry 1 has no picture; TenLoadEight writes
    // ten and loads eight.
    ASSERT_EQ(loaded.size(), GetParam().snapshots);
    if (GetParam().windowsInFirst >= 0) {
        EXPECT_EQ(loaded[0].WindowCount(), GetParam().windowsInFirst);
    }
    // With no snapshots loaded there is no first picture to check.
    if (!loaded.isEmpty()) {
        EXPECT_EQ(loaded[0].GetThumbnail().isNull(), GetParam().firstPictureNull);
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Archives, StoreLoadTest, testing::Values(
    LoadCase{"Gap", "([('0', T(W % 1 + 'end')), ('0ss', P), ('2', T('end')), ('2ss', P)], lambda: None)", 1, 1},
    LoadCase{"MissingPicture", "([('0', T('end')), ('0ss', P), ('1', T('end'))], lambda: None)", 1},
    LoadCase{"TenLoadEight", "([(n, d) for i in range(10) for n, d in ((str(i), T('end')), (str(i) + 'ss', P))], lambda: None)", 8},
    LoadCase{"NamesInAnyCase", "([('0', T('end')), ('0SS', P)], lambda: None)", 1},
    LoadCase{"PictureNotPng", "([('0', T(W % 1 + 'end')), ('0ss', b'GIF89a'), ('1', T('end')), ('1ss', P)], lambda: None)", 2, 1, true},
    LoadCase{"PictureClaimsHugeDimensions", "([('0', T('end')), ('0ss', huge_png(100000, 100000))], lambda: None)", 1, 0, true},
    LoadCase{"OddByteIgnored", "([('0', T(W % 1 + 'end') + b'x'), ('0ss', P)], lambda: None)", 1, 1},
    LoadCase{"TextOverTheLimit", "([('0', T(W % 1 + 'end' + ' ' * (2 * 1024 * 1024))), ('0ss', P)], lambda: None)", 0},
    LoadCase{"TextClaimsAnAbsurdSize", "([('0', T('end')), ('0ss', P)], lambda: claim('0', 0x7fffffff))", 0},
    LoadCase{"TextInflatesPastItsClaim", "([('0', T(W % 1 + 'end')), ('0ss', P)], lambda: claim('0', 8))", 0},
    LoadCase{"PictureClaimsAnAbsurdSize", "([('0', T('end')), ('0ss', P), ('1', T('end')), ('1ss', P)], lambda: claim('1ss', 0xfffffff0))", 2},
    // A damaged entry costs its own snapshot (text) or picture, never the snapshots after it.
    LoadCase{"DamagedTextLosesOnlyItsSnapshot", "([('0', T(W % 1 + 'end')), ('0ss', P), ('1', T(W % 2 + W % 3 + 'end')), ('1ss', P), ('2', T('end')), ('2ss', P)], lambda: flip('1'))", 2, 1},
    LoadCase{"DamagedPictureIsNull", "([('0', T(W % 1 + 'end')), ('0ss', P), ('1', T('end')), ('1ss', P)], lambda: flip('0ss'))", 2, 1, true},
    // Refused whole before the directory is read: a store never needs so many entries or names.
    LoadCase{"TooManyEntries", "([('0', T('end')), ('0ss', P)] + [('x%d' % i, b'') for i in range(2000)], lambda: None)", 0},
    LoadCase{"DirectoryTooLarge", "([('0', T('end')), ('0ss', P)] + [('%d' % i + 'x' * 60000, b'') for i in range(5)], lambda: None)", 0},
    LoadCase{"NotAnArchive", "([], lambda: open(path, 'wb').write(b'this is not a zip file at all' * 10))", 0},
    LoadCase{"EmptyFile", "([], lambda: open(path, 'wb').close())", 0}),
    [](const testing::TestParamInfo<LoadCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(StoreTest, MissingStoreYieldsNothing)
{
    // A missing store returns true and clears the two default snapshots.
    QVector<Snapshot> loaded(2);
    EXPECT_TRUE(serializer.Load(loaded, Store()));
    EXPECT_TRUE(loaded.isEmpty());
    // A directory at the store path also counts as no store.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    EXPECT_TRUE(serializer.Load(loaded, dir.filePath(QStringLiteral("folder"))));
    EXPECT_TRUE(loaded.isEmpty());
}

struct ParseCase
{
    const char* name;
    const char* text;
    // Handles of the parsed windows in order. For example, HexHandle reads 0x294 as 660, and
    // RepeatedHandleDropped keeps only the first 0x10 as 16.
    QVector<WindowHandle> handles;
    PlatformRect firstRect;
    const char* firstPath;
};

void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParseTest : public FakeDesktopTest, public testing::WithParamInterface<ParseCase>
{
};

TEST_P(ParseTest, ReadsWordsAsTheStreamDoes)
{
    Snapshot snapshot;
    // ParseSnapshot takes already decoded text, so these cases check only how words and lines are
    // read.
    SnapshotsSerializer::ParseSnapshot(QString::fromUtf8(GetParam().text), snapshot);
    QVector<WindowHandle> handles;
    for (const Window& w : snapshot.GetWindows())
        handles.append(w.GetHwnd());
    EXPECT_EQ(handles, GetParam().handles);
    // The rectangle and the path are checked only when some window was read.
    if (!handles.isEmpty()) {
        EXPECT_EQ(snapshot.GetWindows()[0].GetRect(), GetParam().firstRect);
        EXPECT_EQ(snapshot.GetWindows()[0].GetExecutablePath(), QString::fromUtf8(GetParam().firstPath));
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Texts, ParseTest, testing::Values(
    ParseCase{"OnlyEnd", "end", {}, {}, ""},
    ParseCase{"Empty", "", {}, {}, ""},
    ParseCase{"HexHandle", "window\n-5 -6 7 8\n0x294\n1\n0 44 -1 -1 -1 -1 0 0 800 600 1\n/a b/c\nend", {660}, {-5, -6, 7, 8}, "/a b/c"},
    // The stream stops at the bad word: every later number of the block reads 0, the rest of that
    // line is dropped and the next line is taken as the path; the window is still added.
    ParseCase{"MalformedNumbersReadAsZero", "window\n1 2 x 4\n0x10\n1\n0 44 -1 -1 -1 -1 0 0 1 1 1\n/p\nend", {0}, {1, 2, 0, 0}, "0x10"},
    ParseCase{"RepeatedHandleDropped", "window\n1 1 2 2\n0x10\n1\n0 44 -1 -1 -1 -1 0 0 1 1 1\n/first\n"
                                      "window\n3 3 4 4\n0x10\n1\n0 44 -1 -1 -1 -1 0 0 1 1 1\n/second\nend", {16}, {1, 1, 2, 2}, "/first"},
    ParseCase{"AnythingElseEndsTheList", "window\n1 1 2 2\n0x10\n1\n0 44 -1 -1 -1 -1 0 0 1 1 1\n/p\nwindows\n"
                                        "window\n3 3 4 4\n0x11\n1\n0 44 -1 -1 -1 -1 0 0 1 1 1\n/q\nend", {16}, {1, 1, 2, 2}, "/p"},
    ParseCase{"TruncatedBlock", "window\n1 1 2 2\n0x10", {16}, {1, 1, 2, 2}, ""}),
    [](const testing::TestParamInfo<ParseCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(StoreTest, StoreIsReadableByTheUserOnly)
{
    QFile existing(Store());
    ASSERT_TRUE(serializer.Save({Snapshot()}, Store()));
    // Widening the existing store to 0644 makes the second save set the mode itself instead of
    // inheriting the old file's bits.
    ASSERT_TRUE(existing.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    ASSERT_TRUE(serializer.Save({Snapshot()}, Store()));
    struct stat info;
    ASSERT_EQ(::stat(QFile::encodeName(Store()).constData(), &info), 0);
    // Masking with 0777 keeps the permission bits only: owner read and write, nothing for group or
    // others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(StoreTest, FailedSaveLeavesThePreviousStoreWhole)
{
    Snapshot small;
    small.GetThumbnail() = Picture(Qt::gray);
    ASSERT_TRUE(serializer.Save({small}, Store()));
    QFile file(Store());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // A disk that fills up during the write: writes past this size fail.
    QImage noise(1600, 900, QImage::Format_RGB32);
    // Varied pixel values keep the PNG large, so two such pictures run past the file size limit
    // set below.
    for (int y = 0; y < noise.height(); ++y)
        for (int x = 0; x < noise.width(); ++x)
            noise.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * y) % 241, (x ^ y) % 239));
    Snapshot large;
    large.GetThumbnail() = noise;
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignored, the
    // write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    // The soft limit is twice the old store size, but at least 64 KiB; for example, a 10 KiB store
    // gives 64 KiB. The hard limit stays infinite, so the soft limit can be raised back
    // afterwards.
    rlimit limit{qMax<rlim_t>(rlim_t(before.size()) * 2, 64 * 1024), RLIM_INFINITY};
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const bool saved = serializer.Save({large, large}, Store());
    // Lifted right after the save, so later writes in this test run without a limit.
    limit.rlim_cur = RLIM_INFINITY;
    ::setrlimit(RLIMIT_FSIZE, &limit);

    EXPECT_FALSE(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    // The listing holds only the store, so the failed save left no temporary file behind.
    EXPECT_EQ(Files(), QStringList{QStringLiteral("snapshots")}); // no half-written file left behind

    // A store path inside a missing folder makes Save return false.
    EXPECT_FALSE(serializer.Save({small}, dir.filePath(QStringLiteral("no such folder/snapshots"))));
}

TEST_F(StoreTest, UnreadableStoreIsKeptAsideNotOverwritten)
{
    const QByteArray garbage = QByteArray("not an archive, but maybe someone's data\n").repeated(20);
    QFile file(Store());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(garbage);
    file.close();

    // The first save over an unreadable file moves it aside, under snapshots.unreadable- plus a
    // suffix, before writing the new store.
    ASSERT_TRUE(serializer.Save({Snapshot()}, Store()));
    ASSERT_TRUE(serializer.Save({Snapshot(), Snapshot()}, Store())); // a readable store is simply replaced
    const QStringList files = Files();
    // Files are listed by name, so snapshots comes first and the aside copy second. There are
    // exactly two files, so the later save kept no other copy.
    ASSERT_EQ(files.size(), 2) << qPrintable(files.join(QLatin1Char(' ')));
    ASSERT_TRUE(files[1].startsWith(QStringLiteral("snapshots.unreadable-")));
    QFile aside(dir.filePath(files[1]));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), garbage);
    QVector<Snapshot> loaded;
    serializer.Load(loaded, Store());
    // The store now holds the two snapshots of the second save.
    EXPECT_EQ(loaded.size(), 2);
}

struct DamageCase
{
    const char* name;
    const char* damage; // Python, on the archive at `path` holding entries 0, 0ss, 1, 1ss
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedStoreTest : public StoreTest, public testing::WithParamInterface<DamageCase>
{
};

// A store that still opens but lost something is kept aside like an unreadable one: the next save
// writes only what was loaded, and the damaged copy may still be repaired.
TEST_P(DamagedStoreTest, IsKeptAsideBeforeTheNextSave)
{
    // Forty windows with distinct handles, 0x10 to 0x37, since a repeated handle is dropped on
    // parse. They make each text entry long enough to damage in its middle.
    Snapshot one;
    Window w = MakeWindow(0x10, PlatformRect{0, 0, 10, 10}, 1, QStringLiteral("/usr/bin/xterm"));
    for (int i = 0; i < 40; ++i) {
        w.SetHwnd(WindowHandle(0x10 + i));
        one.AddWindow(w);
    }
    one.GetThumbnail() = Picture(Qt::red);
    // Two copies give entries 0, 0ss, 1 and 1ss, which the damage code names.
    ASSERT_TRUE(serializer.Save({one, one}, Store()));
    // start() walks the local headers and returns the data offset and stored size of one entry.
    // The case's code replaces DAMAGE and edits the bytes in place.
    RunPython(QStringLiteral(R"(
import sys, struct, zipfile
path = sys.argv[1]
data = bytearray(open(path, 'rb').read())
def start(name):
    at = data.find(b'PK\x03\x04')
    while at >= 0:
        size, namelen, extralen = struct.unpack('<IHH', data[at + 18:at + 22] + data[at + 26:at + 30])
        if data[at + 30:at + 30 + namelen] == name.encode():
            return at + 30 + namelen + extralen, size
        at = data.find(b'PK\x03\x04', at + 4)
DAMAGE
open(path, 'wb').write(bytes(data))
)").replace(QStringLiteral("DAMAGE"), QString::fromUtf8(GetParam().damage)), {Store()});
    QFile file(Store());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray damaged = file.readAll();
    file.close();
    // The damaged archive still opens, but fails the stricter check.
    ASSERT_TRUE(SnapshotsSerializer::IsReadableStore(Store()));
    EXPECT_FALSE(SnapshotsSerializer::IsIntactStore(Store()));

    QVector<Snapshot> loaded;
    // Load keeps what it can. Its result is not what this test checks.
    serializer.Load(loaded, Store());
    // Saving moves the damaged file aside first, so the parts that failed to load stay available
    // in that copy.
    ASSERT_TRUE(serializer.Save(loaded, Store()));

    const QStringList files = Files();
    ASSERT_EQ(files.size(), 2) << qPrintable(files.join(QLatin1Char(' ')));
    ASSERT_TRUE(files[1].startsWith(QStringLiteral("snapshots.unreadable-")));
    QFile aside(dir.filePath(files[1]));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), damaged);
    // The newly written store passes the strict check.
    EXPECT_TRUE(SnapshotsSerializer::IsIntactStore(Store()));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Damages, DamagedStoreTest, testing::Values(
    DamageCase{"FlippedTextByte", "at, size = start('1'); data[at + size // 2] ^= 0x55"},
    DamageCase{"FlippedPictureByte", "at, size = start('0ss'); data[at + size // 2] ^= 0x55"},
    DamageCase{"WrongChecksum", "at, size = start('0'); data[at + 14] ^= 0xff\n"
                                "cd = data.find(b'PK\\x01\\x02'); data[cd + 16] ^= 0xff"}),
    [](const testing::TestParamInfo<DamageCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST_F(StoreTest, SaveRemovesWhatKilledSavesLeftAndNothingElse)
{
    // Only snapshots.saving- followed by exactly six letters or digits counts as a leftover. Five
    // or seven characters, a dot, another base name, a backup and an unreadable copy all stay.
    const QStringList leftovers = {QStringLiteral("snapshots.saving-Ab12Cd"), QStringLiteral("snapshots.saving-000000")};
    const QStringList others = {
        QStringLiteral("snapshots.saving-Ab12C"),  QStringLiteral("snapshots.saving-Ab12Cde"),
        QStringLiteral("snapshots.backup"),        QStringLiteral("other.saving-Ab12Cd"),
        QStringLiteral("snapshots.saving-Ab.2Cd"), QStringLiteral("snapshots.unreadable-20260101-000000"),
    };
    for (const QString& name : leftovers + others) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Two bytes are enough content; the names are what the cleanup goes by.
        file.write("PK");
    }
    // A link with our pattern may point anywhere: it is not ours to remove.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("other.saving-Ab12Cd")), dir.filePath(QStringLiteral("snapshots.saving-link00"))));

    ASSERT_TRUE(serializer.Save({Snapshot()}, Store()));

    // The new store and the link are added to what must remain, and both listings are sorted
    // before the comparison.
    QStringList expected = others + QStringList{QStringLiteral("snapshots"), QStringLiteral("snapshots.saving-link00")};
    expected.sort();
    QStringList files = Files();
    files.sort();
    EXPECT_EQ(files, expected);
}

// A path is one line of the window block: a path with a line break would turn its tail into
// blocks of its own. Such a window is recorded without a path, so it is never started again.
TEST_F(StoreTest, PathWithALineBreakIsRecordedEmpty)
{
    // StoreTest has no SetUp, so capturing windows needs the screen added here.
    AddPrimaryScreen();
    for (const QString& path : {QStringLiteral("/tmp/x\nend"), QStringLiteral("/tmp/x\nwindow\n1 2 3 4\n0x99\n1\n"),
                                QStringLiteral("/tmp/x\r\n"), QStringLiteral("\n")}) {
        SCOPED_TRACE(qPrintable(path));
        // The odd path becomes the window's executable, as capture would find it.
        const WindowHandle odd = AddAppWindow(QStringLiteral("odd"), PlatformRect{0, 0, 100, 100}, path);
        const WindowHandle next = AddAppWindow(QStringLiteral("next"), PlatformRect{0, 0, 100, 100}, QStringLiteral("/usr/bin/xterm"));
        Snapshot snapshot;
        snapshot.CaptureWindows();
        ASSERT_EQ(snapshot.WindowCount(), 2);

        const QString text = SnapshotsSerializer::SnapshotToText(snapshot);
        // Two blocks of six line breaks each, and none after end. Exactly 12 means no break from
        // the path reached the text.
        EXPECT_EQ(text.count(QLatin1Char('\n')), 12);
        // A carriage return is dropped as well, so no path leaves a '\r' in the text.
        EXPECT_FALSE(text.contains(QLatin1Char('\r')));
        Snapshot loaded;
        SnapshotsSerializer::ParseSnapshot(text, loaded);
        ASSERT_EQ(loaded.WindowCount(), 2);
        for (const Window& window : loaded.GetWindows()) {
            const bool isOdd = window.GetHwnd() == odd;
            EXPECT_TRUE(isOdd || window.GetHwnd() == next);
            // The odd window is loaded with an empty path, while its neighbour keeps its own path.
            EXPECT_EQ(window.GetExecutablePath(), isOdd ? QString() : QStringLiteral("/usr/bin/xterm"));
        }
        // Even a window recorded elsewhere with such a path is written as six lines.
        Window direct = snapshot.GetWindows()[0];
        direct.SetExecutablePath(path);
        // WindowToText itself drops the break, not only capture: one block, six line breaks.
        EXPECT_EQ(SnapshotsSerializer::WindowToText(direct).count(QLatin1Char('\n')), 6);
        // Removing both windows lets the next round capture only its own two windows.
        desktop.RemoveWindow(odd);
        desktop.RemoveWindow(next);
    }
}

} // namespace
