// The library's exports: the client registers its main window, pages get
// ExeClient objects through the class object, and registration makes the
// desktop send zwlive:// links to the link helper beside the library.
#include "cross_process_send.h"
#include "exe_client_impl.h"
#include "link_registration.h"
#include "window_table.h"

#include <atomic>
#include <dlfcn.h>
#include <string>

using namespace skelder;

namespace {

CAppWindowTable& Table()
{
    static CAppWindowTable table;
    return table;
}

std::atomic<int> g_liveObjects{0};

IExeClient* CreateInstance()
{
    ++g_liveObjects;
    return new CExeClient(Table(), SystemOutlets());
}

void Release(IExeClient* object)
{
    if (!object)
        return;
    delete static_cast<CExeClient*>(object);
    --g_liveObjects;
}

const ExeClientClassObject g_classObject{&CreateInstance, &Release};

// Class ids and ProgIDs are compared without regard to case.
bool SameName(const char16_t* a, const char16_t* b)
{
    auto lower = [](char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; };
    for (; *a && *b; ++a, ++b)
        if (lower(*a) != lower(*b))
            return false;
    return *a == *b;
}

// The helper lives in the program folder, beside this library.
std::string HelperPath()
{
    Dl_info info{};
    if (!::dladdr(reinterpret_cast<void*>(&HelperPath), &info) || !info.dli_fname)
        return {};
    std::string library = info.dli_fname;
    size_t slash = library.rfind('/');
    return slash == std::string::npos ? std::string() : library.substr(0, slash + 1) + "SkelderLink";
}

} // namespace

#define SKELDER_EXPORT extern "C" __attribute__((visibility("default")))

SKELDER_EXPORT int SetAppWnd(HWND window)
{
    const DWORD processId = CrossProcessWindowProcessId(window);
    if (!processId)
        return 0;
    return Table().Register(window, processId);
}

SKELDER_EXPORT HRESULT DllCanUnloadNow() { return g_liveObjects == 0 ? S_OK : S_FALSE; }

SKELDER_EXPORT HRESULT DllGetClassObject(const char16_t* classId, const ExeClientClassObject** object)
{
    if (!object)
        return E_POINTER;
    *object = nullptr;
    if (!classId || (!SameName(classId, kExeClientClassId) && !SameName(classId, kExeClientProgId) &&
                     !SameName(classId, kExeClientVersionedProgId)))
        return CLASS_E_CLASSNOTAVAILABLE;
    *object = &g_classObject;
    return S_OK;
}

SKELDER_EXPORT HRESULT DllRegisterServer()
{
    const std::string helper = HelperPath();
    return !helper.empty() && RegisterLinkHandler(helper) ? S_OK : E_FAIL;
}

SKELDER_EXPORT HRESULT DllUnregisterServer() { return UnregisterLinkHandler() ? S_OK : E_FAIL; }
