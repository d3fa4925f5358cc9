// Start-up of the web engine for programs and tools.
#pragma once

namespace web {

// The engine's sandbox cannot run as root. Tools (demos, benchmarks) turn it
// off then, and say so; the client program never does.
void AllowRootForTool();

} // namespace web
