// Accepted replies into the records: the logins, the refresh and the
// channel keep-alive here, the other replies in DispatchHallReply.
#include "carrow_thread.h"

#include "codec/hall_command.h"
#include "codec/login_replies.h"
#include "ticks.h"

// Routes one accepted reply by its command word. Both logins and the refresh decode straight into
// m_state under m_dataLock, the keep-alive turns into a round-trip time, and the rest passes on
// with the lock free, since each guard ends with its own case.
void CCarrowThread::DispatchReply(const HallReply& reply)
{
    switch (static_cast<HallCommand>(reply.command())) {
    case HallCommand::ClientLogin: {
        std::lock_guard<std::mutex> lock(m_dataLock);
        DecodeClientLoginReply(reply.header, reply.body(), reply.bodySize(), m_state.localAddress,
                               m_state.loginResult, m_state.servers, m_state.serverList);
        // Follows the decode, which is handed m_state.servers to fill; the other order would copy
        // the previous channel server.
        m_state.channelServer = m_state.servers.channelServer;
        return;
    }
    case HallCommand::AccountLogin: {
        std::lock_guard<std::mutex> lock(m_dataLock);
        DecodeAccountLoginReply(reply.header, reply.body(), reply.bodySize(), m_state.user, m_state.accountInfo);
        return;
    }
    case HallCommand::RefreshAccount: {
        std::lock_guard<std::mutex> lock(m_dataLock);
        DecodeRefreshReply(reply.header, reply.body(), reply.bodySize(), m_state.user, m_state.accountInfo);
        return;
    }
    case HallCommand::ChannelKeepAlive:
        // Word 9 holds the tick count set by BuildChannelKeepAlive. Unsigned subtraction survives
        // the wrap: 0x10 minus 0xFFFFFFF0 gives 32 ms.
        roundTrip = static_cast<LONG>(GetTickCount() - static_cast<DWORD>(reply.header.word[9]));
        return;
    default:
        DispatchHallReply(reply);
        return;
    }
}
