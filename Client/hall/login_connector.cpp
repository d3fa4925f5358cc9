/*
 * Picks a login server from Server.ini, starts the client login on the Carrow object and packs
 * account logins into fixed records. Connect has to come first, because it stores the objects that
 * the later calls use. The login's result goes to OnLoginResult, which fetches the server's values
 * at most once per Connect and starts the updater for two of the results.
 */
#include "login_connector.h"

#include "carrow_sink.h"
#include "cwnd.h"
#include "global_data.h"
#include "paths.h"
#include "process.h"
#include "textconv.h"

#include "format_text.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cstdlib>
#include <cstring>

namespace {

AccountLoginRecord MakeAccountRecord(LONG id, const CString& name, const CString& password)
{
    AccountLoginRecord record{};
    record.accountId = id;
    auto put = [](char* field, const CString& text) {
        const std::string utf8 = WideToUtf8(text.GetString());
        // At most 63 bytes are copied into a record that starts zeroed. The limit counts UTF-8
        // bytes, so a name of 30 Chinese characters at three bytes each keeps the first 21.
        std::memcpy(field, utf8.data(), std::min<size_t>(utf8.size(), 63));
    };
    // The name is sent only when there is no id; for a login by id the name field stays zero.
    if (id == 0)
        put(record.name, name);
    put(record.password, password);
    return record;
}

} // namespace

INT_PTR StartUpdaterProgram(const CString& parameters, int show)
{
    return ShellExecuteW(nullptr, u"open", GetAppPath() + u"Update.exe", parameters.IsEmpty() ? nullptr : parameters.GetString(),
                         nullptr, show);
}

CLoginConnector::CLoginConnector() : m_random([] { return std::rand(); }), m_startUpdater(&StartUpdaterProgram) {}

std::vector<CString> CLoginConnector::ReadServerList()
{
    std::vector<CString> entries;
    const int count = CSettingsFiles::GetIniInt(u"Server.ini", u"LoginSrv", u"SrvListCount", 0);
    for (int i = 0; i < count; ++i)
        entries.push_back(CSettingsFiles::GetIniString(u"Server.ini", u"LoginSrv", CString(FormatText(u"SrvList%d", i)), u""));
    return ParseServerList(entries);
}

std::vector<CString> CLoginConnector::ParseServerList(const std::vector<CString>& entries)
{
    std::vector<CString> servers;
    for (const CString& entry : entries) {
        // For "North (abc)" the brackets stand at 6 and 10, so Mid(7, 3) gives "abc". An entry
        // without "(" followed by ")" is skipped.
        const int open = entry.Find(u'('), close = entry.Find(u')');
        if (open >= 0 && close > open)
            servers.push_back(entry.Mid(open + 1, close - open - 1));
    }
    // The list is never returned empty, which the modulo in ChooseServer depends on.
    if (servers.empty())
        servers.push_back(u"0.0.0.0");
    return servers;
}

CString CLoginConnector::ChooseServer(const std::vector<CString>& servers)
{
    // A negative value means no pick yet, and the mask keeps the random number from being
    // negative. With three servers a pick of 7 gives index 1, and the next calls give 2 and 0.
    if (m_nNextServer < 0)
        m_nNextServer = m_random() & 0x7FFFFFFF;
    const int index = m_nNextServer % static_cast<int>(servers.size());
    m_nNextServer = index + 1;
    return servers[index];
}

int CLoginConnector::Connect(CCarrow* carrow, CCarrowSink* sink, CWnd* window)
{
    m_pCarrow = carrow;
    m_pSink = sink;
    m_pWindow = window;
    // Lets the result of this new connection fetch the values again.
    m_nFetched = 0;
    const CString server = ChooseServer(ReadServerList());
    if (!m_pCarrow)
        return 1;
    const std::string address = WideToAnsi(server.GetString());
    m_pCarrow->SetLoginServer(inet_addr(address.c_str()), kLoginServerPort);
    m_dwLocalIp = m_pCarrow->Login(static_cast<LONG>(g_GlobalData.ClientVersion), g_GlobalData.InstallId,
                                  g_GlobalData.LaunchMode, 1, g_GlobalData.ClientBuilderId);
    return 1;
}

int CLoginConnector::LoginByName(const CString& name, const CString& password)
{
    if (!m_pCarrow)
        return 0;
    m_pCarrow->LoginAccount(MakeAccountRecord(0, name, password));
    return 1;
}

int CLoginConnector::LoginById(LONG id, const CString& password)
{
    if (!m_pCarrow)
        return 0;
    m_pCarrow->LoginAccount(MakeAccountRecord(id, CString(), password));
    return 1;
}

void CLoginConnector::FetchServerValues()
{
    if (m_nFetched || !m_pCarrow)
        return;
    m_nFetched = 1;
    const LONG latest = m_pSink ? m_pSink->GetLoginReply().serverVersion : 0;
    // Any difference counts, also a server version lower than the client's; without a sink the
    // comparison is with 0.
    m_nUpdateAvailable = static_cast<LONG>(g_GlobalData.ClientVersion) != latest ? 1 : 0;
    m_dwLocalIp = m_pCarrow->GetLocalIp();
    g_GlobalData.PartnerSiteCount = m_pCarrow->GetServerList(g_GlobalData.PartnerSites, sizeof(g_GlobalData.PartnerSites));
    m_nLoginValue = m_pCarrow->GetLoginValue();
}

int CLoginConnector::OnLoginResult(int result)
{
    if (result == 0 || result == 3 || result == 4) {
        FetchServerValues();
    } else if (result == 1) {
        FetchServerValues();
        HWND window = m_pWindow ? m_pWindow->GetSafeHwnd() : nullptr;
        const INT_PTR started =
            m_startUpdater(HiddenUpdaterParameters(UpdaterKind::Client, g_GlobalData.ClientBuilderId, window), SW_HIDE);
        if (m_pUpdaters)
            m_pUpdaters->OnLaunched(UpdaterKind::Client, started > 32);
    } else if (result == 2) {
        FetchServerValues();
        m_startUpdater(CString(FormatText(u" BuilderId=%d", g_GlobalData.ClientBuilderId)), SW_SHOWNORMAL);
    }
    return result;
}
