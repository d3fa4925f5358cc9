// The client login, the account login and the account refresh, each with
// its route of login hosts and fallbacks.
#include "hall_session.h"

#include "codec/hall_command.h"
#include "codec/login_requests.h"
#include "login_route.h"

namespace {

// The low three bits of the login flags name the client login's result.
LONG ResultOfLoginFlags(LONG flags)
{
    // Only 0, 1, 2, 4 and 5 have a result of their own; 3, 6 and 7 all end as 5. Higher bits play
    // no part, so 0x80000004 gives 3.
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
    // -10006 is not in the set, so it reaches OnLoginResult unchanged.
    return result == -10008 || result == -10007 || (result >= -10005 && result <= -10000);
}

} // namespace

LONG CHallSession::RunLogin(const std::vector<BYTE>& request, bool tcpFallback, HallReply& reply)
{
    LoginRoute route;
    // The remembered host is tried under index 0; the configured one stands in while none is
    // remembered.
    route.hosts[0] = m_state.loginHost.empty() ? m_settings.loginHost : m_state.loginHost;
    route.configuredServer = m_state.loginServer;
    route.hosts[1] = m_settings.fallbackHost1;
    route.hosts[2] = m_settings.fallbackHost2;
    route.udpPort = m_settings.loginUdpPort;
    route.tcpPort = m_settings.loginTcpPort;
    route.tcpFallback = tcpFallback;
    LoginSteps steps;
    steps.resolve = [this](const std::string& host) { return m_transport.Resolve(host); };
    steps.udp = [&](DWORD address, int port) { return m_transport.UdpRequest(request, address, port, nullptr, reply); };
    steps.tcp = [&](DWORD address, int port) { return m_transport.TcpRequest(request, address, port, reply); };
    LoginOutcome outcome = RunLoginRoute(route, steps);
    // A negative hostIndex names no entry of route.hosts, so the remembered server and host then
    // stay as they are.
    if (outcome.result == 0 && outcome.hostIndex >= 0) {
        // The host that answered becomes the login server and host from now on.
        m_state.loginServer = outcome.server;
        m_state.loginHost = route.hosts[outcome.hostIndex];
    }
    return outcome.result;
}

void CHallSession::OnClientLogin(WPARAM wParam, LPARAM lParam)
{
    if (!m_transport.OpenUdp())
        return;
    const LONG clientVersion = static_cast<LONG>(wParam);
    // The version goes into a copy, so m_state.identity keeps the clientVersion that Context puts
    // into later requests.
    LoginIdentity identity = m_state.identity;
    identity.clientVersion = clientVersion;
    HallReply reply;
    LONG result = RunLogin(BuildClientLoginRequest(identity, static_cast<LONG>(lParam)), true, reply);
    // Tested on the raw result, before FinishClientLogin may map it to another. Version 0 is
    // reported even when the login succeeded.
    if (result == kNoReply || clientVersion == 0)
        ReportClientInfo(clientVersion);
    FinishClientLogin(result, clientVersion, reply);
    // Comes after FinishClientLogin, since the login reply dispatched there is decoded into
    // m_state.servers, where the poll finds its server. It runs after a failed login too.
    OnNoticePoll(0, 0);
}

void CHallSession::FinishClientLogin(LONG result, LONG clientVersion, const HallReply& reply)
{
    // A reply to some other command is not dispatched, so the login records keep their former
    // values.
    if (result == 0 && reply.command() != ToWord(HallCommand::ClientLogin)) {
        result = kWrongReply;
    } else if (result == 0) {
        // Has to come first: the flags, the word sums OnFetchConfig compares and the room list's
        // server are read from the records it fills.
        DispatchReply(reply);
        Post(TM_FETCH_CONFIG);
        const LONG flags = m_state.servers.loginFlags;
        // The top bit asks for the updater and is cleared in the stored flags once acted on; the
        // local copy still has it, but only its low bits are used below.
        if (flags & static_cast<LONG>(0x80000000u)) {
            FetchUpdater();
            m_state.servers.loginFlags &= 0x7FFFFFFF;
        }
        // The cast through DWORD keeps a negative version from being sign-extended in a wider
        // WPARAM; OnFetchReadme turns it back into a LONG.
        if ((flags & 4) || reply.header.word[4] != clientVersion)
            OnFetchReadme(static_cast<WPARAM>(static_cast<DWORD>(reply.header.word[4])), 0);
        result = ResultOfLoginFlags(flags);
        // When the connection is started, OnRoomListFrame starts the status poll after the list
        // has come; otherwise it has to start here.
        if (!ConnectRoomList())
            StartStatusPoll();
    }
    // User id 1 gets no login result and no Update.ini, though the reply has already been
    // dispatched and its fetches requested.
    if (m_state.identity.userId == 1)
        return;
    if (IsModuleFailure(result))
        result = 5;
    const ClientLoginResult login = m_state.loginResult;
    Notify([&](ICarrowNotify* n) { n->OnLoginResult(result, &login); });
    if (m_state.identity.value2 != 1000)
        WriteUpdateIni();
}

LONG CHallSession::AccountExchange(const std::vector<BYTE>& request, LONG command, bool tcpFallback)
{
    HallReply reply;
    LONG result = RunLogin(request, tcpFallback, reply);
    if (result != 0)
        return result;
    // Checked before the dispatch, so a reply to another command cannot change the user or account
    // records.
    if (reply.command() != command)
        return kWrongReply;
    DispatchReply(reply);
    // Word 3 is the server's own result, so the caller sees 0 only if both the exchange and the
    // server report it.
    return reply.header.word[3];
}

void CHallSession::OnAccountLogin(WPARAM, LPARAM)
{
    if (!m_transport.OpenUdp())
        return;
    LONG result = AccountExchange(BuildAccountLoginRequest(m_state.identity, m_state.account),
                                  ToWord(HallCommand::AccountLogin), true);
    // Copied and reported even when the exchange failed; the records then hold what they held
    // before, and the result tells the sink so.
    const HallUserRecord user = m_state.user;
    const AccountInfoRecord info = m_state.accountInfo;
    Notify([&](ICarrowNotify* n) { n->OnAccountInfo(result, &info); });
    Notify([&](ICarrowNotify* n) { n->OnAccountLogin(result, &user); });
}

void CHallSession::OnRefreshAccount(WPARAM wParam, LPARAM)
{
    if (!m_transport.OpenUdp())
        return;
    // Unlike the two logins, the refresh passes false for the TCP fallback.
    LONG result = AccountExchange(BuildRefreshRequest(m_state.identity, static_cast<LONG>(wParam)),
                                  ToWord(HallCommand::RefreshAccount), false);
    const AccountInfoRecord info = m_state.accountInfo;
    Notify([&](ICarrowNotify* n) { n->OnAccountInfo(result, &info); });
}
