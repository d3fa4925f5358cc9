// The client login, the account login and the account refresh, each with
// its route of login hosts and fallbacks.
#include "carrow_thread.h"

#include "codec/hall_command.h"
#include "codec/login_requests.h"
#include "login_route.h"

namespace {

// The low three bits of the login flags name the client login's result.
LONG ResultOfLoginFlags(LONG flags)
{
    // Bit patterns map to consecutive results: flags 0x80000004 give 4 after the mask and so
    // result 3, while 3, 6 and 7 have no case and give 5.
    switch (flags & 7) {
    case 0: return 0;
    case 1: return 1;
    case 2: return 2;
    case 4: return 3;
    case 5: return 4;
    default: return 5;
    }
}

bool IsModuleFailure(LONG result)
{
    // -10006 is not in the set: the range stops at -10005 and the two single values start at
    // -10007.
    return result == -10008 || result == -10007 || (result >= -10005 && result <= -10000);
}

} // namespace

LoginIdentity CCarrowThread::Identity()
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    return m_state.identity;
}

// Fills a route of three hosts and gives RunLoginRoute the steps to work it with; the UDP and TCP
// steps share the caller's reply.
LONG CCarrowThread::RunLogin(const std::vector<BYTE>& request, bool tcpFallback, HallReply& reply)
{
    LoginRoute route;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        route.hosts[0] = m_state.loginHost.empty() ? m_settings.loginHost : m_state.loginHost;
        route.configuredServer = m_state.loginServer;
    }
    route.hosts[1] = m_settings.fallbackHost1;
    route.hosts[2] = m_settings.fallbackHost2;
    route.udpPort = m_settings.loginUdpPort;
    route.tcpPort = m_settings.loginTcpPort;
    route.tcpFallback = tcpFallback;
    LoginSteps steps;
    // Once Stop has set m_stopping, no further name lookup begins here, which shortens the wait
    // for the worker.
    steps.resolve = [this](const std::string& host) { return m_stopping ? INADDR_NONE : ResolveHostIPv4(host.c_str()); };
    steps.udp = [&](DWORD address, int port) { return UdpRequest(request, address, port, nullptr, reply); };
    steps.tcp = [&](DWORD address, int port) { return TcpRequest(request, address, port, reply); };
    LoginOutcome outcome = RunLoginRoute(route, steps);
    if (outcome.result == 0 && outcome.hostIndex >= 0) {
        // The host that answered becomes the login server and host from now on.
        std::lock_guard<std::mutex> lock(m_dataLock);
        m_state.loginServer = outcome.server;
        m_state.loginHost = route.hosts[outcome.hostIndex];
    }
    return outcome.result;
}

void CCarrowThread::OnClientLogin(WPARAM wParam, LPARAM lParam)
{
    if (!OpenUdpSocket())
        return;
    const LONG clientVersion = static_cast<LONG>(wParam);
    LoginIdentity identity = Identity();
    identity.clientVersion = clientVersion;
    HallReply reply;
    LONG result = RunLogin(BuildClientLoginRequest(identity, static_cast<LONG>(lParam)), true, reply);
    // Sent before the login result is notified; version 0 is reported even when the login was
    // answered.
    if (result == kNoReply || clientVersion == 0)
        ReportClientInfo(clientVersion);
    FinishClientLogin(result, clientVersion, reply);
    OnNoticePoll(0, 0);
}

void CCarrowThread::FinishClientLogin(LONG result, LONG clientVersion, const HallReply& reply)
{
    if (result == 0 && reply.command() != ToWord(HallCommand::ClientLogin)) {
        result = kWrongReply;
    } else if (result == 0) {
        // Dispatched before loginFlags is read: read earlier, the flags would be those from before
        // this reply.
        DispatchReply(reply);
        Post(TM_FETCH_CONFIG, 0, 0, 1);
        LONG flags;
        {
            std::lock_guard<std::mutex> lock(m_dataLock);
            flags = m_state.servers.loginFlags;
        }
        if (flags & static_cast<LONG>(0x80000000u)) {
            // Called without m_dataLock, which FetchUpdater takes itself; the bit is then cleared
            // so it does not ask for the updater again.
            FetchUpdater();
            std::lock_guard<std::mutex> lock(m_dataLock);
            m_state.servers.loginFlags &= 0x7FFFFFFF;
        }
        // With clientVersion 100 and 101 in word 4, the readme of 101 is fetched even if the flag
        // 4 is clear. The fetch is waited for, so OnReadme precedes OnLoginResult.
        if ((flags & 4) || reply.header.word[4] != clientVersion)
            OnFetchReadme(static_cast<WPARAM>(static_cast<DWORD>(reply.header.word[4])), 0);
        result = ResultOfLoginFlags(flags);
        // ConnectRoomList is called whatever the period; a nonzero statusPeriod keeps a later
        // login from posting both messages again.
        if (!ConnectRoomList() && statusPeriod == 0) {
            statusPeriod = 120000;
            Post(TM_REQUEST_8452, 0, 0, 1);
            Post(TM_CONNECT_TCP2, 0, 0, 1);
        }
    }
    LoginIdentity identity;
    ClientLoginResult login;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        identity = m_state.identity;
        login = m_state.loginResult;
    }
    if (identity.userId == 1)
        return;
    // Module failures fold into 5, the value ResultOfLoginFlags gives for unlisted flags; other
    // errors pass unchanged.
    if (IsModuleFailure(result))
        result = 5;
    Notify([&](ICarrowNotify* n) { n->OnLoginResult(result, &login); });
    // The result is not tested, so a failed login also writes Update.ini, from the values m_state
    // then holds.
    if (identity.value2 != 1000)
        WriteUpdateIni();
}

LONG CCarrowThread::AccountExchange(const std::vector<BYTE>& request, LONG command, bool tcpFallback)
{
    HallReply reply;
    LONG result = RunLogin(request, tcpFallback, reply);
    if (result != 0)
        return result;
    if (reply.command() != command)
        return kWrongReply;
    DispatchReply(reply);
    // Zero thus needs a reply of the expected command whose word 3 is 0; other values may come
    // from the route or from the server.
    return reply.header.word[3];
}

void CCarrowThread::OnAccountLogin(WPARAM, LPARAM)
{
    if (!OpenUdpSocket())
        return;
    AccountLoginRecord account;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        account = m_state.account;
    }
    LONG result = AccountExchange(BuildAccountLoginRequest(Identity(), account),
                                  ToWord(HallCommand::AccountLogin), true);
    // Copied after the exchange, so anything the dispatch stored is in them; without a dispatch
    // they are the values held before.
    HallUserRecord user;
    AccountInfoRecord info;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        user = m_state.user;
        info = m_state.accountInfo;
    }
    Notify([&](ICarrowNotify* n) { n->OnAccountInfo(result, &info); });
    Notify([&](ICarrowNotify* n) { n->OnAccountLogin(result, &user); });
}

void CCarrowThread::OnRefreshAccount(WPARAM wParam, LPARAM)
{
    if (!OpenUdpSocket())
        return;
    // No TCP fallback here, unlike the two logins.
    LONG result = AccountExchange(BuildRefreshRequest(Identity(), static_cast<LONG>(wParam)),
                                  ToWord(HallCommand::RefreshAccount), false);
    AccountInfoRecord info;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        info = m_state.accountInfo;
    }
    Notify([&](ICarrowNotify* n) { n->OnAccountInfo(result, &info); });
}
