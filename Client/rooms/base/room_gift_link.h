// What the gift windows ask of their room window: its chat lines, its users
// and seats, the room connection's gift and JSON requests, and the dialogs
// it opens.
#pragma once

#include "gift_room.h"

#include <functional>

class CPlayerDlg;

class CRoomGiftLink : public IGiftRoom {
public:
    explicit CRoomGiftLink(CPlayerDlg& room) : m_room(room) {}

    CWnd* RoomWindow() override;
    void ShowSystemText(const CString& text) override;
    void ShowSystemMessage(const CString& text, int kind) override;
    bool GetRoomUser(LONG userId, CString& name) override;
    std::vector<LONG> GetRoomUserIds() override;
    LONG FindUserIdByName(const CString& name) override;
    LONG GetMicUserId(int seat) override;
    bool GetPropInfo(LONG propId, PropInfo& out) override;
    LONG GetRoomNumber() override;
    LONG GetCurrentRoomId() override;
    LONG GetManagerId() override;
    int GetRoomKind() override;
    void SendGift(const GiftRequestBytes& request, int flag) override;
    void SendJsonRequest(const std::string& json, LONG receiverId) override;
    void OpenPackageHorn(int packageMode) override;
    void OpenSpecialProp(const PropInfo& prop, LONG receiverId, bool fromPackage) override;
    void OpenGiftRecords() override;
    void OpenPointExchange() override;
    bool Ask(const CString& question) override;
    bool AskMoneyNotice(const CString& lead, const CString& receiver, const CString& gift) override;

    // How the money notice is asked (the main program's dialog); without
    // one the room's yes/no question asks it.
    using MoneyNotice = std::function<bool(CWnd* parent, const CString& lead, const CString& receiver,
                                           const CString& gift)>;
    static void SetMoneyNotice(MoneyNotice ask);

private:
    CPlayerDlg& m_room;
};
