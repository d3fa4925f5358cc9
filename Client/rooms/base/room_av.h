// The room's AV engine: the module loaded once per window (it outlives the
// engine object, until the window goes), the engine connected to the room's
// AV server whenever the room sends the AV parameters, the loss figures, and
// the move to another AV server when the loss stays high.
#pragma once

#include "av_server_failover.h"
#include "cstring.h"
#include "dynamic_library.h"
#include "sorvane_chat.h"

#include <functional>

class CPlayerDlg;

// What a layout's engine starts from: its settings file under the program
// folder, whether the settings are applied as the engine connects (else the
// layout's own start applies them), and the layout's bars letting go of the
// engine before it is released.
struct AVEngineLayout {
    CString configFile = u"Sorvane\\AVModule-2.xml";
    bool applyOnConnect = true;
    std::function<void()> releaseBars;
};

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

    // Set by the layout as it is made.
    void SetLayout(AVEngineLayout layout) { m_layout = std::move(layout); }
    const AVEngineLayout& Layout() const { return m_layout; }

    void Create();
    // The layout's bars let go of the engine first.
    void Release();
    // Logs in to the server and starts; the layout's settings with the
    // room's over them are loaded between the two.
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
    AVEngineLayout m_layout;
    HMODULE m_module = nullptr;
    ISorvaneChat* m_engine = nullptr;
    int m_connected = 0;
    AvServerFailover m_servers;
    BYTE m_params[kParamsSize] = {};
};
