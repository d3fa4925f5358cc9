// The start-up of Lanmoor, all of it: main() only calls this, and the
// end-to-end tests call it with their own loop in place of the message loop.
#pragma once

#include <functional>

// The crash handler first, then the window layer and the application
// object; `loop` runs while the client is up (default: the message loop).
// Returns the process's exit code.
int RunLanmoor(int argc, char** argv, const std::function<int()>& loop = {});
