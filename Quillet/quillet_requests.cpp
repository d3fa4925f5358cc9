// The facade's requests: each builds its packet from the session's header
// values and sends it on the caller's thread.
#include "quillet.h"

#include "codec/room_requests.h"
#include "codec/room_sub_requests.h"
#include "session/room_session_socket.h"

namespace {

// Without a session: `withoutSession`, nothing sent.
template <class Build>
LONG Request(CRoomSessionSocket* socket, LONG withoutSession, Build build)
{
    // The test comes first because Session() is called through this pointer. The build callable is
    // not run on this path either, so the caller's record is not read when there is no session.
    if (!socket)
        return withoutSession;
    CRoomSession& session = socket->Session();
    // The packet is built first, as the argument of SendRequest, and what SendRequest returns goes
    // back to the caller unchanged. The builder gets the session beside the header context for the
    // few requests that need its clock or its room id; the others leave that parameter unnamed.
    return session.SendRequest(build(session.Context(), session));
}

using Context = const RoomPacketContext&;

} // namespace

// The methods from here to SendRequest1FFF return 1 without a session, while those from SendGift
// on return 0, so a caller cannot use one common test for "nothing was sent". Keep each method's
// value when changing it, since callers see it directly.
LONG CQuillet::SendChat(const void* record, LONG length, LONG roomId, LONG target, LONG secondTarget)
{
    // The arguments are captured by reference, which holds only because Request runs the callable
    // before it returns. Keeping the callable for a later send would leave it with dangling
    // references.
    return Request(m_session, 1, [&](Context c, CRoomSession& s) {
        return BuildChat(c, record, length, roomId, target, secondTarget, s.Now());
    });
}

LONG CQuillet::SetRoomPassword(const char* text, LONG length, LONG roomId)
{
    return Request(m_session, 1, [&](Context c, auto&) { return BuildRoomPassword(c, text, length, roomId); });
}

LONG CQuillet::SendRequest2005(LONG value, LONG)
{
    return Request(m_session, 1, [&](Context c, auto&) { return BuildWord4Request(c, RoomMessage::Request2005, value); });
}

// There is no room parameter because the record carries the room at offset 4, from where it
// becomes header word 4. The size passed on is that of the whole record, 140 bytes.
LONG CQuillet::KickUser(const RoomUserCommand* record)
{
    return Request(m_session, 1, [&](Context c, auto&) {
        return BuildUserCommand(c, RoomMessage::KickUser, record, sizeof(RoomUserCommand));
    });
}

// Only a pointer is passed on, without a count, so the caller's array must hold as many values as
// BuildSettings2007 reads.
LONG CQuillet::SendSettings2007(const LONG* values)
{
    return Request(m_session, 1, [&](Context c, auto&) { return BuildSettings2007(c, values); });
}

LONG CQuillet::SendData(const void* data, LONG byteLength, LONG roomId, LONG kind, LONG value)
{
    return Request(m_session, 1, [&](Context c, auto&) { return BuildData(c, data, byteLength, roomId, kind, value); });
}

// Takes the same record type as KickUser; the message id alone tells the server which command it
// is.
LONG CQuillet::MuteUser(const RoomUserCommand* record)
{
    return Request(m_session, 1, [&](Context c, auto&) {
        return BuildUserCommand(c, RoomMessage::MuteUser, record, sizeof(RoomUserCommand));
    });
}

// The unmute record is 148 bytes, 8 more than the kick and mute record, so it needs its own type
// here. Passing sizeof(RoomUserCommand) would leave out its last 8 bytes.
LONG CQuillet::UnmuteUser(const RoomUnmuteCommand* record)
{
    return Request(m_session, 1, [&](Context c, auto&) {
        return BuildUserCommand(c, RoomMessage::UnmuteUser, record, sizeof(RoomUnmuteCommand));
    });
}

LONG CQuillet::SendRequest2010(const void* record)
{
    return Request(m_session, 1, [&](Context c, auto&) { return BuildRequest2010(c, record); });
}

// The session also sends this message by itself after an accepted login. The server's reply to it
// makes the session send Request1FFF, so a call from outside sets off that step again.
LONG CQuillet::SendAfterEnter(LONG roomId)
{
    return Request(m_session, 1, [&](Context c, auto&) { return BuildWord4Request(c, RoomMessage::AfterEnter, roomId); });
}

LONG CQuillet::SendRequest1FFF(LONG value)
{
    return Request(m_session, 1, [&](Context c, auto&) { return BuildWord4Request(c, RoomMessage::Request1FFF, value); });
}

LONG CQuillet::SendGift(LONG roomId, const void* gift, LONG flag)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildGift(c, roomId, gift, flag); });
}

// The context is named ctx here because c is already one of the request's own values.
LONG CQuillet::RoomRequest2(LONG roomId, LONG a, LONG b, LONG c, LONG, LONG)
{
    return Request(m_session, 0, [&](Context ctx, auto&) { return BuildRequest2(ctx, roomId, a, b, c); });
}

LONG CQuillet::RoomRequest4(LONG roomId, const void* record)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildRequest4(c, roomId, record); });
}

LONG CQuillet::RoomRequest5(LONG roomId, const void* record)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildRequest5(c, roomId, record); });
}

LONG CQuillet::RoomRequest3(LONG roomId, LONG value)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildRequest3(c, roomId, value); });
}

// A const void* carries no size, so the 16 is given as a literal and the caller's record must be
// at least that long. The reply reaches OnMicRequestResult only when its body has 20 bytes or
// more.
LONG CQuillet::MicRequest(LONG roomId, const void* record)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildRoomRecordRequest(c, RoomMessage::MicRequest, roomId, record, 16);
    });
}

// Uses the same builder as MicRequest, but takes the length from the record type, 32 bytes, so it
// follows the struct if that changes.
LONG CQuillet::SendAVReport(LONG roomId, const RoomAVReport* record)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildRoomRecordRequest(c, RoomMessage::AVReport, roomId, record, sizeof(RoomAVReport));
    });
}

LONG CQuillet::SetRoomTime(LONG roomId, const void* record)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildRoomRecordRequest(c, RoomMessage::SetRoomTime, roomId, record, 16);
    });
}

// Shares its builder with AddToBlacklist; only the sub-request id differs, so a change to the
// builder affects both.
LONG CQuillet::SetManager(LONG roomId, LONG value, LONG b)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildManagerRequest(c, RoomRequestSub::SetManager, roomId, value, b);
    });
}

LONG CQuillet::QueryUserIp(LONG value, LONG secondValue)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildQueryUserIp(c, value, secondValue); });
}

LONG CQuillet::ExchangePoints(LONG roomId, LONG value)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildExchangePoints(c, roomId, value); });
}

LONG CQuillet::RoomRequest8(LONG roomId, const void* record)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildRequest8(c, roomId, record); });
}

LONG CQuillet::SendRequest2011(LONG value, const LONG* values)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildThreeValueRequest(c, RoomMessage::Request2011, value, values);
    });
}

LONG CQuillet::TransferUsers(LONG value, const LONG* values)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildThreeValueRequest(c, RoomMessage::TransferUsers, value, values);
    });
}

// Builds a horn only for the room the session is in. With the session in room 7 and a call for
// room 8, BuildHorn is not run and SendRequest gets an empty vector.
LONG CQuillet::SendHorn(const WCHAR* text, LONG byteLength, LONG roomId, LONG a, LONG b)
{
    return Request(m_session, 0, [&](Context c, CRoomSession& s) {
        return roomId == s.RoomId() ? BuildHorn(c, text, byteLength, roomId, a, b) : std::vector<BYTE>{};
    });
}

// Has the same room test as SendHorn. It matters for the answer too: OnInvisibleFrame fills in the
// session's own room id, not one read from the reply.
LONG CQuillet::SetInvisible(LONG roomId, LONG sessionId, LONG on)
{
    return Request(m_session, 0, [&](Context c, CRoomSession& s) {
        return roomId == s.RoomId() ? BuildInvisible(c, roomId, sessionId, on) : std::vector<BYTE>{};
    });
}

// The answer comes later through OnFindUserResult, either as an error with a null user or as error
// 0 with a full record.
LONG CQuillet::FindUser(LONG userId)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildFindUser(c, userId); });
}

LONG CQuillet::SetTempManager(LONG value, const void* data, LONG length)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildTempManager(c, value, data, length); });
}

LONG CQuillet::UpdateUserInfo(const void* record)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildUpdateUserInfo(c, record); });
}

LONG CQuillet::AddToBlacklist(LONG roomId, LONG value, LONG b)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildManagerRequest(c, RoomRequestSub::AddToBlacklist, roomId, value, b);
    });
}

LONG CQuillet::QueryPropVersion(LONG)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildBareRequest(c, RoomRequestSub::QueryPropVersion, 0); });
}

LONG CQuillet::RequestPropCatalogue(LONG)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildBareRequest(c, RoomRequestSub::RequestPropCatalogue, 0);
    });
}

// The builder takes the argument before the data and its length, unlike this method's own
// parameter order.
LONG CQuillet::SendPaperCrane(LONG roomId, const void* data, LONG length, LONG argument)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildDataRequest(c, RoomRequestSub::PaperCrane, roomId, argument, data, length);
    });
}

LONG CQuillet::RoomRequest26(LONG roomId, const void* data, LONG length)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildDataRequest(c, RoomRequestSub::Request26, roomId, 0, data, length);
    });
}

LONG CQuillet::RoomRequest27(LONG roomId, const char* text, LONG length)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildTextRequest(c, RoomRequestSub::Request27, roomId, 0, text, length);
    });
}

LONG CQuillet::GrabStarRequest31(LONG roomId, const char* text, LONG length)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildTextRequest(c, RoomRequestSub::GrabStar31, roomId, 0, text, length);
    });
}

// Only the low 16 bits of the value are sent: 65541 goes out as 5 and -1 as 65535. A larger number
// is therefore cut, not refused.
LONG CQuillet::SendFireworks(LONG roomId, const char* text, LONG length, LONG value)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildTextRequest(c, RoomRequestSub::Fireworks, roomId, LOWORD(static_cast<DWORD>(value)), text, length);
    });
}

LONG CQuillet::SetStage(LONG roomId, const char* text, LONG length)
{
    return Request(m_session, 0, [&](Context c, auto&) {
        return BuildTextRequest(c, RoomRequestSub::SetStage, roomId, 0, text, length);
    });
}

LONG CQuillet::GrabStarRequest24(LONG value)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildBareRequest(c, RoomRequestSub::GrabStar24, value); });
}

LONG CQuillet::GrabStarRequest25(LONG value)
{
    return Request(m_session, 0, [&](Context c, auto&) { return BuildBareRequest(c, RoomRequestSub::GrabStar25, value); });
}
