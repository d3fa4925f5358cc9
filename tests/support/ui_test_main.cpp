// The main of the test programs with windows: the window layer is shut down
// before main returns, so exit never meets the toolkit's threads. The sound
// system's own teardown at exit races with its threads (an abort now and then
// after every test passed), so the program ends without exit's teardown.
#include "cwinapp.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <unistd.h>

// The test folders' removal, where the program has them.
void RemoveTestFolders() __attribute__((weak));

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ShutdownWindowLayer();
    if (RemoveTestFolders)
        RemoveTestFolders();
    std::fflush(nullptr);
    _exit(result);
}
