// Test entry: a Qt application (offscreen unless told otherwise) around GoogleTest, with the
// environment every test and every program it starts runs in.
#include <QApplication>

#include <gtest/gtest.h>

#include <memory>

// Sanitizer settings of the test processes themselves (read before main runs).
extern "C" const char* __asan_default_options()
{
    return "detect_leaks=1:halt_on_error=1";
}
// Allocations that libraries below Qt keep for the life of the process (support/lsan.supp says the
// same for the programs the tests start).
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\nleak:libdbus-1.so\nleak:libglib-2.0.so\n";
}
extern "C" const char* __ubsan_default_options()
{
    return "print_stacktrace=1:halt_on_error=1";
}

// A test program that needs the program's own application object defines this and answers it.
QApplication* MakeTestApplication(int& argc, char** argv) __attribute__((weak));

namespace {
void SetDefault(const char* name, const QByteArray& value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}
} // namespace

int main(int argc, char** argv)
{
    SetDefault("QT_QPA_PLATFORM", "offscreen");
    SetDefault("BRIVANE_BINARY_DIR", BRIVANE_BINARY_DIR_DEFAULT);
    SetDefault("BRIVANE_SOURCE_DIR", BRIVANE_SOURCE_DIR_DEFAULT);
    // Programs the tests start (built with the same sanitizers) inherit these.
    SetDefault("ASAN_OPTIONS", "detect_leaks=1:halt_on_error=1");
    SetDefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1");
    SetDefault("LSAN_OPTIONS", "print_suppressions=0:suppressions=" BRIVANE_SOURCE_DIR_DEFAULT "/tests/support/lsan.supp");

    testing::InitGoogleTest(&argc, argv);
    std::unique_ptr<QApplication> app(MakeTestApplication ? MakeTestApplication(argc, argv)
                                                          : new QApplication(argc, argv));
    return RUN_ALL_TESTS();
}
