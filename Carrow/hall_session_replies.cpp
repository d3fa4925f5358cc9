// Accepted replies into the records: the logins, the refresh and the
// channel keep-alive here, the other replies in DispatchHallReply.
#include "hall_session.h"

#include "codec/hall_command.h"
#include "codec/login_replies.h"

// Sorts accepted replies by command: logins and refreshes are decoded into the session's records,
// which callers read afterwards, a keep-alive gives the round trip, and the rest goes to
// DispatchHallReply.
void CHallSession::DispatchReply(const HallReply& reply)
{
    switch (static_cast<HallCommand>(reply.command())) {
    case HallCommand::ClientLogin: {
        DecodeClientLoginReply(reply.header, reply.body(), reply.bodySize(), m_state.localAddress,
                               m_state.loginResult, m_state.servers, m_state.serverList);
        // SendReport reads this copy, so it follows each new login.
        m_state.channelServer = m_state.servers.channelServer;
        return;
    }
    case HallCommand::AccountLogin: {
        DecodeAccountLoginReply(reply.header, reply.body(), reply.bodySize(), m_state.user, m_state.accountInfo);
        return;
    }
    case HallCommand::RefreshAccount: {
        DecodeRefreshReply(reply.header, reply.body(), reply.bodySize(), m_state.user, m_state.accountInfo);
        return;
    }
    case HallCommand::ChannelKeepAlive:
        // Unsigned subtraction survives a clock wrap: 0x10 minus 0xFFFFFFF0 gives 32.
        m_roundTrip = static_cast<LONG>(m_settings.clock() - static_cast<DWORD>(reply.header.word[9]));
        return;
    default:
        DispatchHallReply(reply);
        return;
    }
}
