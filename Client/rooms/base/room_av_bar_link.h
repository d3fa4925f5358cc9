// The room window as its video bars see it: the room's users and chat
// target, its lines and questions, the mic requests and reports of the
// connection, the AV module and the gift windows' host.
#pragma once

#include "av_bar_room.h"

class CPlayerDlg;

class CRoomAVBarLink : public IAVBarRoom {
public:
    explicit CRoomAVBarLink(CPlayerDlg& room) : m_room(room) {}

    CWnd* RoomWindow() override;
    int GetRoomKind() const override;
    const RoomUserRecord* FindUser(LONG userId) const override;
    int GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const override;
    void SelectChatTarget(const CString& name, LONG userId, int giftFlag, int listFlag) override;
    void StartPrivateChat(int on) override;
    void SelectGiftTarget(const CString& name, LONG userId, int enable) override;
    void SelectUserRow(LONG userId) override;
    void ShowSystemText(const CString& text) override;
    void ShowSystemMessage(const CString& text, int kind) override;
    bool Confirm(const CString& text) override;
    void MicRequest(const MicRequestRecord& record) override;
    // Chat kind 264 to the room, none while the viewer is muted.
    void SendLatencyReport(LONG value) override;
    void SendAVReport(LONG value, LONG userId, int seat) override;
    HMODULE GetAVModule() const override;
    IGiftRoom& GiftRoom() override;

private:
    CPlayerDlg& m_room;
};
