// Lanmoor, the client's main program.
#include "cwinapp.h"
#include "lanmoor_startup.h"

int main(int argc, char** argv)
{
    const int code = RunLanmoor(argc, argv);
    ShutdownWindowLayer();
    return code;
}
