// What a seat's video bar asks of the room window it sits in: the room's
// users, the chat and gift targets, the room's lines and questions, the seat
// requests, the reports to the servers and the module its engine comes from.
// A bar created with a room window as parent finds it there.
#pragma once

#include "cstring.h"
#include "dynamic_library.h"
#include "management_records.h"

class CWnd;
class IGiftRoom;
struct RoomUserRecord;

class IAVBarRoom {
public:
    // The room window itself: the bar's video and background are placed in it.
    virtual CWnd* RoomWindow() = 0;
    virtual int GetRoomKind() const = 0;
    virtual const RoomUserRecord* FindUser(LONG userId) const = 0;
    // 1 and the user's name (32 characters) and flags, 0 when not in the room.
    virtual int GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const = 0;
    virtual void SelectChatTarget(const CString& name, LONG userId, int giftFlag, int listFlag) = 0;
    virtual void StartPrivateChat(int on) = 0;
    virtual void SelectGiftTarget(const CString& name, LONG userId, int enable) = 0;
    virtual void SelectUserRow(LONG userId) = 0;
    virtual void ShowSystemText(const CString& text) = 0;
    virtual void ShowSystemMessage(const CString& text, int kind) = 0;
    virtual bool Confirm(const CString& text) = 0;
    virtual void MicRequest(const MicRequestRecord& record) = 0;
    virtual void SendLatencyReport(LONG value) = 0;
    // The engine's figure for a shown user (room request to the AV server).
    virtual void SendAVReport(LONG value, LONG userId, int seat) = 0;
    virtual HMODULE GetAVModule() const = 0;
    // What the bar's quick-gift popup sends through.
    virtual IGiftRoom& GiftRoom() = 0;

protected:
    ~IAVBarRoom() = default;
};
