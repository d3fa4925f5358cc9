// The periodic polls, the queries and the report: one UDP request each, its
// reply handed to the reply dispatch.
#include "carrow_thread.h"

#include "codec/hall_command.h"
#include "ticks.h"

// Copies the values a request carries under the lock, so callers must not hold m_dataLock when
// they call it: a std::mutex locked twice by one thread deadlocks.
HallRequestContext CCarrowThread::Context(bool withListValue)
{
    std::lock_guard<std::mutex> lock(m_dataLock);
    HallRequestContext c;
    c.userId = m_state.identity.userId;
    c.clientVersion = m_state.identity.clientVersion;
    if (withListValue) {
        // Taken from the client login the first time a request needs it.
        if (m_state.listValue == -1)
            m_state.listValue = m_state.loginResult.listValue;
        // -1 marks a value not yet taken, and 0 goes out as 1: a login value of 0 is stored as 0
        // and sent as 1, one of 7 is sent as 7. Once taken, a later login's value is not picked up
        // here.
        c.listValue = m_state.listValue == 0 ? 1 : m_state.listValue;
    }
    return c;
}

// A request to the service server; true when its reply was accepted and dispatched.
bool CCarrowThread::ServiceRequest(const std::vector<BYTE>& request, HallReply& reply, const LONG* match)
{
    DWORD server;
    {
        // The lock covers just the copy, since the request below may wait for its reply.
        std::lock_guard<std::mutex> lock(m_dataLock);
        server = m_state.servers.serviceServer;
    }
    if (UdpRequest(request, server, m_settings.serviceUdpPort, match, reply) != 0)
        return false;
    DispatchReply(reply);
    return true;
}

void CCarrowThread::OnNoticePoll(WPARAM, LPARAM)
{
    LONG kinds[3];
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        // Copied out first because Context locks m_dataLock again below.
        std::copy(std::begin(m_state.noticeSequence), std::end(m_state.noticeSequence), kinds);
    }
    HallReply reply;
    ServiceRequest(BuildNoticeRequest(Context(), kinds[0], kinds[1], kinds[2]), reply);
}

void CCarrowThread::OnQueryId(WPARAM wParam, LPARAM lParam)
{
    HallReply reply;
    ServiceRequest(BuildQueryIdRequest(Context(), static_cast<LONG>(wParam), static_cast<LONG>(lParam)), reply);
}

// With wParam zero, a poll without a reply reports nothing.
void CCarrowThread::OnIdListPoll(WPARAM wParam, LPARAM)
{
    LONG a, b, periodSeconds;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        a = m_state.idListA;
        b = m_state.idListB;
        periodSeconds = m_state.idListPeriodSeconds;
    }
    // Filled from the announced seconds while still zero: 30 becomes 30000. An announced 0 leaves
    // it 0, so the next poll tries again.
    if (idListPeriod == 0)
        idListPeriod = periodSeconds * 1000;
    HallReply reply;
    // Without a reply, the entries of the last one are reported for this request's value.
    if (!ServiceRequest(BuildIdListRequest(Context(), a, b, wParam), reply) && wParam != 0)
        ReportIdListEntries(static_cast<LONG>(wParam));
}

void CCarrowThread::OnBulletinPoll(WPARAM, LPARAM)
{
    LONG versions[3];
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        std::copy(std::begin(m_state.bulletinVersion), std::end(m_state.bulletinVersion), versions);
    }
    // Just a zero period is filled in, so one set elsewhere or by an earlier poll is kept.
    if (bulletinPeriod == 0)
        bulletinPeriod = 180000;
    HallReply reply;
    ServiceRequest(BuildBulletinRequest(Context(), versions[0], versions[1], versions[2]), reply);
}

void CCarrowThread::OnStatusPoll(WPARAM wParam, LPARAM lParam)
{
    HallReply reply;
    ServiceRequest(BuildStatusPollRequest(Context(), wParam, lParam), reply);
}

void CCarrowThread::OnQueryValue(WPARAM, LPARAM)
{
    DWORD server;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        // This query goes to the login server and its port, so it cannot use ServiceRequest, which
        // is bound to the service server.
        server = m_state.loginServer;
    }
    HallReply reply;
    if (UdpRequest(BuildQueryValueRequest(Context()), server, m_settings.loginUdpPort, nullptr, reply) == 0)
        DispatchReply(reply);
}

void CCarrowThread::OnQueryRoomServer(WPARAM wParam, LPARAM lParam)
{
    HallReply reply;
    ServiceRequest(BuildRoomServerQuery(Context(true), wParam, lParam), reply);
}

void CCarrowThread::OnTextQuery(WPARAM, LPARAM lParam)
{
    HallReply reply;
    ServiceRequest(BuildTextQuery(Context(true), lParam), reply);
}

void CCarrowThread::OnTextQuery2(WPARAM, LPARAM lParam)
{
    HallReply reply;
    // Built by the same function as in OnQueryActivities; the command word alone tells the two
    // apart.
    ServiceRequest(BuildTextQuery2(Context(true), ToWord(HallCommand::TextQuery2), lParam), reply);
}

void CCarrowThread::OnQueryActivities(WPARAM, LPARAM lParam)
{
    HallReply reply;
    ServiceRequest(BuildTextQuery2(Context(true), ToWord(HallCommand::QueryActivities), lParam), reply);
}

void CCarrowThread::OnChannelKeepAlive(WPARAM, LPARAM)
{
    LONG counter, pairA, pairB;
    DWORD server, local;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        // Raised before sending and kept when no reply comes: from 0 the first request carries 1,
        // the next 2, so a late echo of 1 does not pass for the answer to 2.
        counter = ++m_state.keepAliveCounter;
        pairA = m_state.clientPairA;
        pairB = m_state.clientPairB;
        server = m_state.servers.keepAliveServer;
        local = m_state.localAddress;
    }
    HallReply reply;
    std::vector<BYTE> request = BuildChannelKeepAlive(Context(), counter, pairA, pairB, GetTickCount(), local);
    // The reply must echo this keep-alive's counter.
    if (UdpRequest(request, server, m_settings.keepAlivePort, &counter, reply) == 0)
        DispatchReply(reply);
}

void CCarrowThread::OnSendReport(WPARAM, LPARAM)
{
    std::vector<BYTE> data;
    LONG value;
    DWORD server;
    LONG port;
    {
        std::lock_guard<std::mutex> lock(m_dataLock);
        // The swap leaves pendingReport empty, so the report goes out once and is not kept for a
        // retry if no reply comes.
        data.swap(m_state.pendingReport);
        value = m_state.reportValue;
        server = m_state.channelServer;
        port = m_state.channelPort;
    }
    HallReply reply;
    if (UdpRequest(BuildReportRequest(Context(), value, data.data(), data.size()), server, port, nullptr, reply) == 0)
        DispatchReply(reply);
    std::lock_guard<std::mutex> lock(m_dataLock);
    // Cleared after the exchange, with or without a reply, so a lost answer does not leave the
    // flag set.
    m_state.reportPending = false;
}
