/*
 * Turns a page's calls into WM_COPYDATA messages to the client's main window, or into the start of
 * a browser. Each operation passes its arguments through a text helper that may give nothing, and
 * then the call ends quietly with S_OK. A text that comes through goes to NotifyClientWindow,
 * which looks the window up anew for each message, or straight to the launch outlet.
 */
#include "exe_client_impl.h"

#include "bridge_texts.h"
#include "process.h"
#include "window_message_sender.h"
#include "window_table.h"

#include <thread>
#include <unistd.h>

namespace skelder {

namespace {
constexpr UINT kSendTimeoutMs = 5000;
}

BridgeOutlets SystemOutlets()
{
    BridgeOutlets outlets;
    outlets.send = [](HWND window, const COPYDATASTRUCT& data) {
        DWORD_PTR result = 0;
        SendWindowMessageTimeout(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), kSendTimeoutMs, &result);
    };
    outlets.launch = [](const std::u16string& address) {
        DWORD pid = 0;
        // The detached thread outlives this call, so it takes pid by value; the caller does not
        // wait for the started program to end.
        if (StartProgram(CString(u"xdg-open"), {CString(address)}, &pid))
            std::thread([pid] { WaitForProcessExit(pid, 0xFFFFFFFF, nullptr); }).detach();
    };
    return outlets;
}

CExeClient::CExeClient(CAppWindowTable& table, BridgeOutlets outlets) : m_table(table), m_outlets(std::move(outlets)) {}

void CExeClient::NotifyClientWindow(const std::u16string& text, DWORD code)
{
    HWND window = m_table.FindWindow(static_cast<DWORD>(::getpid()));
    // Calling an empty std::function throws, so an outlet left unset drops the text here, as a
    // missing window does.
    if (!window || !m_outlets.send)
        return;
    std::u16string bytes = text; // the characters and their closing zero
    // The size is in bytes and counts the closing zero: 3 characters give 2 * 3 + 2 = 8.
    COPYDATASTRUCT data{code, static_cast<DWORD>(2 * text.size() + 2), bytes.data()};
    m_outlets.send(window, data);
}

HRESULT CExeClient::SetPlayUrl(PageText pText, LONG nTextLen)
{
    if (auto text = CopyDataText(pText, nTextLen))
        NotifyClientWindow(*text, COPYDATA_PLAY_URL);
    return S_OK;
}

HRESULT CExeClient::AddPlayUrl(PageText pText, LONG nTextLen)
{
    if (auto text = CopyDataText(pText, nTextLen))
        NotifyClientWindow(*text, COPYDATA_ADD_PLAY_URL);
    return S_OK;
}

HRESULT CExeClient::NotifyClient(PageText pText, LONG nTextLen)
{
    if (auto text = CopyDataText(pText, nTextLen))
        NotifyClientWindow(*text, COPYDATA_NOTIFY);
    return S_OK;
}

HRESULT CExeClient::EnterRoom(LONG nChannelId, LONG nRoomId, PageText pRoomIpAddr, LONG)
{
    if (auto text = EnterRoomText(nChannelId, nRoomId, pRoomIpAddr))
        NotifyClientWindow(*text, COPYDATA_ENTER_ROOM);
    return S_OK;
}

HRESULT CExeClient::OpenUrl(PageText pText, LONG nTextLen, LONG)
{
    if (auto address = OpenUrlTarget(pText, nTextLen); address && m_outlets.launch)
        m_outlets.launch(*address);
    return S_OK;
}

} // namespace skelder
