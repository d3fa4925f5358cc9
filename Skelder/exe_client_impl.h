// The object behind IExeClient (internal to the library and its tests): it
// finds the client's window in the shared table and sends it the text, or
// starts the browser. Its two ways out are seams the tests replace.
#pragma once

#include "copydata.h"
#include "exe_client.h"

#include <functional>

namespace skelder {

class CAppWindowTable;

struct BridgeOutlets {
    // Sends WM_COPYDATA to the client's window and waits for it (5,000 ms at most).
    std::function<void(HWND window, const COPYDATASTRUCT& data)> send;
    // Starts the browser with the address as its one argument.
    std::function<void(const std::u16string& address)> launch;
};
// The real ones: the window sender of the process (the window layer's own
// windows directly, others across processes) and xdg-open.
BridgeOutlets SystemOutlets();

class CExeClient : public IExeClient {
public:
    CExeClient(CAppWindowTable& table, BridgeOutlets outlets);
    virtual ~CExeClient() = default;

    HRESULT SetPlayUrl(PageText pText, LONG nTextLen) override;
    HRESULT AddPlayUrl(PageText pText, LONG nTextLen) override;
    HRESULT OpenUrl(PageText pText, LONG nTextLen, LONG bDownLoad) override;
    HRESULT EnterRoom(LONG nChannelId, LONG nRoomId, PageText pRoomIpAddr, LONG nRoomIpAddrLen) override;
    HRESULT NotifyClient(PageText pText, LONG nTextLen) override;

private:
    void NotifyClientWindow(const std::u16string& text, DWORD code);

    CAppWindowTable& m_table;
    BridgeOutlets m_outlets;
};

} // namespace skelder
