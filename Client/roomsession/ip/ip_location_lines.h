// The answer of an IP location lookup and the line the room shows for it.
#pragma once

#include "cstring.h"
#include "room_user_record.h"

#include <optional>

struct IpLookupResult {
    int userId = 0;
    WCHAR address[64] = {}; // dotted text, cut to 63 units
    WCHAR place[256] = {};  // cut to 255 units; empty when the lookup failed
    int mode = 0;           // the lookup's mode as the library reports it
};

// A copy of a callback's texts; null texts are empty.
IpLookupResult MakeIpLookupResult(int userId, const WCHAR* address, const WCHAR* place, int mode);

// The four bytes of a network-order address in memory order: "a.b.c.d".
CString FormatIpv4(DWORD networkOrderAddress);
// Up to and including the last '.', then "*"; without a '.', "*".
CString MaskAddress(const CString& address);

constexpr const char16_t* kUnknownAddressLine = u"用户地址不明";

// The line of a found place; user is the room's record of the user, null
// when the user has left. The user's name and the place are escaped.
CString IpLocationLine(const IpLookupResult& result, const RoomUserRecord* user);
