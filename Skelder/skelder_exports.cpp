// The library's exports: the client registers its main window and pages get
// ExeClient objects through the class object.
#include "cross_process_send.h"
#include "exe_client_impl.h"
#include "window_table.h"

#include <atomic>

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

// Pages in the client reach the class through this library itself, so there
// is nothing to record; the desktop's handler of zwlive:// links belongs to
// the installation (its desktop entry), and a run never touches the user's
// desktop files.
SKELDER_EXPORT HRESULT DllRegisterServer() { return S_OK; }

SKELDER_EXPORT HRESULT DllUnregisterServer() { return S_OK; }
