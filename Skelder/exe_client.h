// The web-page bridge's object as its callers hold it: the client's web views
// make one for each page that asks for "Skelder.ExeClient" and hand it the
// page's calls; the link helper makes one for a desktop link. Each operation
// returns S_OK whatever becomes of it; the page learns nothing.
#pragma once

#include "winerror.h"
#include "wintypes.h"

#include <string>

namespace skelder {

// A page's text; null stands for a null text.
using PageText = const std::u16string*;

class IExeClient {
public:
    virtual HRESULT SetPlayUrl(PageText pText, LONG nTextLen) = 0;
    virtual HRESULT AddPlayUrl(PageText pText, LONG nTextLen) = 0;
    virtual HRESULT OpenUrl(PageText pText, LONG nTextLen, LONG bDownLoad) = 0;
    virtual HRESULT EnterRoom(LONG nChannelId, LONG nRoomId, PageText pRoomIpAddr, LONG nRoomIpAddrLen) = 0;
    virtual HRESULT NotifyClient(PageText pText, LONG nTextLen) = 0;

protected:
    ~IExeClient() = default;
};

// What DllGetClassObject gives for the class: makes objects and frees them.
struct ExeClientClassObject {
    IExeClient* (*CreateInstance)();
    void (*Release)(IExeClient* object);
};

inline constexpr char16_t kExeClientClassId[] = u"{5B1E7C42-9A3D-4F06-B8E1-2D7C4A90F315}";
inline constexpr char16_t kExeClientProgId[] = u"Skelder.ExeClient";
inline constexpr char16_t kExeClientVersionedProgId[] = u"Skelder.ExeClient.1";
constexpr HRESULT CLASS_E_CLASSNOTAVAILABLE = static_cast<HRESULT>(0x80040111u);

} // namespace skelder

// The library's exports, as the program finds them with dlsym.
extern "C" {
using SetAppWndFunction = int (*)(HWND window);
using DllGetClassObjectFunction = HRESULT (*)(const char16_t* classId, const skelder::ExeClientClassObject** object);
using DllServerFunction = HRESULT (*)();
}
