// The module's four exports.
#include "av_capture.h"
#include "sorvane_chat_object.h"

#define SORVANE_EXPORT extern "C" __attribute__((visibility("default")))

SORVANE_EXPORT ISorvaneChat* CreateSorvaneObject(CWnd* owner)
{
    if (!owner || !owner->m_hWnd)
        return nullptr; // video windows are the owner's children
    return new CSorvaneChat(owner);
}

SORVANE_EXPORT void ReleaseSorvaneObject(ISorvaneChat* object)
{
    // ISorvaneChat has a protected, non-virtual destructor, so the pointer is cast back to the
    // class CreateSorvaneObject made before it is deleted. A null pointer stays null and the
    // delete does nothing.
    delete static_cast<CSorvaneChat*>(object);
}

SORVANE_EXPORT IAVCapture* CreateAVCapture()
{
    return new CAvCapture;
}

SORVANE_EXPORT void ReleaseAVCapture(IAVCapture* object)
{
    delete static_cast<CAvCapture*>(object);
}
