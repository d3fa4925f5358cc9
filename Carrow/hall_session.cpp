/*
 * Holds the session's set-up values, clock and message dispatch. The setters store values for
 * later requests without sending anything. OnTimer posts a message for a poll that is due instead
 * of running it, and Handle passes messages to their handlers. View gathers the values a caller
 * may read into one record.
 */
#include "hall_session.h"

#include "cstring.h"
#include "ticks.h"

#include <algorithm>

namespace {

// One pass of the worker clock: a period fires when the clock is a multiple of it.
bool Due(DWORD clock, LONG period) { return period > 0 && clock % static_cast<DWORD>(period) == 0; }

} // namespace

CHallSession::CHallSession(IHallTransport& transport, const CarrowSettings& settings)
    : m_transport(transport), m_settings(settings)
{
    // Ports from the settings hold until SetLoginServer and SetChannelServer replace them.
    m_state.loginPort = settings.loginUdpPort;
    m_state.channelPort = settings.channelPort;
    // The guest identity until an account logs in.
    SeedRand(settings.clock());
    DWORD guest = static_cast<DWORD>(Rand()) * static_cast<DWORD>(Rand());
    // Lifts small products so that the guest number has ten digits: 200 * 300 = 60000 becomes
    // 1000060000. The nickname shows the same number.
    if (guest < 1000000000u)
        guest += 1000000000u;
    m_state.user.userId = static_cast<LONG>(guest);
    std::u16string nick = FormatText(u"游客%u", guest);
    WideCopy(m_state.user.nickName, std::size(m_state.user.nickName), nick.c_str());
}

void CHallSession::SetUserId(LONG userId, LONG value)
{
    m_state.identity.userId = userId;
    m_state.identity.secondValue = value;
}

void CHallSession::SetLoginServer(DWORD address, LONG port, unsigned serial)
{
    m_state.loginServer = address;
    m_state.loginPort = port;
    // The serial comes back in View as loginServerSets, which ties a view to the SetLoginServer
    // call it reflects.
    m_loginServerSets = serial;
}

void CHallSession::SetLoginValues(LONG clientVersion, LONG value2, LONG value3, LONG value4, LONG value5)
{
    LoginIdentity& id = m_state.identity;
    id.clientVersion = clientVersion;
    id.value2 = value2;
    id.value3 = value3;
    id.value4 = value4;
    id.value5 = value5;
}

void CHallSession::SetWordSums(DWORD diy, DWORD stream)
{
    m_state.diyWordSum = diy;
    m_state.streamWordSum = stream;
}

void CHallSession::SetChannelServer(DWORD address, LONG port)
{
    m_state.channelServer = address;
    m_state.channelPort = port;
}

void CHallSession::SetIdListValues(LONG a, LONG b, LONG periodSeconds)
{
    m_state.idListA = a;
    m_state.idListB = b;
    m_state.idListPeriodSeconds = periodSeconds < 120 ? 300 : periodSeconds;
}

void CHallSession::SetProgressWindow(HWND window, UINT message)
{
    m_state.progressWindow = window;
    m_state.progressMessage = message;
}

void CHallSession::SetClientPair(LONG a, LONG b)
{
    m_state.clientPairA = a;
    m_state.clientPairB = b;
}

void CHallSession::Handle(UINT message, WPARAM wParam, LPARAM lParam)
{
    try {
        switch (message) {
// Expands the message table into one case per entry. The class declares its handlers from the same
// table, so a new entry also needs a handler defined.
#define CARROW_DISPATCH(name, value, handler) \
    case name:                                \
        handler(wParam, lParam);              \
        break;
            CARROW_THREAD_MESSAGES(CARROW_DISPATCH)
#undef CARROW_DISPATCH
        default:
            break; // TM_EMPTY_REQUEST is answered with nothing, TM_UNHANDLED by nobody
        }
    } catch (...) {
        // One failed request must not end the worker.
    }
}

void CHallSession::OnTimer(DWORD elapsedMs)
{
    // A poll fires only when the clock lands exactly on a multiple of its period, so the tick
    // length matters: ticks of 1000 ms hit 20000, while ticks of 3000 ms first meet a multiple of
    // it at 60000.
    m_clock += elapsedMs;
    if (m_keepAliveEnabled && Due(m_clock, 20000))
        Post(TM_CHANNEL_KEEPALIVE);
    if (Due(m_clock, m_idListPeriod))
        Post(TM_REQUEST_8198);
    if (Due(m_clock, m_noticePeriod))
        Post(TM_HALL_LIST);
    if (Due(m_clock, m_bulletinPeriod))
        Post(TM_REQUEST_8200);
    if (Due(m_clock, m_statusPeriod))
        Post(TM_REQUEST_8452);
    // Wraps after the checks, so polls due at 3600000 are still posted. A period that divides the
    // hour, such as 300000, keeps its spacing across the wrap.
    if (m_clock > 3599999)
        m_clock = 0;
}

CarrowView CHallSession::View() const
{
    CarrowView v;
    v.loginResult = m_state.loginResult;
    v.user = m_state.user;
    // Arrays cannot be assigned, hence the copy; the view's list must have room for as many
    // entries as the state's.
    std::copy(std::begin(m_state.serverList), std::end(m_state.serverList), v.serverList);
    v.loginValue = m_state.servers.loginValue;
    v.roundTrip = m_roundTrip;
    v.loginServer = m_state.loginServer;
    v.loginPort = m_state.loginPort;
    v.loginServerSets = m_loginServerSets;
    v.serviceConnectionServer = m_state.servers.serviceConnectionServer;
    v.serviceOpen = m_serviceExchange.IsOpen();
    return v;
}
