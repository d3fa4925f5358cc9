// The periodic polls, the queries and the report: one UDP request each, its
// reply handed to the reply dispatch.
#include "hall_session.h"

#include "codec/hall_command.h"

// Sends the session's polls, queries and report: each handler builds a request around Context,
// sends it over UDP and hands an accepted reply to DispatchReply, which updates the state or
// notifies the main program. Most go through ServiceRequest to the service server; the value
// query, the keep-alive and the report have servers of their own. The addresses come from the
// session state, which the client login fills, so a login has to come first. A failed request is
// dropped without a notification, except in OnIdListPoll.
HallRequestContext CHallSession::Context(bool withListValue)
{
    HallRequestContext c;
    c.userId = m_state.identity.userId;
    c.clientVersion = m_state.identity.clientVersion;
    // -1 marks a value not taken yet. A login value of 0 is stored as 0 but sent as 1, while 7 is
    // sent as 7.
    if (withListValue) {
        // Taken from the client login the first time a request needs it.
        if (m_state.listValue == -1)
            m_state.listValue = m_state.loginResult.listValue;
        c.listValue = m_state.listValue == 0 ? 1 : m_state.listValue;
    }
    return c;
}

// A request to the service server; true when its reply was accepted and dispatched.
bool CHallSession::ServiceRequest(const std::vector<BYTE>& request, HallReply& reply, const LONG* match)
{
    if (m_transport.UdpRequest(request, m_state.servers.serviceServer, m_settings.serviceUdpPort, match, reply) != 0)
        return false;
    // Dispatched before returning, so the state is already up to date when the caller sees true.
    DispatchReply(reply);
    return true;
}

void CHallSession::OnNoticePoll(WPARAM, LPARAM)
{
    // These are the sequences OnNoticeReply stored from earlier replies, one for each kind.
    const LONG* kinds = m_state.noticeSequence;
    HallReply reply;
    ServiceRequest(BuildNoticeRequest(Context(), kinds[0], kinds[1], kinds[2]), reply);
}

void CHallSession::OnQueryId(WPARAM wParam, LPARAM lParam)
{
    HallReply reply;
    ServiceRequest(BuildQueryIdRequest(Context(), static_cast<LONG>(wParam), static_cast<LONG>(lParam)), reply);
}

void CHallSession::OnIdListPoll(WPARAM wParam, LPARAM)
{
    // Set by the first poll and then kept: 30 seconds become 30000. While the configured period is
    // 0, the next poll reads it again.
    if (m_idListPeriod == 0)
        m_idListPeriod = m_state.idListPeriodSeconds * 1000;
    HallReply reply;
    // Without a reply, the entries of the last one are reported for this request's value.
    if (!ServiceRequest(BuildIdListRequest(Context(), m_state.idListA, m_state.idListB, wParam), reply) && wParam != 0)
        ReportIdListEntries(static_cast<LONG>(wParam));
}

void CHallSession::OnBulletinPoll(WPARAM, LPARAM)
{
    // OnBulletinReply compares the reply's versions with these same three values and reports only
    // those that differ.
    const LONG* versions = m_state.bulletinVersion;
    if (m_bulletinPeriod == 0)
        m_bulletinPeriod = 180000;
    HallReply reply;
    ServiceRequest(BuildBulletinRequest(Context(), versions[0], versions[1], versions[2]), reply);
}

void CHallSession::OnStatusPoll(WPARAM wParam, LPARAM lParam)
{
    HallReply reply;
    ServiceRequest(BuildStatusPollRequest(Context(), wParam, lParam), reply);
}

void CHallSession::OnQueryValue(WPARAM, LPARAM)
{
    HallReply reply;
    // Goes to the login server, which RunLogin replaces with the one that answered, and so cannot
    // use ServiceRequest.
    if (m_transport.UdpRequest(BuildQueryValueRequest(Context()), m_state.loginServer, m_settings.loginUdpPort, nullptr,
                               reply) == 0)
        DispatchReply(reply);
}

void CHallSession::OnQueryRoomServer(WPARAM wParam, LPARAM lParam)
{
    HallReply reply;
    ServiceRequest(BuildRoomServerQuery(Context(true), wParam, lParam), reply);
}

void CHallSession::OnTextQuery(WPARAM wParam, LPARAM lParam)
{
    HallReply reply;
    ServiceRequest(BuildTextQuery(Context(true), wParam, lParam), reply);
}

void CHallSession::OnTextQuery2(WPARAM, LPARAM lParam)
{
    HallReply reply;
    ServiceRequest(BuildTextQuery2(Context(true), ToWord(HallCommand::TextQuery2), lParam), reply);
}

void CHallSession::OnQueryActivities(WPARAM, LPARAM lParam)
{
    HallReply reply;
    // Shares its builder with OnTextQuery2; the command alone tells the two requests apart, and
    // wParam is not used.
    ServiceRequest(BuildTextQuery2(Context(true), ToWord(HallCommand::QueryActivities), lParam), reply);
}

void CHallSession::OnChannelKeepAlive(WPARAM, LPARAM)
{
    // Raised before sending, so a lost keep-alive uses up its number: once 42 is sent, a late
    // reply to 41 no longer matches.
    const LONG counter = ++m_state.keepAliveCounter;
    HallReply reply;
    std::vector<BYTE> request = BuildChannelKeepAlive(Context(), counter, m_state.clientPairA, m_state.clientPairB,
                                                      m_settings.clock(), m_state.localAddress);
    // The reply must echo this keep-alive's counter.
    if (m_transport.UdpRequest(request, m_state.servers.keepAliveServer, m_settings.keepAlivePort, &counter, reply) == 0)
        DispatchReply(reply);
}

void CHallSession::SendReport(const std::vector<BYTE>& data, LONG value)
{
    HallReply reply;
    // Goes to the channel server, which DispatchReply sets from each client login reply.
    if (m_transport.UdpRequest(BuildReportRequest(Context(), value, data.data(), data.size()), m_state.channelServer,
                               m_state.channelPort, nullptr, reply) == 0)
        DispatchReply(reply);
}
