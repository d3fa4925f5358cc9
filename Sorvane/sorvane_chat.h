// The audio/video engine module as its callers see it: Sorvane.dll of the
// program folder, its four exports, the engine object of a room or popup,
// the capture object of the device page, and the messages the engine's
// video windows post to their parents. Slots marked reserved keep the
// operations in the order callers were written against; none is called.
#pragma once

#include "threadqueue.h" // WM_USER
#include "wintypes.h"

#include <cstdint>

class CWnd;

// To the parent of a video window (a bar).
constexpr UINT WM_AV_VIDEO_CLOSED = WM_USER + 6000; // wParam user; lParam nonzero: a user's video, 0: own
constexpr UINT WM_AV_SNAPSHOT = WM_USER + 8000;     // wParam 1; lParam .bmp path (UTF-16), the receiver deletes the file
constexpr UINT WM_AV_REPORT = WM_USER + 8001;       // wParam report value of the own stream
constexpr UINT WM_AV_AUDIO_STATE = WM_USER + 8002;  // wParam user; lParam nonzero: sound arriving
constexpr UINT WM_AV_EVENT_8003 = WM_USER + 8003;   // lParam: the own stream carries a microphone
constexpr UINT WM_AV_USER_ACTION = WM_USER + 8004;  // wParam user clicked
// The own stream's report values (WM_AV_REPORT).
constexpr WPARAM kAvReportRelayLost = 0, kAvReportRelayReached = 1;
// The child of a user's video window that, disabled, keeps bars from
// switching its picture on.
constexpr int kVideoSwitchChildId = 8;
// The style bars pass when starting video.
constexpr int kVideoWindowStyle = 2217;

class ISorvaneChat {
public:
    virtual BOOL IsUserAudioOn(uint32_t user) = 0;
    virtual void SetUserAudio(uint32_t user, BOOL on) = 0;
    // Delay in ms in the high 16 bits; the loss word below it: the relay's
    // loss of the own stream (per cent) high, ours of watched streams low.
    virtual uint32_t GetNetDelay() = 0;
    uint16_t GetPacketLoss() { return static_cast<uint16_t>(GetNetDelay() & 0xFFFF); }
    virtual void Reserved3() = 0;
    virtual void Reserved4() = 0;
    virtual void SetMode(int mode) = 0;
    virtual void Reserved6() = 0;
    virtual void Reserved7() = 0;
    virtual void Reserved8() = 0;
    virtual void Reserved9() = 0;
    virtual void Reserved10() = 0;
    virtual void Reserved11() = 0;
    virtual void Reserved12() = 0;
    virtual void SetLocalMirror(BOOL mirror) = 0;
    virtual void Reserved14() = 0;
    virtual void Reserved15() = 0;
    virtual void Reserved16() = 0;
    virtual void Reserved17() = 0;
    virtual void Reserved18() = 0;
    virtual BOOL LoadConfig(LPCWSTR path) = 0;
    virtual void Reserved20() = 0;
    virtual void Reserved21() = 0;
    // Video windows start as children of the owner; callers may re-parent them.
    virtual CWnd* GetUserVideoWnd(uint32_t user) = 0;
    virtual CWnd* GetLocalVideoWnd() = 0;
    virtual void StopUserVideo(uint32_t user) = 0;
    // rect in the owner's client coordinates; parent unused (null).
    virtual BOOL StartUserVideo(uint32_t user, LPCWSTR name, RECT rect, int style, CWnd* parent) = 0;
    virtual void StopLocalVideo() = 0;
    virtual BOOL StartLocalVideo(uint32_t user, LPCWSTR name, RECT rect, int style, int camera, CWnd* parent) = 0;
    virtual BOOL Login(uint32_t channel, uint32_t user, LPCWSTR key) = 0;
    virtual BOOL SetServer(LPCWSTR address, int port) = 0;
    virtual BOOL Start() = 0;
    virtual void Stop() = 0;
    // Nonzero while the user's pictures arrive.
    virtual int GetUserVideoState(uint32_t user) = 0;
    virtual void SetUserVideo(uint32_t user, BOOL on) = 0;
    virtual void SetVideoParams(uint8_t quality, int16_t width, int16_t height, uint8_t fps, uint8_t keyframe) = 0;
    virtual void SetAudioParams(uint8_t kind, int32_t rate, uint8_t channels, int32_t bits, int32_t bitrate,
                                int32_t unused1, int32_t unused2) = 0;
    virtual void ApplyConfig(int flags) = 0;

protected:
    ~ISorvaneChat() = default;
};

// The device page's view of the engine: its cameras and microphones.
class IAVCapture {
public:
    virtual void Reserved0() = 0;
    virtual void Reserved1() = 0;
    // flag 0: each camera as WM_VIDEO_PREVIEW, 1: each microphone as
    // WM_VIDEO_PREVIEW_END, sent to the window with the device number (from
    // 1) and its UTF-16 name, valid while the object lives.
    virtual void ShowPreview(HWND window, int flag) = 0;

protected:
    ~IAVCapture() = default;
};
constexpr UINT WM_VIDEO_PREVIEW = WM_USER + 100, WM_VIDEO_PREVIEW_END = WM_USER + 101;

using CreateSorvaneObjectFn = ISorvaneChat* (*)(CWnd* owner);
using ReleaseSorvaneObjectFn = void (*)(ISorvaneChat* object);
using CreateAVCaptureFn = IAVCapture* (*)();
using ReleaseAVCaptureFn = void (*)(IAVCapture* object);
