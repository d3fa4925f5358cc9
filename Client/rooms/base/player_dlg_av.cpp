// The room window's AV engine: the module loaded once per window, its engine
// object connected to the room's AV server whenever the room sends the AV
// parameters, and the move to another AV server when the loss stays high.
#include "player_dlg.h"

#include "av_login_text.h"
#include "global_data.h"
#include "paths.h"
#include "room_timers.h"
#include "textconv.h"

#include <cstring>

namespace {

// Drives the AV engine held in a separately loaded DLL, from creating it to steering it between
// servers. CreateAVEngine has to succeed first: without an engine, connecting and configuring do
// nothing and the loss reads as 0. ConnectAVEngine sets the server, logs in, configures and then
// starts. Server lists, loss readings and retries go to m_avServers, which answers each with a
// step that ApplyAVStep turns into timer, engine and popup changes.
CString& ModuleFolder()
{
    static CString folder;
    return folder;
}

CString DottedText(DWORD address) { return CString(AnsiToWide(DottedAddress(address))); }

} // namespace

// The folder is a static shared by the whole process. A change affects windows that have not
// loaded the module yet; an empty folder means the application's own path.
void CPlayerDlg::SetAVModuleFolder(const CString& folder) { ModuleFolder() = folder; }

void CPlayerDlg::CreateAVEngine()
{
    // A failed load leaves the handle null, so the next call tries again.
    if (!m_hAVModule) {
        const CString folder = ModuleFolder().IsEmpty() ? GetAppPath() : ModuleFolder();
        m_hAVModule = LoadLibraryW(folder + u"Sorvane.dll");
    }
    if (m_pAVEngine || !m_hAVModule)
        return;
    if (auto create = reinterpret_cast<CreateSorvaneObjectFn>(GetProcAddress(m_hAVModule, "CreateSorvaneObject")))
        m_pAVEngine = create(this);
}

void CPlayerDlg::ReleaseAVEngine()
{
    if (m_pAVEngine && m_hAVModule) {
        if (auto release =
                reinterpret_cast<ReleaseSorvaneObjectFn>(GetProcAddress(m_hAVModule, "ReleaseSorvaneObject"))) {
            // The pointer is cleared once the module has released the object, which lets
            // CreateAVEngine make a new one from the module that is still loaded.
            release(m_pAVEngine);
            m_pAVEngine = nullptr;
        }
    }
    m_bAVConnected = 0;
}

void CPlayerDlg::ConnectAVEngine(LONG roomId, DWORD ip, LONG port)
{
    if (!m_pAVEngine)
        return;
    // A running session is stopped, local video first, before the engine is pointed at another
    // server.
    if (m_bAVConnected) {
        m_pAVEngine->StopLocalVideo();
        m_bAVConnected = 0;
        m_pAVEngine->Stop();
    }
    m_pAVEngine->SetServer(DottedText(ip), static_cast<int>(port));
    m_pAVEngine->Login(static_cast<uint32_t>(roomId), static_cast<uint32_t>(g_GlobalData.CurrentUser.userId),
                       GetAVLoginText());
    ConfigureAVEngine();
    m_pAVEngine->SetMode(0);
    m_pAVEngine->Start();
    m_bAVConnected = 1;
}

void CPlayerDlg::ConfigureAVEngine()
{
    if (!m_pAVEngine)
        return;
    LoadAVSettings();
    m_pAVEngine->ApplyConfig(0);
}

void CPlayerDlg::LoadAVSettings()
{
    if (!m_pAVEngine)
        return;
    // The file's settings are loaded first so that the room's parameters, set below, take
    // precedence.
    m_pAVEngine->LoadConfig(GetAppPath() + AVConfigFile());
    const BYTE* p = m_avParams;
    // A zero here means there are no usable room parameters: audio gets fixed values and video
    // stays as the file set it.
    if (p[7] != 0) {
        int16_t width, height;
        int32_t bitrate, rate;
        // The fields sit at fixed offsets in a raw byte buffer, so they are copied out instead of
        // being read through cast pointers, which could be misaligned.
        std::memcpy(&width, p, 2);
        std::memcpy(&height, p + 2, 2);
        std::memcpy(&bitrate, p + 12, 4);
        std::memcpy(&rate, p + 16, 4);
        m_pAVEngine->SetVideoParams(p[6], width, height, p[4], p[5]);
        m_pAVEngine->SetAudioParams(p[7], rate, p[8], 16, bitrate, 1, 0);
    } else {
        m_pAVEngine->SetAudioParams(0, 16000, 2, 16, 32000, 1, 0);
    }
}


int CPlayerDlg::GetPacketLoss()
{
    if (!m_pAVEngine)
        return 0;
    const uint16_t word = m_pAVEngine->GetPacketLoss();
    const int seat = FindMicSeat(g_GlobalData.CurrentUser.userId);
    // One word packs two readings: the high byte for a user on public seats 1 to 3, the low byte
    // otherwise. For 0x0A03 that gives 10 on seat 2 and 3 off the seats.
    return seat >= 1 && seat <= 3 ? word >> 8 : word & 0xFF;
}

void CPlayerDlg::ApplyAVStep(const AvFailoverStep& step)
{
    using namespace room_timers;
    // Stops come before starts, so a step that asks for both restarts the retry timer.
    if (step.stopRetry)
        StopRoomTimer(kAVFailures);
    if (step.stopCheck)
        StopRoomTimer(kAVCheck);
    if (step.startRetry)
        StartRoomTimer(kAVFailures, kAVFailuresMs);
    if (step.setServer) {
        if (m_pAVEngine)
            m_pAVEngine->SetServer(DottedText(GetAVServer()), static_cast<int>(m_avServers.CurrentPortOrFallback()));
        ApplyAVServerToPopups();
    }
    // A running check timer is left alone, because starting it again would reset its interval and
    // put off the next reading.
    if (step.startCheck && !IsRoomTimerRunning(kAVCheck))
        StartRoomTimer(kAVCheck, kAVCheckMs);
}

void CPlayerDlg::OnAVServerList(const BYTE* payload, size_t size)
{
    ApplyAVStep(m_avServers.OnList(payload, size, g_GlobalData.GetNetworkArea()));
}

void CPlayerDlg::CheckAVServerLoss()
{
    ApplyAVStep(m_avServers.OnLossReading(GetPacketLoss(), g_GlobalData.GetNetworkArea()));
}

void CPlayerDlg::ResetAVServerFailures() { ApplyAVStep(m_avServers.OnRetry()); }

