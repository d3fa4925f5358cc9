// The room window's requests with a fixed layout of their own (everything
// but the room request 0x200D). Each builder gives the whole packet, or an
// empty one when its arguments are refused; nothing is then sent.
#pragma once

#include "room_packet.h"

// 0x2003, 584 bytes; refused above 512 bytes of chat record.
std::vector<BYTE> BuildChat(const RoomPacketContext& context, const void* record, LONG length, LONG roomId,
                            LONG target, LONG secondTarget, DWORD tick);
// 0x2004, 44 + length; refused above 64 bytes.
std::vector<BYTE> BuildRoomPassword(const RoomPacketContext& context, const char* text, LONG length, LONG roomId);
// Header-only requests with word 4 set (0x2005, 0x2008, 0x1FFF).
std::vector<BYTE> BuildWord4Request(const RoomPacketContext& context, RoomMessage id, LONG word4);
// Kick, mute (140 bytes) and unmute (148 bytes): word 4 is the record's int32 at offset 4.
std::vector<BYTE> BuildUserCommand(const RoomPacketContext& context, RoomMessage id, const void* record, size_t size);
// 0x2007, 412 bytes: 92 values.
std::vector<BYTE> BuildSettings2007(const RoomPacketContext& context, const LONG* values);
// 0x2009: the data in a field of 1024 bytes (kind 4) or 512, a text kind's
// UTF-16 as UTF-8, every other kind's bytes unchanged (room_data_kinds.h);
// refused when the data has more bytes than the field.
std::vector<BYTE> BuildData(const RoomPacketContext& context, const void* data, LONG byteLength, LONG roomId,
                            LONG kind, LONG value);
// 0x2010, 60 bytes: word 4 is the record's first int32.
std::vector<BYTE> BuildRequest2010(const RoomPacketContext& context, const void* record);
// A record of `size` bytes after the header, word 4 the room (0x1FFE, 0x2019, 0x1FFC).
std::vector<BYTE> BuildRoomRecordRequest(const RoomPacketContext& context, RoomMessage id, LONG roomId,
                                         const void* record, size_t size);
// 0x1FF9: words 4 and 5.
std::vector<BYTE> BuildQueryUserIp(const RoomPacketContext& context, LONG value, LONG secondValue);
// 0x2011 and 0x2012, 56 bytes: word 4 the value, then three int32.
std::vector<BYTE> BuildThreeValueRequest(const RoomPacketContext& context, RoomMessage id, LONG value,
                                         const LONG* values);
// 0x2014 (on 1) or 0x2015 (on 0); refused unless sessionId is the session's.
std::vector<BYTE> BuildInvisible(const RoomPacketContext& context, LONG roomId, LONG sessionId, LONG on);
// 0x2016, 56 bytes: word 4 the session's room.
std::vector<BYTE> BuildFindUser(const RoomPacketContext& context, LONG userId);
// 0x1FFA, 72 + length; refused above 1976 bytes of data.
std::vector<BYTE> BuildTempManager(const RoomPacketContext& context, LONG value, const void* data, LONG length);
