// The backend's tests need real Win32 windows of their own (hotkeys are bound to one, the end of the
// session is told to them), so they use Qt's Windows platform whatever the environment says: Wine
// keeps every QT_ variable of the Unix side from Windows programs, so it cannot be chosen from there.
#include <QApplication>

QApplication* MakeTestApplication(int& argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "windows");
    return new QApplication(argc, argv);
}
