// The room window as the gift windows see it: its chat lines, its users,
// its send path to the room server and the dialogs it opens.
#pragma once

#include "cstring.h"
#include "gift_request.h"
#include "prop_records.h"

#include <string>
#include <vector>

class CWnd;

class IGiftRoom {
public:
    virtual ~IGiftRoom() = default;
    // The room window itself: the parent of the gift dialogs.
    virtual CWnd* RoomWindow() = 0;
    virtual void ShowSystemText(const CString& text) = 0;
    virtual void ShowSystemMessage(const CString& text, int kind) = 0;
    // A user of the room's table; false when he is not in the room.
    virtual bool GetRoomUser(LONG userId, CString& name) = 0;
    // The user bar's users, the viewer and guests left out.
    virtual std::vector<LONG> GetRoomUserIds() = 0;
    virtual LONG FindUserIdByName(const CString& name) = 0;
    virtual LONG GetMicUserId(int seat) = 0;
    // The room's gift catalogue (its gift bar's); false for a prop it lacks.
    virtual bool GetPropInfo(LONG propId, PropInfo& out) = 0;
    virtual LONG GetRoomNumber() = 0;
    virtual LONG GetCurrentRoomId() = 0;
    virtual LONG GetManagerId() = 0;
    virtual int GetRoomKind() = 0;
    virtual void SendGift(const GiftRequestBytes& request, int flag) = 0;
    virtual void SendJsonRequest(const std::string& json, LONG receiverId) = 0;
    // The horn dialog of a horn prop from the package (mode 1 small, 2 fly-screen).
    virtual void OpenPackageHorn(int packageMode) = 0;
    // The dialog of a special prop: cheque, spreading, fireworks, group,
    // world and message props, and the package's group props.
    virtual void OpenSpecialProp(const PropInfo& prop, LONG receiverId, bool fromPackage) = 0;
    // The gift records ("消费明细") and the point exchange ("积分换币").
    virtual void OpenGiftRecords() = 0;
    virtual void OpenPointExchange() = 0;
    // A yes/no question in the client's message box.
    virtual bool Ask(const CString& question) = 0;
    // The money notice before a dear gift; true sends it.
    virtual bool AskMoneyNotice(const CString& lead, const CString& receiver, const CString& gift) = 0;
};
