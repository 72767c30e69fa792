// Starting and stopping the real-desktop fixture.
#include "RealDesktopTest.h"

#include "desktop/PlatformWindowSystem.h"

// The previous desktop is stopped first, so a test may call this again with other options and get
// a fresh test bed in place of the one SetUp started.
void RealDesktopTest::StartDesktop(const XTestBed::Options& options)
{
    StopDesktop();
    bed = std::make_unique<XTestBed>(options);
    QString error;
    ASSERT_TRUE(bed->Start(&error)) << error.toStdString();
    desktop = CreatePlatformWindowSystem(error);
    ASSERT_TRUE(desktop) << error.toStdString();
    WindowSystem::SetCurrent(desktop.get());
}

void RealDesktopTest::StopDesktop()
{
    if (desktop) {
        // Teardown runs in the reverse order of StartDesktop. The installed pointer is cleared
        // before the backend it points at is destroyed, and the test bed the backend is connected
        // to is stopped last.
        WindowSystem::SetCurrent(nullptr);
        desktop.reset();
    }
    bed.reset();
}
