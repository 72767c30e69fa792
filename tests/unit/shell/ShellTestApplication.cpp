// The tests of this program run inside the program's own application object.
#include "app/Application.h"

QApplication* MakeTestApplication(int& argc, char** argv)
{
    return new Application(argc, argv);
}
