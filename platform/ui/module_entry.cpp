/*
 * Opens a shared library and looks up one symbol in it; the module is never closed, so returned
 * pointers stay valid.
 */
#include "module_entry.h"

#include <cstdio>
#include <dlfcn.h>

void* LoadModuleEntry(const char* library, const char* entry, const char* what)
{
    void* module = ::dlopen(library, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    void* found = module ? ::dlsym(module, entry) : nullptr;
    if (!found) {
        const char* why = ::dlerror();
        std::fprintf(stderr, "%s did not load: %s\n", what, why ? why : "no entry");
    }
    return found;
}
