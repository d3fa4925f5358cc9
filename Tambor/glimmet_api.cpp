/*
 * Loads the camera library at run time, finds its functions by name and keeps at most one camera
 * object from it. Load has to succeed before CreateObject can work. An object is closed before its
 * library is freed, because the function that closes it lives in that library.
 */
#include "glimmet_api.h"

#include "paths.h"

namespace {

template <class Fn>
bool Resolve(HMODULE library, const char* name, Fn& fn)
{
    fn = reinterpret_cast<Fn>(GetProcAddress(library, name));
    return fn != nullptr;
}

} // namespace

void GlimmetApi::CloseObject()
{
    if (object && loaded)
        GM_Close(object);
    object = 0;
}

int GlimmetApi::Load(const CString& folder)
{
    CloseObject();
    if (library)
        FreeLibrary(library);
    library = nullptr;
    loaded = false;
    const CString base = folder.IsEmpty() ? GetAppPath() : folder;
    library = LoadLibraryW(base + u"Glimmet.dll");
    if (!library)
        return 0;
    if (!Resolve(library, "GM_CreateObject", GM_CreateObject) ||
        !Resolve(library, "GM_GetDeviceCount", GM_GetDeviceCount) || !Resolve(library, "GM_Init", GM_Init) ||
        !Resolve(library, "GM_GetDeviceName", GM_GetDeviceName) ||
        !Resolve(library, "GM_ChangeDevice", GM_ChangeDevice) ||
        !Resolve(library, "GM_Adjustment", GM_Adjustment) || !Resolve(library, "GM_Close", GM_Close))
        return 0;
    // Set only after the last name resolves; CreateObject and CloseObject test it before calling
    // through the pointers.
    loaded = true;
    return 1;
}

void GlimmetApi::Unload()
{
    CloseObject();
    if (library)
        FreeLibrary(library);
    library = nullptr;
    loaded = false;
}

bool GlimmetApi::CreateObject()
{
    CloseObject();
    if (!loaded)
        return false;
    object = GM_CreateObject();
    return object != 0;
}
