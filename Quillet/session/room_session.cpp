/*
 * Calls from the caller's thread queue closures, and the thread that owns the state runs them in
 * order and publishes a view of the header values and joined flag. LeaveRoom, Close, Context and
 * Joined read that view under its lock instead of touching the owner's fields. LoginStep turns the
 * stored records into a join and a login, and OnIdle repeats a failed login and sends keep-alives.
 * Packets from LoginStep, OnIdle and LeaveRoom pass through SendBytes, which refuses them once
 * closing has begun.
 */
#include "room_session.h"

#include "byte_order.h"
#include "codec/session_packets.h"

namespace {
constexpr LONG kLoginSent = -1;
// OnIdle tests only for a value other than kLoginSent; the number 10 is not counted down here.
constexpr LONG kLoginToRetry = 10;
constexpr size_t kLargeWorkSize = 65536;
} // namespace

CRoomSession::CRoomSession(IRoomTransport& transport, const QuilletSettings& settings)
    : m_transport(transport), m_settings(settings), m_keepAliveTime(settings.clock()),
      m_large(new BYTE[kLargeWorkSize]())
{
}

void CRoomSession::Post(Command command)
{
    std::lock_guard<std::mutex> lock(m_commandLock);
    m_commands.push_back(std::move(command));
}

void CRoomSession::RunCommands()
{
    std::vector<Command> commands;
    {
        std::lock_guard<std::mutex> lock(m_commandLock);
        // Swapping under the lock and running outside it lets a command call Post without
        // deadlocking; what it posts waits for the next pass.
        commands.swap(m_commands);
    }
    if (commands.empty())
        return;
    for (Command& command : commands)
        command();
    // Published once after the batch, so a reader never sees the header values of a half-run
    // batch.
    Publish();
}

void CRoomSession::Publish()
{
    std::lock_guard<std::mutex> lock(m_viewLock);
    m_view.context = OwnContext();
    m_view.joined = m_joined;
}

void CRoomSession::SetSink(IRoomSink* sink)
{
    Post([this, sink] { m_sink = sink; });
}

void CRoomSession::SetUserRecord(const RoomUserRecord& record)
{
    Post([this, record] { m_own = record; });
}

void CRoomSession::SetUserExtra(const RoomUserExtra& record)
{
    Post([this, record] { m_extra = record; });
}

void CRoomSession::SetClientVersion(LONG value)
{
    Post([this, value] { m_clientVersion = value; });
}

void CRoomSession::SetClientValue(LONG value)
{
    Post([this, value] { m_clientValue = value; });
}

void CRoomSession::SetLoginValue(LONG value)
{
    Post([this, value] { m_loginValue = value; });
}

void CRoomSession::SetKeepAliveValues(LONG first, LONG second)
{
    Post([this, first, second] {
        m_keepAliveFirst = first;
        m_keepAliveSecond = second;
    });
}

LONG CRoomSession::EnterRoom(DWORD address, LONG roomId, LONG port, LONG enterValue, const RoomLoginRecord* record)
{
    // One command with everything the enter sets, posted before the connect
    // can report: the login step that follows sees all of it or none.
    bool hasRecord = record != nullptr;
    // Copied now because the caller's record may be gone by the time the command runs.
    RoomLoginRecord login = record ? *record : RoomLoginRecord{};
    Post([=, this] {
        // A null record keeps the login record of an earlier enter.
        if (hasRecord)
            m_login = login;
        m_enterValue = enterValue;
        m_roomId = roomId;
        m_address = address;
        m_port = port;
        m_keepAliveTime = Now();
        m_reconnectCount = 0;
    });
    return m_transport.Connect(address, port) ? 1 : 0;
}

// Returns 1 only when joined and the Quit was sent; the Leave's own outcome is not reported. When
// not joined it returns 0 but still disconnects and runs the queued commands.
LONG CRoomSession::LeaveRoom(LONG roomId, LONG value)
{
    LONG result = 0;
    View view;
    {
        std::lock_guard<std::mutex> lock(m_viewLock);
        view = m_view;
    }
    if (view.joined) {
        if (SendPacket(BuildQuit(view.context, roomId, value), RoomMessage::Quit)) {
            SendPacket(BuildLeave(view.context), RoomMessage::Leave);
            result = 1;
        }
        // Posted rather than assigned, since the network thread may still own m_joined here;
        // RunCommands below applies it after the disconnect.
        Post([this] { m_joined = false; });
    }
    // Whatever reached the server, a left session must not enter again by
    // itself when its connection comes back.
    m_transport.Disconnect();
    // No network thread runs now: this thread owns the state.
    RunCommands();
    return result;
}

void CRoomSession::ChangeServer(LONG roomId, DWORD address, LONG port)
{
    Post([=, this] {
        // Compared when the command runs, so an EnterRoom posted earlier already counts and a
        // change meant for another room is ignored.
        if (roomId == m_roomId)
            m_transport.Redirect(address, port);
    });
}

void CRoomSession::Close()
{
    View view;
    {
        std::lock_guard<std::mutex> lock(m_viewLock);
        view = m_view;
    }
    m_closing = true;
    if (view.joined) {
        auto leave = BuildLeave(view.context);
        // Goes straight to the transport because SendBytes refuses everything once m_closing is
        // set.
        m_transport.Send(leave.data(), static_cast<int>(leave.size()), ToWord(RoomMessage::Leave));
    }
}

RoomPacketContext CRoomSession::Context() const
{
    std::lock_guard<std::mutex> lock(m_viewLock);
    return m_view.context;
}

bool CRoomSession::Joined() const
{
    std::lock_guard<std::mutex> lock(m_viewLock);
    return m_view.joined;
}

RoomPacketContext CRoomSession::OwnContext() const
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
    // The size check must precede the read of the message id at byte 4 of the header.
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
    return SendPacket(BuildWord4Packet(OwnContext(), id, word4), id);
}

BOOL CRoomSession::LoginStep()
{
    const RoomUserRecord& own = m_own;
    const RoomUserExtra& extra = m_extra;
    const RoomLoginRecord& login = m_login;
    LONG roomId = m_roomId;
    if (!m_joined) {
        // The join goes out in two writes, header then body; their outcome
        // shows in the login that follows.
        auto join = BuildJoin(OwnContext(), roomId, m_reconnectCount, m_enterValue, own, login);
        // The join is built before m_sessionId is set below, so its header carries the previous
        // session id (0 on a first enter), while the login's header carries the user id.
        SendPacket(join.header, RoomMessage::Join);
        SendPacket(join.body, RoomMessage::Join);
        // Extra data left from another user is not sent: its userId must match the current record.
        if (extra.namesFlag && extra.userId == own.userId) {
            auto names = BuildJoinNames(OwnContext(), own.userId, roomId, extra);
            SendPacket(names.header, RoomMessage::JoinNames);
            SendPacket(names.body, RoomMessage::JoinNames);
        }
        // Set without waiting for a reply or checking the writes. A later LoginStep then sends
        // only the login, not a second join.
        m_joined = true;
        m_sessionId = own.userId;
        // Lets requests from the caller's thread use the new session id at once, without waiting
        // for the next command batch.
        Publish();
    }
    if (SendPacket(BuildLogin(OwnContext(), roomId, m_loginValue, login), RoomMessage::Login)) {
        m_loginRetry = kLoginSent;
        return TRUE;
    }
    m_loginRetry = kLoginToRetry;
    return FALSE;
}

void CRoomSession::OnIdle()
{
    RunCommands();
    DWORD now = Now();
    // Unsigned subtraction survives the clock wrapping: from 0xFFFFFFFB to 5 gives 10.
    if (now - m_keepAliveTime < m_settings.keepAliveMs)
        return;
    if (m_joined) {
        // A failed login is retried once per keep-alive interval, ahead of the keep-alive itself.
        if (m_loginRetry != kLoginSent)
            LoginStep();
        // Incremented before use, so the first keep-alive carries 1; a failed send still uses up
        // its number.
        LONG counter = ++m_keepAliveCounter;
        SendPacket(BuildKeepAlive(OwnContext(), counter, m_roomId, m_keepAliveFirst, m_keepAliveSecond),
                   RoomMessage::KeepAlive);
    }
    // Restarted even when not joined, so a join made between ticks waits out the rest of the
    // interval before its first keep-alive.
    m_keepAliveTime = now;
}
