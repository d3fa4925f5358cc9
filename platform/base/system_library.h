// Libraries of the system loaded at their first use, found on the loader's
// path (the program folder's own go through LoadLibraryW). They stay mapped
// for the life of the process.
#pragma once

#include <dlfcn.h>

inline void* OpenSystemLibrary(const char* soname)
{
    return ::dlopen(soname, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
}

// Points function at the library's symbol; false when it is missing.
template <class F>
bool BindSymbol(void* library, const char* name, F& function)
{
    function = reinterpret_cast<F>(::dlsym(library, name));
    return function != nullptr;
}
