// The opening requests of the hall's TCP streams (room list 8209, event
// stream 8215, package stream 8213, account stream 8214) and the requests of
// the service connection (24577 open, 24578 send, 24580 close).
#pragma once

#include "wintypes.h"

#include <string>
#include <string_view>
#include <vector>

std::vector<BYTE> BuildRoomListOpen(LONG userId, LONG lastVersion, LONG listValue, LONG clientVersion);
std::vector<BYTE> BuildEventStreamOpen(LONG streamUserId, LONG clientVersion);
std::vector<BYTE> BuildPackageStreamOpen(LONG userId, LONG clientVersion);
// Body: AccountStreamJson and a NUL.
std::vector<BYTE> BuildAccountStreamOpen(LONG streamUserId, LONG clientVersion, std::string_view signText);
// {"userid": id, "sign": text} written with four-space indentation, then
// every space removed (also inside the sign text).
std::string AccountStreamJson(LONG streamUserId, std::string_view signText);

// The values of one service request (CCarrow::SetServiceRequest(Ex)).
struct ServiceRequestValues {
    LONG a = 0;
    LONG b = 0;
    LONG c = 0; // a 16-bit value on the wire
    LONG d = 0; // 0 for the first form
    std::string text; // at most 128 bytes
};

std::vector<BYTE> BuildServiceOpen(LONG userId, std::string_view text);
std::vector<BYTE> BuildServiceSend(LONG userId, LONG session, const ServiceRequestValues& values);
std::vector<BYTE> BuildServiceClose(LONG userId, LONG session);
