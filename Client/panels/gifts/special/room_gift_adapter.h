// The special props' rules on a real room window: its system lines, its
// user table and connection, the catalogue and weekly tally of the global
// data, and the skinned message box owned by the dialog that asks.
#pragma once

#include "special_gift_room.h"
#include "special_gift_room_window.h"

class CWnd;

class CRoomGiftAdapter : public ISpecialGiftRoom {
public:
    CRoomGiftAdapter(ISpecialGiftRoomWindow* room, CWnd* owner) : m_room(room), m_owner(owner) {}

    void ShowSystemText(const CString& text) override;
    void ShowSystemMessage(const CString& text, int kind) override;
    bool Confirm(const CString& text) override;
    void Notify(const CString& text) override;
    bool GetUserName(LONG userId, CString& name) override;
    bool GetPropInfo(LONG propId, PropInfo& out) override;
    LONG SentValue(LONG propId, LONG userId) override;
    void SendGift(const GiftRequestBytes& request, int flag) override;
    void RequestFindUser(LONG userId) override;
    LONG GetRoomId() override;
    CString GetRoomTitle() override;
    void SendFireworks(LONG roomId, const std::string& json, LONG receiverClass) override;
    void RequestHallText(LONG roomId) override;
    void SetStage(LONG roomId, const std::vector<BYTE>& record) override;
    void ExchangePoints(LONG points) override;

private:
    ISpecialGiftRoomWindow* m_room;
    CWnd* m_owner;
};

// The viewer as the global data knows him now.
SpecialGiftViewer CurrentGiftViewer();

// The room window a panel or dialog lives in: the first parent that is one.
ISpecialGiftRoomWindow* FindRoomWindow(CWnd* window);
