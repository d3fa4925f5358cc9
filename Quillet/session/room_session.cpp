#include "room_session.h"

#include "byte_order.h"
#include "codec/session_packets.h"

namespace {
constexpr LONG kLoginSent = -1;
constexpr LONG kLoginToRetry = 10;
constexpr size_t kLargeWorkSize = 65536;
} // namespace

CRoomSession::CRoomSession(IRoomTransport& transport, const QuilletSettings& settings)
    : m_transport(transport), m_settings(settings), m_keepAliveTime(settings.clock()),
      m_large(new BYTE[kLargeWorkSize]())
{
}

void CRoomSession::SetUserRecord(const RoomUserRecord& record)
{
    std::lock_guard<std::mutex> lock(m_recordLock);
    m_own = record;
}

void CRoomSession::SetUserExtra(const RoomUserExtra& record)
{
    std::lock_guard<std::mutex> lock(m_recordLock);
    m_extra = record;
}

void CRoomSession::SetKeepAliveValues(LONG first, LONG second)
{
    m_keepAliveFirst = first;
    m_keepAliveSecond = second;
}

LONG CRoomSession::EnterRoom(DWORD address, LONG roomId, LONG port, LONG enterValue, const RoomLoginRecord* record)
{
    if (record) {
        std::lock_guard<std::mutex> lock(m_recordLock);
        m_login = *record;
    }
    m_enterValue = enterValue;
    m_roomId = roomId;
    if (!m_transport.Connect(address, port))
        return 0;
    m_address = address;
    m_port = port;
    m_keepAliveTime = Now();
    m_reconnectCount = 0;
    return 1;
}

LONG CRoomSession::LeaveRoom(LONG roomId, LONG value)
{
    LONG result = 0;
    if (m_joined) {
        RoomPacketContext context = Context();
        if (SendPacket(BuildQuit(context, roomId, value), RoomMessage::Quit)) {
            SendPacket(BuildLeave(context), RoomMessage::Leave);
            result = 1;
        }
        m_joined = false;
    }
    // Whatever reached the server, a left session must not enter again by
    // itself when its connection comes back.
    m_transport.Disconnect();
    return result;
}

void CRoomSession::ChangeServer(LONG roomId, DWORD address, LONG port)
{
    if (roomId == m_roomId)
        m_transport.Redirect(address, port);
}

void CRoomSession::Close()
{
    bool joined = m_joined.exchange(false);
    m_closing = true;
    if (joined) {
        auto leave = BuildLeave(Context());
        m_transport.Send(leave.data(), static_cast<int>(leave.size()), ToWord(RoomMessage::Leave));
    }
}

RoomPacketContext CRoomSession::Context() const
{
    RoomPacketContext c;
    c.sessionId = m_sessionId;
    c.clientValue = m_clientValue;
    c.clientVersion = m_clientVersion;
    c.roomId = m_roomId;
    return c;
}

BOOL CRoomSession::SendRequest(const std::vector<BYTE>& packet)
{
    if (packet.size() < kPacketHeaderSize)
        return FALSE; // refused by its builder
    return SendBytes(packet.data(), packet.size(), static_cast<RoomMessage>(GetLE32(packet.data() + 4)));
}

BOOL CRoomSession::SendBytes(const BYTE* bytes, size_t size, RoomMessage id)
{
    if (m_closing)
        return FALSE;
    return m_transport.Send(bytes, static_cast<int>(size), ToWord(id));
}

BOOL CRoomSession::SendWord4(RoomMessage id, LONG word4)
{
    return SendPacket(BuildWord4Packet(Context(), id, word4), id);
}

BOOL CRoomSession::LoginStep()
{
    std::lock_guard<std::mutex> step(m_loginLock);
    RoomUserRecord own;
    RoomUserExtra extra;
    RoomLoginRecord login;
    {
        std::lock_guard<std::mutex> lock(m_recordLock);
        own = m_own;
        extra = m_extra;
        login = m_login;
    }
    LONG roomId = m_roomId;
    if (!m_joined) {
        // The join goes out in two writes, header then body; their outcome
        // shows in the login that follows.
        auto join = BuildJoin(Context(), roomId, m_reconnectCount, m_enterValue, own, login);
        SendPacket(join.header, RoomMessage::Join);
        SendPacket(join.body, RoomMessage::Join);
        if (extra.namesFlag && extra.userId == own.userId) {
            auto names = BuildJoinNames(Context(), own.userId, roomId, extra);
            SendPacket(names.header, RoomMessage::JoinNames);
            SendPacket(names.body, RoomMessage::JoinNames);
        }
        m_joined = true;
        m_sessionId = own.userId;
    }
    if (SendPacket(BuildLogin(Context(), roomId, m_loginValue, login), RoomMessage::Login)) {
        m_loginRetry = kLoginSent;
        return TRUE;
    }
    m_loginRetry = kLoginToRetry;
    return FALSE;
}

void CRoomSession::OnIdle()
{
    DWORD now = Now();
    if (now - m_keepAliveTime < m_settings.keepAliveMs)
        return;
    if (m_joined) {
        if (m_loginRetry != kLoginSent)
            LoginStep();
        LONG counter = ++m_keepAliveCounter;
        SendPacket(BuildKeepAlive(Context(), counter, m_roomId, m_keepAliveFirst, m_keepAliveSecond),
                   RoomMessage::KeepAlive);
    }
    m_keepAliveTime = now;
}
