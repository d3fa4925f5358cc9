// A stand-in for the audio/video engine Sorvane, loaded by the settings'
// device page as "Sorvane.dll": its capture object reports two cameras
// and two microphones to the window it is shown in. The window layer's
// PostMessageW comes from the test program that loads it.
#include "dialog_setting_pages.h"

namespace {

class FakeCapture : public IAVCapture {
public:
    void Reserved0() override {}
    void Reserved1() override {}
    void ShowPreview(HWND window, int flag) override
    {
        // The names must live while the messages are handled: the page adds
        // them as they arrive, and they are kept here for the object's life.
        const UINT message = flag == 0 ? WM_VIDEO_PREVIEW : WM_VIDEO_PREVIEW_END;
        const char16_t* const* names = flag == 0 ? kCameras : kMicrophones;
        for (int device = 1; device <= 2; ++device)
            ::SendMessageW(window, message, static_cast<WPARAM>(device), reinterpret_cast<LPARAM>(names[device - 1]));
    }
    virtual ~FakeCapture() = default;

private:
    static constexpr const char16_t* kCameras[] = {u"摄像头一", u"摄像头二"};
    static constexpr const char16_t* kMicrophones[] = {u"麦克风一", u"麦克风二"};
};

} // namespace

extern "C" __attribute__((visibility("default"))) IAVCapture* CreateAVCapture() { return new FakeCapture; }
extern "C" __attribute__((visibility("default"))) void ReleaseAVCapture(IAVCapture* capture)
{
    delete static_cast<FakeCapture*>(capture);
}
