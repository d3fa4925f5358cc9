#include "dynamic_library.h"

#include "paths.h"
#include "textconv.h"

#include <dlfcn.h>

#include <cstdio>
#include <string>

namespace {

bool EndsWithDll(const std::string& path)
{
    if (path.size() < 4)
        return false;
    std::string tail = path.substr(path.size() - 4);
    for (char& c : tail)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return tail == ".dll";
}

// "Glimmet.dll" in a folder -> "libGlimmet.so" in it, unless the name
// exists as written.
std::string SharedObjectPath(const std::string& path)
{
    if (!EndsWithDll(path) || FileExists(CString(Utf8ToWide(path))))
        return path;
    const size_t slash = path.rfind('/');
    const std::string folder = path.substr(0, slash + 1);
    const std::string name = path.substr(slash + 1, path.size() - slash - 1 - 4);
    return folder + "lib" + name + ".so";
}

} // namespace

HMODULE LoadLibraryW(LPCWSTR path)
{
    if (!path || !*path)
        return nullptr;
    CString full(path);
    // Libraries come from the installed folder, never the user's layer.
    std::string native = NativeProgramPath(full);
    if (native.empty() || native[0] != '/')
        native = NativeProgramPath(GetAppPath() + full);
    native = SharedObjectPath(native);
    // dlopen searches only for names without a "/"; every path here has one.
    void* module = dlopen(native.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
    // A missing library is an answer of its own; one that exists but does
    // not load says why.
    if (!module && FileExists(CString(Utf8ToWide(native))))
        std::fprintf(stderr, "LoadLibrary %s: %s\n", native.c_str(), dlerror());
    return module;
}

BOOL FreeLibrary(HMODULE module)
{
    return module && dlclose(module) == 0;
}

FARPROC GetProcAddress(HMODULE module, const char* name)
{
    if (!module || !name)
        return nullptr;
    return reinterpret_cast<FARPROC>(dlsym(module, name));
}
