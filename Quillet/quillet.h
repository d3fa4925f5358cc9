// Quillet: the library through which the main program talks to one room
// server. The facade is made and freed by the two exports and owns at most
// one room session; every operation is forwarded to it, and what the server
// says comes back through IRoomSink on the session's network thread.
//
// Without a session, the operations from EnterRoom to SendRequest1FFF answer
// 1 and the later ones 0, and nothing is sent. Senders answer 1 when the
// packet went to the connection and 0 when it was refused or could not be
// sent; a send blocks for at most about 3 seconds.
#pragma once

#include "room_sink.h"

#define QUILLET_API __attribute__((visibility("default")))

class CRoomSessionSocket;
struct QuilletSettings;

class CQuillet {
public:
    CQuillet() = default;
    CQuillet(const CQuillet&) = delete;
    CQuillet& operator=(const CQuillet&) = delete;
    // Not a slot of the table: a facade made in place ends its session too.
    ~CQuillet();

    // 0 when the session was made; -1 when one exists or it cannot be made.
    virtual LONG CreateSession();
    // Leaves the room when joined, stops the network thread and frees the session.
    virtual void DestroySession();
    virtual void SetSink(IRoomSink* sink);
    virtual void SetUserRecord(const RoomUserRecord* record);
    virtual void SetUserExtra(const RoomUserExtra* record);
    virtual void SetClientVersion(LONG value);
    virtual void SetClientValue(LONG value);
    virtual void SetLoginValue(LONG value);
    virtual void SetKeepAliveValues(LONG first, LONG second);

    // IPv4 address in network order, port in host order. 1 when connecting
    // and entering started; the outcome arrives as IRoomSink::OnEnterResult.
    virtual LONG EnterRoom(DWORD address, LONG roomId, LONG port, LONG enterValue, const RoomLoginRecord* record);
    // Quit and leave; the connection ends and is not made again until the next EnterRoom.
    virtual LONG LeaveRoom(LONG roomId, LONG value);
    // record: the caller's chat record of `length` bytes, at most 512.
    virtual LONG SendChat(const void* record, LONG length, LONG roomId, LONG target, LONG secondTarget);
    virtual LONG SetRoomPassword(const char* text, LONG length, LONG roomId);
    virtual LONG SendRequest2005(LONG value, LONG ignored);
    virtual LONG KickUser(const RoomUserCommand* record);
    // values: 92 int32 values.
    virtual LONG SendSettings2007(const LONG* values);
    // data: `byteLength` bytes; UTF-16 text for kinds 0, 1 and 4, which go
    // as UTF-8, the kind's own record for the others, which go unchanged
    // (codec/room_data_kinds.h).
    virtual LONG SendData(const void* data, LONG byteLength, LONG roomId, LONG kind, LONG value);
    virtual LONG MuteUser(const RoomUserCommand* record);
    virtual LONG UnmuteUser(const RoomUnmuteCommand* record);
    // record: 16 bytes; its first int32 goes into header word 4.
    virtual LONG SendRequest2010(const void* record);
    virtual LONG SendAfterEnter(LONG roomId);
    virtual LONG SendRequest1FFF(LONG value);

    // gift: the caller's gift record; its size is the sum of its first two uint16.
    virtual LONG SendGift(LONG roomId, const void* gift, LONG flag);
    virtual LONG RoomRequest2(LONG roomId, LONG a, LONG b, LONG c, LONG ignored1, LONG ignored2);
    // record: its size is the sum of its first two uint16, at most 4036.
    virtual LONG RoomRequest4(LONG roomId, const void* record);
    // record: its size is its first uint16, at most 4036.
    virtual LONG RoomRequest5(LONG roomId, const void* record);
    virtual LONG RoomRequest3(LONG roomId, LONG value);
    // record: 16 bytes.
    virtual LONG MicRequest(LONG roomId, const void* record);
    virtual LONG SendAVReport(LONG roomId, const RoomAVReport* record);
    // record: 16 bytes.
    virtual LONG SetRoomTime(LONG roomId, const void* record);
    virtual LONG SetManager(LONG roomId, LONG value, LONG b);
    virtual LONG QueryUserIp(LONG value, LONG secondValue);
    virtual LONG ExchangePoints(LONG roomId, LONG value);
    // record: its size is its first uint16.
    virtual LONG RoomRequest8(LONG roomId, const void* record);
    // values: three int32.
    virtual LONG SendRequest2011(LONG value, const LONG* values);
    virtual LONG TransferUsers(LONG value, const LONG* values);
    // The next reconnect goes to the new server; nothing is sent.
    virtual void ChangeServer(LONG roomId, DWORD address, LONG port);
    virtual LONG SendHorn(const WCHAR* text, LONG byteLength, LONG roomId, LONG a, LONG b);
    // on: 1 hide, 0 show.
    virtual LONG SetInvisible(LONG roomId, LONG sessionId, LONG on);
    virtual LONG FindUser(LONG userId);
    virtual LONG SetTempManager(LONG value, const void* data, LONG length);
    // record: its size is its first uint16.
    virtual LONG UpdateUserInfo(const void* record);
    virtual LONG AddToBlacklist(LONG roomId, LONG value, LONG b);
    virtual LONG QueryPropVersion(LONG ignored);
    virtual LONG RequestPropCatalogue(LONG ignored);
    // data: the JSON request of the gift, horn and package features.
    virtual LONG SendPaperCrane(LONG roomId, const void* data, LONG length, LONG argument);
    virtual LONG RoomRequest26(LONG roomId, const void* data, LONG length);
    // Texts of `length` bytes, sent with one NUL added.
    virtual LONG RoomRequest27(LONG roomId, const char* text, LONG length);
    virtual LONG GrabStarRequest31(LONG roomId, const char* text, LONG length);
    virtual LONG SendFireworks(LONG roomId, const char* text, LONG length, LONG value);
    virtual LONG SetStage(LONG roomId, const char* text, LONG length);
    virtual LONG GrabStarRequest24(LONG value);
    virtual LONG GrabStarRequest25(LONG value);

    // CreateSession with other waits (tests).
    LONG CreateSessionWithSettings(const QuilletSettings& settings);

private:
    CRoomSessionSocket* m_session = nullptr;
};

extern "C" {
// A new facade with no session, or null when memory is exhausted.
QUILLET_API CQuillet* CreateQuilletObject();
// DestroySession, then frees the facade; null is ignored.
QUILLET_API void ReleaseQuilletObject(CQuillet* quillet);
}
