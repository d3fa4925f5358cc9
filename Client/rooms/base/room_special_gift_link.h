// The room window as the special props' dialogs see it: the room, its user
// and gift bars, and the room server requests of those props.
#pragma once

#include "special_gift_room_window.h"

class CPlayerDlg;

class CRoomSpecialGiftLink : public ISpecialGiftRoomWindow {
public:
    explicit CRoomSpecialGiftLink(CPlayerDlg& room) : m_room(room) {}

    CWnd* RoomWindow() override;
    void ShowSystemText(const CString& text) override;
    void ShowSystemMessage(const CString& text, int kind) override;
    int GetUserInfo(LONG userId, WCHAR* name, DWORD* flags, LONG* word2) const override;
    LONG GetCurrentRoomId() const override;
    const CString& GetRoomTitle() const override;
    LONG GetPartnerId() const override;
    CWndStageBar* GetGiftBar() const override;
    CWndUserBar* GetUserBar() const override;
    void SendGiftRequest(const GiftRequestBytes& request, int flag) override;
    void RequestFindUser(LONG userId) override;
    void SendFireworks(LONG roomId, const std::string& json, LONG receiverClass) override;
    void SetStage(LONG roomId, const std::vector<BYTE>& record) override;
    void ExchangePoints(LONG points) override;

private:
    CPlayerDlg& m_room;
};
