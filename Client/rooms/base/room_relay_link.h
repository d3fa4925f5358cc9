// The room window as the main window's relays of page and chat-line script
// calls see it. The room window registers it with the main window from its
// creation to its destruction.
#pragma once

#include "room_relay_target.h"

class CPlayerDlg;

class CRoomRelayLink : public IRoomRelayTarget {
public:
    explicit CRoomRelayLink(CPlayerDlg& room) : m_room(room) {}

    bool GetUser(LONG userId, RoomUserRecord& record) override;
    void SelectChatTarget(const CString& name, LONG userId) override;
    void RefreshUserList(LONG userId) override;
    void ShowUserMenu(const RoomUserRecord& record) override;
    void SendUserCommand(int kind, LONG userId, const RelayCommand& command) override;
    void SendInviteCommand(int kind, LONG userId, const RelayCommand& command) override;
    void ShowSystemText(const CString& text) override;
    void ShowSystemMessage(const CString& text) override;
    bool IsAllowed(LONG userId) override;
    void AddAllowed(LONG userId) override;
    void RemoveAllowed(LONG userId) override;
    void SendToChatInput(LONG userId) override;
    bool NeedsWatchRequest(LONG userId) override;
    void Watch(LONG userId) override;
    void OnFansMicLeft(int kind, const RoomUserRecord& record) override;
    void BlockAutoReply(LONG userId) override;
    void ShowHornDialogText(const CString& text) override;

private:
    CPlayerDlg& m_room;
};
