// Lanmoor, the client's main program.
#include "lanmoor_startup.h"

int main(int argc, char** argv) { return RunLanmoor(argc, argv); }
