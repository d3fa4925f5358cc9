// The room window as its chat view sees it: the room's users, seats and
// connection, and the room window's lines.
#pragma once

#include "chat_view_host.h"

#include <vector>

class CPlayerDlg;

class CRoomChatHost : public IChatViewHost {
public:
    explicit CRoomChatHost(CPlayerDlg& room) : m_room(room) {}

    CWnd* RoomWindow() override;
    bool IsRoomMinimized() override;
    void ShowSystemMessage(const CString& text, int kind) override;
    void SetUserManagerFlag(DWORD userId, int mark) override;
    void MicStateChanged(int state, DWORD userId) override;
    bool HasWatcher(DWORD userId) const override;
    void AddWatcher(DWORD userId) override;
    void ShowGift(const BYTE* record68, int extra) override;
    void AddRoomChat(const void* record) override;
    void FlashIfInactive() override;
    // The tool bar's "清除聊天记录": the room empties its chat panes.
    void NotifyRoomWindow() override;
    void ShowHornDialog(const CString& text) override;
    void OpenUserMenu(const RoomUserRecord& user) override;
    bool SendChat(const void* record, int length, DWORD target, DWORD target2) override;
    bool SendData(const void* data, int length, int kind) override;
    bool SendMicRequest(const ChatMicRequest& request) override;
    bool GetUser(DWORD userId, RoomUserRecord& user) const override;
    std::vector<RoomUserRecord> GetUsers() const override;
    DWORD RoomId() const override;
    DWORD ManagerId() const override;
    int RoomKind() const override;
    // The room's host is its manager of the room-entered record.
    DWORD HostId() const override { return ManagerId(); }
    const IChatEvents* ChatEvents() const override;
    const int* RoomHornSoundOff() const override;
    LONG GetMicUserId(int seat) override;
    bool ThirdSeatBlocked() const override { return false; }
    void ClearOwnMicSeatFlag() override;
    void RequestPrivateMic(DWORD userId, int up, int consent) override;
    void StopAutoMicTimer() override;
    void PrivateMicListSizes(size_t& vip, size_t& consent) override;

private:
    CPlayerDlg& m_room;
};
