// The engine object of a room or popup: ISorvaneChat over the engine, with
// the video windows it shows. Calls come on the UI thread; the engine's
// happenings come on its network thread and reach the windows as posted
// messages only.
#pragma once

#include "av_engine.h"
#include "sorvane_chat.h"
#include "video_window.h"

#include <list>
#include <map>
#include <memory>
#include <mutex>

class CSorvaneChat : public ISorvaneChat, private sorvane::IAvEngineEvents {
public:
    explicit CSorvaneChat(CWnd* owner);
    virtual ~CSorvaneChat();

    BOOL IsUserAudioOn(uint32_t user) override;
    void SetUserAudio(uint32_t user, BOOL on) override;
    uint32_t GetNetDelay() override;
    void SetMode(int mode) override { m_mode = mode; }
    void SetLocalMirror(BOOL mirror) override;
    BOOL LoadConfig(LPCWSTR path) override;
    CWnd* GetUserVideoWnd(uint32_t user) override;
    CWnd* GetLocalVideoWnd() override;
    void StopUserVideo(uint32_t user) override;
    BOOL StartUserVideo(uint32_t user, LPCWSTR name, RECT rect, int style, CWnd* parent) override;
    void StopLocalVideo() override;
    BOOL StartLocalVideo(uint32_t user, LPCWSTR name, RECT rect, int style, int camera, CWnd* parent) override;
    BOOL Login(uint32_t channel, uint32_t user, LPCWSTR key) override;
    BOOL SetServer(LPCWSTR address, int port) override;
    BOOL Start() override;
    void Stop() override;
    int GetUserVideoState(uint32_t user) override;
    void SetUserVideo(uint32_t user, BOOL on) override;
    void SetVideoParams(uint8_t quality, int16_t width, int16_t height, uint8_t fps, uint8_t keyframe) override;
    void SetAudioParams(uint8_t kind, int32_t rate, uint8_t channels, int32_t bits, int32_t bitrate, int32_t unused1,
                        int32_t unused2) override;
    void ApplyConfig(int flags) override;

    // Frames shown so far by a video window (for tests and diagnostics).
    uint64_t UserFrames(uint32_t user);

    void Reserved3() override {}
    void Reserved4() override {}
    void Reserved6() override {}
    void Reserved7() override {}
    void Reserved8() override {}
    void Reserved9() override {}
    void Reserved10() override {}
    void Reserved11() override {}
    void Reserved12() override {}
    void Reserved14() override {}
    void Reserved15() override {}
    void Reserved16() override {}
    void Reserved17() override {}
    void Reserved18() override {}
    void Reserved20() override {}
    void Reserved21() override {}

private:
    void OnUserMediaEnded(uint32_t user) override;
    void OnUserSoundState(uint32_t user, bool arriving) override;
    void OnLinkState(sorvane::LinkState state) override;
    std::unique_ptr<CSorvaneVideoWnd> MakeWindow(uint32_t user, LPCWSTR name, const RECT& rect);
    LPCWSTR KeepSnapshotPath(const CString& path);
    void PostToUser(uint32_t user, UINT message, WPARAM wParam, LPARAM lParam);

    CWnd* m_owner;
    int m_mode = 0;
    std::map<uint32_t, std::unique_ptr<CSorvaneVideoWnd>> m_userWindows; // UI thread
    std::unique_ptr<CSorvaneVideoWnd> m_localWindow;                      // UI thread
    std::list<CString> m_snapshotPaths; // their texts are posted: kept until the object goes

    // What the network thread may reach: the windows' handles.
    std::mutex m_handlesMutex;
    std::map<uint32_t, HWND> m_userHandles;
    HWND m_localHandle = nullptr;
    uint32_t m_localUser = 0;
    bool m_relayReached = false; // network thread only

    // Last, so it goes first: its threads stop before the windows do.
    std::unique_ptr<sorvane::CAvEngine> m_engine;
};
