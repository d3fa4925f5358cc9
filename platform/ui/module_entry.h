// Parts of the program kept in libraries of their own (the web engine, the
// sound player), loaded when first needed rather than at the start.
#pragma once

// The entry point `entry` of the library `library`, found beside the program
// as the build and an installation put it; null when it is not there, with
// one line on stderr naming `what` and why, the one trace of a part missing.
void* LoadModuleEntry(const char* library, const char* entry, const char* what);
