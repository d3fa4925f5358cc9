/*
 * Turns the web engine's sandbox off by environment variable when running as root, unless the
 * variable is already set.
 */
#include "web_engine_setup.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace web {

void AllowRootForTool()
{
    if (::geteuid() != 0 || std::getenv("QTWEBENGINE_DISABLE_SANDBOX"))
        return;
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    std::fprintf(stderr, "running as root: the web engine's sandbox is off for this tool\n");
}

} // namespace web
