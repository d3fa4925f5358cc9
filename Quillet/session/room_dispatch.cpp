// The receive dispatch: connection events and frames by message id.
#include "room_frame.h"

#include "codec/received_records.h"

// Takes both kinds of input: a null frame with length 0 is a connection event whose number is in
// id, and anything else is a received frame, whose message id is read from its header instead.
void CRoomSession::OnPacket(const BYTE* frame, int length, LONG id)
{
    // Runs before the input is looked at, so what it changes in the session already holds for this
    // packet, and it runs even when the packet is dropped below.
    RunCommands();
    if (!frame) {
        if (length == 0)
            OnConnectEvent(id);
        return;
    }
    // Frame::bodyLength subtracts the header size in unsigned arithmetic, so a shorter frame would
    // wrap round to a huge body length.
    if (length < kPacketHeaderSize)
        return;
    OnFrame({frame, static_cast<size_t>(length), PacketHeader::Read(frame)});
}

void CRoomSession::OnConnectEvent(LONG id)
{
    if (id < 0) {
        Notify([&](IRoomSink& s) { s.OnEnterResult(kConnectFailed, m_roomId); });
        return;
    }
    // A positive id means the connection is back. The count also makes WalkItems skip repeated
    // items from now on. An id of 0 goes straight to LoginStep.
    if (id > 0) {
        // Back after a loss: enter again from the join.
        ++m_reconnectCount;
        m_joined = false;
        Publish();
    }
    LoginStep();
}

void CRoomSession::OnFrame(const Frame& f)
{
    LONG roomId = m_roomId;
    LONG result = f.word(3);
    size_t body = f.bodyLength();
    switch (f.id()) {
    case RoomMessage::Login:
        return OnLoginFrame(f);
    case RoomMessage::Join:
        return OnJoinFrame(f);
    // Replies with a result report it first and then walk the items carried in the same frame.
    case RoomMessage::KickUser:
        Notify([&](IRoomSink& s) { s.OnKickResult(result, roomId); });
        return WalkItems(f, false);
    case RoomMessage::Data:
        Notify([&](IRoomSink& s) { s.OnSendDataResult(result, roomId); });
        return WalkItems(f, false);
    case RoomMessage::MuteUser:
        Notify([&](IRoomSink& s) { s.OnMuteResult(result, roomId); });
        return WalkItems(f, false);
    case RoomMessage::Chat:
        Notify([&](IRoomSink& s) { s.OnChatResult(result, roomId); });
        return WalkItems(f, false);
    case RoomMessage::AfterEnter:
        return OnAfterEnterFrame(f);
    case RoomMessage::Request1FFF:
    case RoomMessage::Leave:
    case RoomMessage::KeepAlive:
    case RoomMessage::Request2005:
    case RoomMessage::Settings2007:
    case RoomMessage::Quit:
    case RoomMessage::Request2010:
        return WalkItems(f, false);
    case RoomMessage::RoomParams:
        Notify([&](IRoomSink& s) { s.OnRoomParams(m_address, roomId, m_port); });
        return;
    case RoomMessage::RoomPassword:
        Notify([&](IRoomSink& s) { s.OnPasswordResult(result); });
        return;
    case RoomMessage::RoomEvent2013:
        Notify([&](IRoomSink& s) { s.OnRoomEvent2013(); });
        return;
    case RoomMessage::ServerChanged:
        Notify([&](IRoomSink& s) { s.OnServerChanged(result, roomId); });
        return;
    case RoomMessage::ServerTimer:
        // The second value counts down from 300: a word 9 of 120 is reported as 180, and anything
        // above 300 gives a negative number.
        Notify([&](IRoomSink& s) { s.OnServerTimer(f.word(8), 300 - f.word(9)); });
        return;
    case RoomMessage::QueryUserIp:
        if (body >= 4)
            Notify([&](IRoomSink& s) { s.OnUserIp(f.body(), static_cast<LONG>(body)); });
        return;
    case RoomMessage::SetTempManager:
        // The first 16 body bytes are left out of the report, so a body of exactly 16 reports a
        // length of 0.
        if (body >= 16)
            Notify([&](IRoomSink& s) { s.OnTempManagerResult(f.body() + 16, static_cast<LONG>(body - 16)); });
        return;
    case RoomMessage::RoomState:
        if (body >= 16)
            Notify([&](IRoomSink& s) { s.OnRoomState(f.body(), static_cast<LONG>(body)); });
        return;
    case RoomMessage::MicRequest:
        if (body >= 20)
            Notify([&](IRoomSink& s) { s.OnMicRequestResult(f.body(), static_cast<LONG>(body)); });
        return;
    case RoomMessage::InvisibleOn:
    case RoomMessage::InvisibleOff:
        return OnInvisibleFrame(f);
    case RoomMessage::FindUser:
        return OnFindUserFrame(f);
    case RoomMessage::RoomNotify:
        return OnNotifyFrame(f);
    default:
        return; // requests the server echoes, and ids the room side does not know
    }
}

void CRoomSession::OnLoginFrame(const Frame& f)
{
    LONG roomId = m_roomId;
    LONG result = f.word(3);
    // A refused login is only reported: nothing is sent, m_loggedIn stays as it was and the items
    // are not walked.
    if (result != 0) {
        Notify([&](IRoomSink& s) { s.OnEnterResult(result, roomId); });
        return;
    }
    SendWord4(RoomMessage::AfterEnter, roomId);
    Notify([&](IRoomSink& s) { s.OnEnterResult(0, roomId); });
    SendWord4(RoomMessage::RoomState, roomId);
    // Set before the items are walked; while it is set, a join reply no longer replaces the own
    // user id.
    m_loggedIn = true;
    WalkItems(f, true);
}

void CRoomSession::OnJoinFrame(const Frame& f)
{
    if (!m_loggedIn)
        m_own.userId = f.word(2);
    WalkItems(f, false);
}

// Second link of the entry chain: the login reply sends AfterEnter, and the reply to that sends
// Request1FFF.
void CRoomSession::OnAfterEnterFrame(const Frame& f)
{
    SendWord4(RoomMessage::Request1FFF, m_roomId);
    WalkItems(f, false);
}

void CRoomSession::OnInvisibleFrame(const Frame& f)
{
    RoomInvisibleResult r{};
    r.roomId = m_roomId;
    r.sessionId = m_sessionId;
    r.flag = f.id() == RoomMessage::InvisibleOn ? 1 : 0;
    // Only the low byte fits the record, so a word 3 of 0x101 is reported as 1.
    r.result = LOBYTE(static_cast<DWORD>(f.word(3)));
    Notify([&](IRoomSink& s) { s.OnInvisibleResult(&r); });
}

void CRoomSession::OnFindUserFrame(const Frame& f)
{
    LONG error = f.word(3);
    if (error != 0) {
        Notify([&](IRoomSink& s) { s.OnFindUserResult(error, nullptr); });
        return;
    }
    // The conversion reads a full 172-byte record, so a shorter body is dropped without any
    // report.
    if (f.bodyLength() < sizeof(RoomUserRecord))
        return;
    CopyWithWideTexts(m_record, f.body(), sizeof(RoomUserRecord), kUserTexts);
    Notify([&](IRoomSink& s) { s.OnFindUserResult(0, reinterpret_cast<const RoomUserRecord*>(m_record)); });
}
