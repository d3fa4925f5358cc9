// What the chat view asks of the room window that holds it: the room's
// users and seats, its connection's sends, and the room window's own lines
// and dialogs. The room window implements it; tests give a recording one.
#pragma once

#include "chat_view_rules.h"
#include "cstring.h"
#include "room_user_record.h"
#include "wintypes.h"

class CWnd;
class IChatEvents;

class IChatViewHost {
public:
    virtual ~IChatViewHost() = default;
    virtual CWnd* RoomWindow() = 0;
    virtual bool IsRoomMinimized() = 0;

    // The room window's lines and state.
    virtual void ShowSystemMessage(const CString& text, int kind) = 0;
    virtual void SetUserManagerFlag(DWORD userId, int mark) = 0;
    virtual void MicStateChanged(int state, DWORD userId) = 0;
    virtual bool HasWatcher(DWORD userId) const = 0;
    virtual void AddWatcher(DWORD userId) = 0;
    virtual void ShowGift(const BYTE* record68, int extra) = 0;
    // A 540-byte chat record shown as if received.
    virtual void AddRoomChat(const void* record) = 0;
    virtual void FlashIfInactive() = 0;
    virtual void NotifyRoomWindow() = 0;
    virtual void ShowHornDialog(const CString& text) = 0;
    // Opens the user menu for a user of the room.
    virtual void OpenUserMenu(const RoomUserRecord& user) = 0;

    // The room connection.
    virtual bool SendChat(const void* record, int length, DWORD target, DWORD target2) = 0;
    virtual bool SendData(const void* data, int length, int kind) = 0;
    virtual bool SendMicRequest(const ChatMicRequest& request) = 0;
    virtual bool GetUser(DWORD userId, RoomUserRecord& user) const = 0;
    virtual std::vector<RoomUserRecord> GetUsers() const = 0;

    // The room.
    virtual DWORD RoomId() const = 0;
    virtual DWORD ManagerId() const = 0;
    virtual int RoomKind() const = 0;
    virtual DWORD HostId() const = 0;
    // The main window's event lists; null without a main window.
    virtual const IChatEvents* ChatEvents() const = 0;
    // The room's own horn sound switch (non-zero: off); null when it has none.
    virtual const int* RoomHornSoundOff() const = 0;

    // Seats.
    virtual LONG GetMicUserId(int seat) = 0;
    virtual bool ThirdSeatBlocked() const = 0;
    virtual void ClearOwnMicSeatFlag() = 0;
    virtual void RequestPrivateMic(DWORD userId, int up, int consent) = 0;
    virtual void StopAutoMicTimer() = 0;
    // Sizes of the VIP and consent private-mic lists, read under the mic-list lock.
    virtual void PrivateMicListSizes(size_t& vip, size_t& consent) = 0;
};
