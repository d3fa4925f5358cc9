// The camera library as the camera windows load it: Glimmet.dll of a
// folder, its seven entry points, and the one camera object in use.
#pragma once

#include "cstring.h"
#include "dynamic_library.h"
#include "glimmet/glimmet.h"

class GlimmetApi {
public:
    GlimmetApi() = default;
    ~GlimmetApi() { Unload(); }
    GlimmetApi(const GlimmetApi&) = delete;
    GlimmetApi& operator=(const GlimmetApi&) = delete;

    // Closes any object and library, then loads folder + "Glimmet.dll"; an
    // empty folder is the program folder (never the loader's search path).
    // 1 when all seven entry points resolve; otherwise 0, and the library
    // stays loaded but unusable.
    int Load(const CString& folder);
    void Unload();
    // Closes the object in use, if any.
    void CloseObject();
    // A new object in place of the old one; false when there is none.
    bool CreateObject();

    bool loaded = false;
    int32_t object = 0;
    HMODULE library = nullptr;
    GM_CreateObjectFn GM_CreateObject = nullptr;
    GM_GetDeviceCountFn GM_GetDeviceCount = nullptr;
    GM_InitFn GM_Init = nullptr;
    GM_GetDeviceNameFn GM_GetDeviceName = nullptr;
    GM_ChangeDeviceFn GM_ChangeDevice = nullptr;
    GM_AdjustmentFn GM_Adjustment = nullptr;
    GM_CloseFn GM_Close = nullptr;
};
