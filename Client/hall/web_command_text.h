// The two grammars of web commands, read without a window: room links
// ("zwlive://EnterRoom/?roomid=...") and user commands
// ("zwlive://userinfo?..."), with the hexadecimal UTF-8 form that pages use
// for names and passwords.
#pragma once

#include "cstring.h"
#include "wintypes.h"

// Values of a room link; 0 or empty when a key is missing.
struct RoomLinkValues {
    DWORD roomId = 0;
    LONG partnerCode = 0;
    LONG channelId = 0;
    DWORD address = 0;       // "ip=", network order
    DWORD areaTwoAddress = 0; // "ipc="
    LONG port = 0;
    LONG areaTwoPort = 0;     // "portc="
    LONG roomKind = 0;
    BOOL invisible = FALSE;   // "isys=" present, whatever its value
    CString gameName;         // lower case
    LONG gameId = 0;

    // The "ipc=" pair in network area 2 when it names an address, else the "ip=" pair.
    DWORD AddressFor(int networkArea) const { return networkArea == 2 && areaTwoAddress ? areaTwoAddress : address; }
    LONG PortFor(int networkArea) const { return networkArea == 2 && areaTwoAddress ? areaTwoPort : port; }
};

RoomLinkValues ParseRoomLink(const CString& text);

enum class UserCommandKind { None, Login, ThirdLogin, UserInfo, StoreMoney, ExchangePean, ChangeRoom };

struct UserCommand {
    UserCommandKind kind = UserCommandKind::None;
    CString name, password;  // Login; name also ChangeRoom
    CString json;            // ThirdLogin; empty: nothing to do
    LONG result = 0;
    CString nick, image;     // UserInfo
    LONG userId = 0, sex = -1;
    LONG dotMoney = 0, storeMoney = 0, goldenPean = 0;
};

UserCommand ParseUserCommand(const CString& text);

// Two hexadecimal digits per byte, the bytes read as UTF-8; more than 2046
// digits give an empty text.
CString DecodeHexUtf8(const CString& digits);

// A decimal number that stops at the first non-digit (leading blanks and a
// sign allowed), as _wtoi reads it.
LONG ReadDecimal(const CString& text);
