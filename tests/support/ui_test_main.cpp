// The main of the test programs with windows. The window layer never deletes
// its application object, so the toolkit's and the web engine's threads still
// run while exit tears their libraries down, which now and then hangs or
// damages the heap after every test has passed: the program ends without it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    std::fflush(nullptr);
    std::_Exit(result);
}
