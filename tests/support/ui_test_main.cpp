// The main of the test programs with windows: the window layer is shut down
// before main returns, so exit never meets the toolkit's threads.
#include "cwinapp.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    ShutdownWindowLayer();
    return result;
}
