// The per-user folder for what processes of one user share at run time
// (named mutexes, window handles, cross-process messages).
#pragma once

#include <string>

// $OSTREL_RUNTIME_DIR when set (tests isolate themselves with it), else
// $XDG_RUNTIME_DIR/ostrel, else /tmp/ostrel-<uid>; created with mode 0700.
// Ends in "/".
std::string UserRuntimeFolder();
