/*
 * Keeps a locked map from resource kind and number to a relative file path, which registrations
 * fill and LoadBitmapW reads to load the picture from the program folder.
 */
#include "program_resources.h"

#include "paths.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct Registry {
    std::mutex lock;
    std::map<std::pair<ResourceKind, UINT>, CString> files;
};

Registry& Files()
{
    // Built on the first call, so static registrations in other files can run in whatever order.
    static Registry r;
    return r;
}

} // namespace

void RegisterResourceFile(ResourceKind kind, UINT id, const char16_t* path)
{
    std::lock_guard<std::mutex> g(Files().lock);
    // Registering the same kind and number again replaces the path.
    Files().files[{kind, id}] = CString(path);
}

CString ResourceFile(ResourceKind kind, UINT id)
{
    std::lock_guard<std::mutex> g(Files().lock);
    auto it = Files().files.find({kind, id});
    return it == Files().files.end() ? CString() : it->second;
}

HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name)
{
    auto id = reinterpret_cast<std::uintptr_t>(name);
    // Only a number carried in the pointer is accepted, from 1 to 0xFFFF; the address of a name
    // string gives null.
    if (id == 0 || id >= 0x10000)
        return nullptr;
    CString file = ResourceFile(ResourceKind::Bitmap, static_cast<UINT>(id));
    if (file.IsEmpty())
        return nullptr;
    return static_cast<HBITMAP>(LoadImageW(nullptr, GetAppPath() + file, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
}
