// The room's AV engine: the module loaded once per window (it outlives the
// engine object, until the window goes), the engine connected to the room's
// AV server whenever the room sends the AV parameters, the loss figures, and
// the move to another AV server when the loss stays high.
#pragma once

#include "av_server_failover.h"
#include "cstring.h"
#include "dynamic_library.h"
#include "sorvane_chat.h"

class CPlayerDlg;

class CRoomAV {
public:
    explicit CRoomAV(CPlayerDlg& room) : m_room(room) {}
    ~CRoomAV();
    CRoomAV(const CRoomAV&) = delete;
    CRoomAV& operator=(const CRoomAV&) = delete;

    // Where "Sorvane.dll" is looked for: the program folder unless set
    // (tests load a recording module from a folder of their own).
    static void SetModuleFolder(const CString& folder);

    HMODULE Module() const { return m_module; }
    ISorvaneChat* Engine() const { return m_engine; }
    int IsConnected() const { return m_connected; }
    DWORD Server() const { return m_servers.Current().address; }
    LONG Port() const { return m_servers.Current().port; }
    AvServerFailover& Servers() { return m_servers; }
    // The room's AV parameters (room item 32): video size and rates, audio.
    static constexpr size_t kParamsSize = 20;
    const BYTE* Params() const { return m_params; }
    void SetParams(const BYTE* params);

    void Create();
    void Release();
    // Logs in to the server and starts; the room's own configure step runs
    // between the two.
    void Connect(LONG roomId, DWORD ip, LONG port);
    // The layout's engine settings (configFile under the program folder)
    // with the room's video and audio settings over them, not applied yet.
    void LoadSettings(const CString& configFile);
    // The loss figure for the viewer's own place: the relay's of the own
    // stream while on a public seat, else the received streams'.
    int PacketLoss();

    void OnServerList(const BYTE* payload, size_t size);
    void CheckServerLoss();
    void ResetServerFailures();

private:
    void Apply(const AvFailoverStep& step);

    CPlayerDlg& m_room;
    HMODULE m_module = nullptr;
    ISorvaneChat* m_engine = nullptr;
    int m_connected = 0;
    AvServerFailover m_servers;
    BYTE m_params[kParamsSize] = {};
};
