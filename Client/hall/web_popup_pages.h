// The pages the web popups show: each popup's address from the link
// settings of diy.ini, whether it is signed with the member's sign text, and
// the registration page's own sign.
#pragma once

#include "cstring.h"

#include <array>

enum class WebPopupKind {
    Register,
    ChangeName,
    StoreMoney,
    ChangeBean,
    BlackList,
    SetManager,
    RoomModify,
    ShowUpdate,
    RoomFull,
    IconExplain,
};

// What a popup was opened for.
struct WebPopupValues {
    int mode = 0;           // the profile popup: 1 changes the password
    LONG roomId = 0;        // the room popups
    LONG userId = 0;
    bool hasRoomId = false; // the room-picture popup: its room window exists
    CString registerSign;   // the registration popup
};

struct WebPopupPage {
    CString address; // before signing
    bool signed_ = true;
    CString afterSign; // appended after the sign
    // The address the page view navigates to.
    CString Url() const;
};

WebPopupPage WebPopupPageFor(WebPopupKind kind, const WebPopupValues& values);

// The 84-byte record behind the registration sign: the client id as decimal
// text at 0, the UTC hour "%y-%m-%d %H" at 64, the partner byte as a 32-bit
// little-endian number at 80.
using RegisterRecord = std::array<BYTE, 84>;
RegisterRecord MakeRegisterRecord(int clientId, int partnerByte, long long utcSeconds);
// The record enciphered with the saved-password cipher, in hexadecimal.
CString RegisterSign(const RegisterRecord& record);
