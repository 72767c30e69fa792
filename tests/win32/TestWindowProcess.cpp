// Starting, finding and ending the test program.
#include "TestWindowProcess.h"

#include <QCoreApplication>
#include <QTest>
#include <QUuid>

QString TestWindowProcess::ProgramPath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/brivane-win32-testwindow.exe");
}

QString TestWindowProcess::UniqueClassName()
{
    return QStringLiteral("BrivaneTest") + QUuid::createUuid().toString(QUuid::Id128);
}

TestWindowProcess::TestWindowProcess(const QString& className, const QStringList& options) : className(className)
{
    process.start(ProgramPath(), QStringList{QStringLiteral("--class"), className} + options);
    process.waitForStarted(30000);
}

TestWindowProcess::~TestWindowProcess()
{
    Kill();
}

HWND TestWindowProcess::WaitForWindow(const QString& windowClass, int timeoutMs)
{
    HWND hwnd = nullptr;
    // The caller tests the handle; a null one is the time-out.
    (void)QTest::qWaitFor(
        [&] {
            hwnd = FindWindowW(reinterpret_cast<LPCWSTR>(windowClass.utf16()), nullptr);
            return hwnd != nullptr && IsWindowVisible(hwnd);
        },
        timeoutMs);
    return hwnd;
}

HWND TestWindowProcess::MainWindow()
{
    const HWND hwnd = WaitForWindow(className);
    // The program has shown its window; until it waits for input it may still change its stacking.
    if (HANDLE h = OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, DWORD(process.processId()))) {
        WaitForInputIdle(h, 30000);
        CloseHandle(h);
    }
    return hwnd;
}

HWND TestWindowProcess::OwnedWindow()
{
    return WaitForWindow(className + QStringLiteral("Owned"));
}

quint32 TestWindowProcess::ProcessId() const
{
    return quint32(process.processId());
}

bool TestWindowProcess::Kill()
{
    if (process.state() == QProcess::NotRunning)
        return true;
    process.kill();
    return process.waitForFinished(30000);
}
