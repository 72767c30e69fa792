// A running brivane-win32-testwindow: started with options, found by its unique window class,
// ended with the test.
#pragma once

#include <QProcess>
#include <QStringList>

#include <windows.h>

class TestWindowProcess
{
public:
    /// The test program beside the test executable.
    static QString ProgramPath();
    /// A window class name no other window has.
    static QString UniqueClassName();

    /// Starts the program with `--class className` and `options`.
    TestWindowProcess(const QString& className, const QStringList& options = {});
    /// Ends the program if it still runs.
    ~TestWindowProcess();

    /// The window of `windowClass` (of any process), or null after `timeoutMs`.
    static HWND WaitForWindow(const QString& windowClass, int timeoutMs = 30000);
    /// The program's main window, or null when it did not appear.
    HWND MainWindow();
    /// The window owned by the main one (started with --owned), or null.
    HWND OwnedWindow();
    quint32 ProcessId() const;
    /// Ends the program and waits for it. True when it ended.
    bool Kill();

private:
    QString className;
    QProcess process;
};
