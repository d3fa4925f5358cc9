/*
 * Joins the engine to the video windows: each window supplies the slot that the engine fills, and
 * the engine's reports come back as messages posted to window handles. The handles are kept apart
 * from the window objects, under a mutex, so that the report callbacks need not touch the window
 * map. Stopping a video removes its handle, then makes the engine let go, then destroys the
 * window, so neither a report nor a frame is sent to a window that is gone.
 */
#include "sorvane_chat_object.h"

#include "paths.h"
#include "textconv.h"

using sorvane::LinkState;

CSorvaneChat::CSorvaneChat(CWnd* owner)
    : m_owner(owner), m_engine(std::make_unique<sorvane::CAvEngine>(static_cast<sorvane::IAvEngineEvents*>(this)))
{
}

CSorvaneChat::~CSorvaneChat()
{
    // The engine lets go of every frame sink before the windows go.
    m_engine->Stop();
    m_engine->StopLocal();
    for (auto& [user, window] : m_userWindows)
        m_engine->StopUser(user);
    // Ending the engine here, not with the other members, puts it ahead of the windows'
    // destruction below.
    m_engine.reset();
    for (auto& [user, window] : m_userWindows)
        if (window->m_hWnd)
            window->DestroyWindow();
    if (m_localWindow && m_localWindow->m_hWnd)
        m_localWindow->DestroyWindow();
}

BOOL CSorvaneChat::IsUserAudioOn(uint32_t user) { return m_engine->IsUserSoundOn(user); }

void CSorvaneChat::SetUserAudio(uint32_t user, BOOL on) { m_engine->SetUserSound(user, on != 0); }

uint32_t CSorvaneChat::GetNetDelay() { return m_engine->NetDelayWord(); }

void CSorvaneChat::SetLocalMirror(BOOL mirror) { m_engine->SetMirror(mirror != 0); }

BOOL CSorvaneChat::LoadConfig(LPCWSTR path)
{
    if (!path || !*path)
        return FALSE;
    return m_engine->LoadConfig(NativePath(CString(path)));
}

CWnd* CSorvaneChat::GetUserVideoWnd(uint32_t user)
{
    const auto found = m_userWindows.find(user);
    // The map still owns the window; the pointer is good until this user's video is stopped or
    // started again.
    return found == m_userWindows.end() ? nullptr : found->second.get();
}

CWnd* CSorvaneChat::GetLocalVideoWnd() { return m_localWindow.get(); }

LPCWSTR CSorvaneChat::KeepSnapshotPath(const CString& path)
{
    // The pointer returned leads into the stored copy, so it does not depend on the caller's
    // string.
    m_snapshotPaths.push_back(path);
    return m_snapshotPaths.back().GetString();
}

std::unique_ptr<CSorvaneVideoWnd> CSorvaneChat::MakeWindow(uint32_t user, LPCWSTR name, const RECT& rect)
{
    // The callback captures this object, so the window must not outlive it.
    auto window = std::make_unique<CSorvaneVideoWnd>(user, CString(name ? name : u""),
                                                     [this](const CString& path) { return KeepSnapshotPath(path); });
    if (!window->Create(m_owner, rect))
        return nullptr;
    return window;
}

BOOL CSorvaneChat::StartUserVideo(uint32_t user, LPCWSTR name, RECT rect, int, CWnd*)
{
    if (user == 0 || m_engine->State() == LinkState::Refused)
        return FALSE;
    // A second start for the same user replaces the window instead of adding one.
    StopUserVideo(user);
    std::unique_ptr<CSorvaneVideoWnd> window = MakeWindow(user, name, rect);
    if (!window)
        return FALSE;
    // The window is known before the engine starts: the first sound may be
    // reported at once, and a lost report is never repeated.
    {
        std::lock_guard lock(m_handlesMutex);
        m_userHandles[user] = window->m_hWnd;
    }
    if (!m_engine->StartUser(user, &window->Slot())) {
        {
            std::lock_guard lock(m_handlesMutex);
            // The handle is withdrawn before the window is destroyed, so no report can be posted
            // to it in between.
            m_userHandles.erase(user);
        }
        window->DestroyWindow();
        return FALSE;
    }
    m_userWindows[user] = std::move(window);
    return TRUE;
}

void CSorvaneChat::StopUserVideo(uint32_t user)
{
    const auto found = m_userWindows.find(user);
    if (found == m_userWindows.end())
        return;
    {
        // The lock ends before the engine is called: report callbacks take the same mutex, and an
        // engine waiting for one of them would otherwise never return.
        std::lock_guard lock(m_handlesMutex);
        m_userHandles.erase(user);
    }
    m_engine->StopUser(user); // no frame reaches the window after this
    // The window leaves the map before it is destroyed, so a lookup made during the destruction
    // does not find it.
    std::unique_ptr<CSorvaneVideoWnd> window = std::move(found->second);
    m_userWindows.erase(found);
    if (window->m_hWnd)
        window->DestroyWindow();
}

BOOL CSorvaneChat::StartLocalVideo(uint32_t user, LPCWSTR name, RECT rect, int, int camera, CWnd*)
{
    // This comes before the refusal check, so a start that is turned down still ends the local
    // video that was running.
    StopLocalVideo();
    if (m_engine->State() == LinkState::Refused)
        return FALSE; // nobody would see it
    std::unique_ptr<CSorvaneVideoWnd> window = MakeWindow(user, name, rect);
    if (!window)
        return FALSE;
    if (!m_engine->StartLocal(camera < 0 ? 0 : camera, &window->Slot())) {
        // The engine was given the window's slot, so it must let go of it before the window is
        // destroyed.
        m_engine->StopLocal();
        window->DestroyWindow();
        return FALSE;
    }
    {
        std::lock_guard lock(m_handlesMutex);
        m_localHandle = window->m_hWnd;
        m_localUser = user;
    }
    m_localWindow = std::move(window);
    // The last value is 1 for a real microphone and 0 when there is none in use.
    m_localWindow->PostMessage(WM_AV_EVENT_8003, 0, m_engine->LocalUsesMicrophone() ? 1 : 0);
    // OnLinkState posts only on a change and only to a known handle, so a link that was up before
    // this window existed is reported here.
    if (m_engine->State() == LinkState::Connected)
        m_localWindow->PostMessage(WM_AV_REPORT, kAvReportRelayReached, 0);
    return TRUE;
}

void CSorvaneChat::StopLocalVideo()
{
    {
        std::lock_guard lock(m_handlesMutex);
        m_localHandle = nullptr;
        m_localUser = 0;
    }
    m_engine->StopLocal();
    // Moving the pointer out first leaves the member null while the window is being destroyed.
    if (std::unique_ptr<CSorvaneVideoWnd> window = std::move(m_localWindow); window && window->m_hWnd)
        window->DestroyWindow();
}

BOOL CSorvaneChat::Login(uint32_t channel, uint32_t user, LPCWSTR key)
{
    return m_engine->Login(channel, user, key ? WideToUtf8(key) : std::string());
}

BOOL CSorvaneChat::SetServer(LPCWSTR address, int port)
{
    // The range is checked before the cast to 16 bits, which would turn 65536 into 0.
    if (!address || port < 0 || port > 65535)
        return FALSE;
    return m_engine->SetServer(WideToUtf8(address), static_cast<uint16_t>(port));
}

BOOL CSorvaneChat::Start() { return m_engine->Start(); }

void CSorvaneChat::Stop() { m_engine->Stop(); }

int CSorvaneChat::GetUserVideoState(uint32_t user) { return m_engine->UserVideoArriving(user) ? 1 : 0; }

void CSorvaneChat::SetUserVideo(uint32_t user, BOOL on) { m_engine->SetUserVideo(user, on != 0); }

void CSorvaneChat::SetVideoParams(uint8_t quality, int16_t width, int16_t height, uint8_t fps, uint8_t keyframe)
{
    m_engine->SetVideoParams(quality, width, height, fps, keyframe);
}

void CSorvaneChat::SetAudioParams(uint8_t, int32_t rate, uint8_t channels, int32_t, int32_t bitrate, int32_t, int32_t)
{
    m_engine->SetAudioParams(rate, channels, bitrate);
}

void CSorvaneChat::ApplyConfig(int) { m_engine->ApplyConfig(); }

uint64_t CSorvaneChat::UserFrames(uint32_t user)
{
    const auto found = m_userWindows.find(user);
    return found == m_userWindows.end() ? 0 : found->second->Slot().Frames();
}

void CSorvaneChat::PostToUser(uint32_t user, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The lock is held across the post, so StopUserVideo cannot withdraw the handle and destroy
    // the window between the lookup and the message.
    std::lock_guard lock(m_handlesMutex);
    const auto found = m_userHandles.find(user);
    if (found != m_userHandles.end())
        PostMessageW(found->second, message, wParam, lParam);
}

// The last value 1 marks a watched user's video; closing the local one sends 0.
void CSorvaneChat::OnUserMediaEnded(uint32_t user) { PostToUser(user, WM_AV_VIDEO_CLOSED, user, 1); }

void CSorvaneChat::OnUserSoundState(uint32_t user, bool arriving)
{
    PostToUser(user, WM_AV_AUDIO_STATE, user, arriving ? 1 : 0);
}

void CSorvaneChat::OnLinkState(LinkState state)
{
    std::lock_guard lock(m_handlesMutex);
    // Every state other than Connected counts as not reached. Only a change is posted, so two
    // Connected reports in a row give one message.
    const bool reached = state == LinkState::Connected;
    if (m_localHandle && reached != m_relayReached)
        PostMessageW(m_localHandle, WM_AV_REPORT, reached ? kAvReportRelayReached : kAvReportRelayLost, 0);
    // The state is recorded even without a local window, so the next change is judged against the
    // true last one.
    m_relayReached = reached;
    if (state != LinkState::Refused)
        return;
    // A refusal is final: nothing will be shown, so every video closes.
    for (const auto& [user, handle] : m_userHandles)
        PostMessageW(handle, WM_AV_VIDEO_CLOSED, user, 1);
    if (m_localHandle)
        PostMessageW(m_localHandle, WM_AV_VIDEO_CLOSED, m_localUser, 0);
}
