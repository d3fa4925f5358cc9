// The room window as the golden egg's windows and prize handlers see it: the
// room's chat and horn bar, the gift lines, the props' names and the balance;
// and the peers' prizes the room hears of.
#pragma once

#include "golden_egg.h"
#include "room_records.h"

#include <cstddef>

class CPlayerDlg;

class CRoomEggLink : public IGoldenEggRoom {
public:
    explicit CRoomEggLink(CPlayerDlg& room) : m_room(room) {}

    LONG EggRoomId() const override;
    bool SendEggChat(const BYTE* record, LONG length) override;
    void ShowEggGift(const EggGiftBlock& block) override;
    bool GetEggPropName(LONG propId, CString& name) const override;
    void AddEggHornRecord(const std::vector<BYTE>& record) override;
    void RefreshEggBalance() override;
    void ShowEggSystemText(const CString& text) override;
    void ShowEggPrizeNotice(LONG propId, LONG count) override;
    // A peer's golden-egg prize (chat kind 271): the room chat record.
    void OnPeerEggPrize(const RoomChatRecord* record, size_t size);

private:
    CPlayerDlg& m_room;
};
