/*
 * Loads the audio and video module, makes one engine from it and runs that engine against the
 * room's AV server. Create has to come before Connect, which does nothing without an engine, and a
 * Connect while connected stops the running session first. The block from SetParams is laid over
 * the layout's settings file whenever settings are loaded. Server lists, loss readings and retries
 * go to the failover object, and Apply turns the step it returns into timer and server changes.
 */
#include "room_av.h"

#include "av_login_text.h"
#include "global_data.h"
#include "paths.h"
#include "player_dlg.h"
#include "room_timers.h"
#include "textconv.h"

#include <cstring>

namespace {

CString& ModuleFolder()
{
    static CString folder;
    return folder;
}

CString DottedText(DWORD address) { return CString(AnsiToWide(DottedAddress(address))); }

} // namespace

void CRoomAV::SetModuleFolder(const CString& folder) { ModuleFolder() = folder; }

CRoomAV::~CRoomAV()
{
    // The engine's code lives in this module, so Release has to come before the window goes.
    if (m_module)
        FreeLibrary(m_module);
}

void CRoomAV::SetParams(const BYTE* params) { std::memcpy(m_params, params, sizeof m_params); }

void CRoomAV::Create()
{
    // Release keeps the module, so a later Create only makes a new engine from it.
    if (!m_module) {
        const CString folder = ModuleFolder().IsEmpty() ? GetAppPath() : ModuleFolder();
        m_module = LoadLibraryW(folder + u"Sorvane.dll");
    }
    if (m_engine || !m_module)
        return;
    if (auto create = reinterpret_cast<CreateSorvaneObjectFn>(GetProcAddress(m_module, "CreateSorvaneObject")))
        m_engine = create(&m_room);
}

void CRoomAV::Release()
{
    if (m_layout.releaseBars)
        m_layout.releaseBars();
    if (m_engine && m_module) {
        if (auto release = reinterpret_cast<ReleaseSorvaneObjectFn>(GetProcAddress(m_module, "ReleaseSorvaneObject"))) {
            release(m_engine);
            m_engine = nullptr;
        }
    }
    m_connected = 0;
}

void CRoomAV::Connect(LONG roomId, DWORD ip, LONG port)
{
    if (!m_engine)
        return;
    if (m_connected) {
        m_engine->StopLocalVideo();
        m_connected = 0;
        m_engine->Stop();
    }
    m_engine->SetServer(DottedText(ip), static_cast<int>(port));
    m_engine->Login(static_cast<uint32_t>(roomId), static_cast<uint32_t>(g_GlobalData.CurrentUser.userId),
                    GetAVLoginText());
    LoadSettings(m_layout.configFile);
    if (m_layout.applyOnConnect)
        m_engine->ApplyConfig(0);
    m_engine->SetMode(0);
    m_engine->Start();
    m_connected = 1;
}

void CRoomAV::LoadSettings(const CString& configFile)
{
    if (!m_engine)
        return;
    m_engine->LoadConfig(GetAppPath() + configFile);
    const BYTE* p = m_params;
    // Byte 7 decides whether the room's block counts. If it is 0, the video settings of the file
    // stay and fixed audio values are used.
    if (p[7] != 0) {
        int16_t width, height;
        int32_t bitrate, rate;
        std::memcpy(&width, p, 2);
        std::memcpy(&height, p + 2, 2);
        std::memcpy(&bitrate, p + 12, 4);
        std::memcpy(&rate, p + 16, 4);
        m_engine->SetVideoParams(p[6], width, height, p[4], p[5]);
        m_engine->SetAudioParams(p[7], rate, p[8], 16, bitrate, 1, 0);
    } else {
        m_engine->SetAudioParams(0, 16000, 2, 16, 32000, 1, 0);
    }
}

int CRoomAV::PacketLoss()
{
    if (!m_engine)
        return 0;
    const uint16_t word = m_engine->GetPacketLoss();
    const int seat = m_room.FindMicSeat(g_GlobalData.CurrentUser.userId);
    // One word carries two figures: for 0x0503, a viewer on seats 1 to 3 gets the high byte, 5,
    // and others the low byte, 3.
    return seat >= 1 && seat <= 3 ? word >> 8 : word & 0xFF;
}

// The failover decides; the room's timers and the private-mic popups follow.
void CRoomAV::Apply(const AvFailoverStep& step)
{
    using namespace room_timers;
    // Stops come before starts, so a step that asks for both restarts the retry timer.
    if (step.stopRetry)
        m_room.StopRoomTimer(kAVFailures);
    if (step.stopCheck)
        m_room.StopRoomTimer(kAVCheck);
    if (step.startRetry)
        m_room.StartRoomTimer(kAVFailures, kAVFailuresMs);
    if (step.setServer) {
        if (m_engine)
            m_engine->SetServer(DottedText(Server()), static_cast<int>(m_servers.CurrentPortOrFallback()));
        // The private mics follow the server even if the room has no engine.
        m_room.PrivateMics().ApplyAVServer();
    }
    // A running check is left alone, as starting it again would put off its next reading.
    if (step.startCheck && !m_room.IsRoomTimerRunning(kAVCheck))
        m_room.StartRoomTimer(kAVCheck, kAVCheckMs);
}

void CRoomAV::OnServerList(const BYTE* payload, size_t size)
{
    Apply(m_servers.OnList(payload, size, g_GlobalData.GetNetworkArea()));
}

void CRoomAV::CheckServerLoss() { Apply(m_servers.OnLossReading(PacketLoss(), g_GlobalData.GetNetworkArea())); }

void CRoomAV::ResetServerFailures() { Apply(m_servers.OnRetry()); }
