// The room's gifts and props: what a gift settles in the viewer's balances
// and the lines it gets, the weekly tally and the package through the gift
// bar, and the prop notices (package props, activity rewards, package
// counts, the star grab, treasure boxes, entrance cars). The room window
// hands it the notices; what the layouts show goes back through the room's
// own operations, which they override.
#pragma once

#include "cstring.h"
#include "prop_result_json.h"
#include "wintypes.h"

class CPlayerDlg;
struct GiftNotice;
struct GiftNoticeRecord;
struct PropInfo;
struct UserDatRecord;

class CRoomGifts {
public:
    explicit CRoomGifts(CPlayerDlg& room) : m_room(room) {}

    // A gift notice (replay set: a gift line record of the room's chat).
    void OnGiftNotice(const BYTE* gift, size_t size, LONG extra, int replay);
    // The lines and shows of a gift in this room.
    void ShowGift(const GiftNotice& notice, LPARAM extra);

    // The gift bar: its receiver (not the viewer, nor a guest), its balance,
    // the weekly tally (0 without a bar) and the package page.
    void SelectGiftTarget(const CString& name, LONG userId);
    void RefreshBalance();
    int QueryPropUserRecord(LONG propId, LONG userId, UserDatRecord& out) const;
    // A successful gift of the viewer's into the tally: sent (other = the
    // receiver) or received (other = the sender).
    void RecordGift(LONG propId, LONG otherId, LONG amount, const GiftNoticeRecord& record, bool received);
    void RefreshPackage(LONG propId, LONG count);

    // The prop notices.
    void OnOwnPackageResult(const BYTE* payload, size_t size);
    void OnRoomPackageResult(const BYTE* json, size_t size);
    void OnActivityReward(const BYTE* record, size_t size);
    void OnPackageCount(const BYTE* payload, size_t size);
    void OnStarPropNotice(WPARAM type, const BYTE* payload, size_t size);
    void OnGrabStarList(const BYTE* payload, size_t size, size_t countOffset);
    void OnTreasureBox(const BYTE* payload, size_t size);
    // The car of a user who enters, under the visibility rules.
    void OnCarNotice(const BYTE* payload, size_t size, LONG extra);
    // The car line of that user.
    void OnCarEntrance(const BYTE* record, size_t size);

private:
    void SettleGiftBalances(const BYTE* data, size_t size, bool senderIsViewer, bool receiverIsViewer);
    void ShowGiftSystemLines(const GiftNotice& notice, const PropInfo& prop);
    void ShowLuckyReturns(const BYTE* data, size_t size, const GiftNotice& notice);
    void BroadcastOwnGift(const GiftNotice& notice, const PropInfo& prop);
    void ApplyLevelRule(LONG userId, const PackageResult& result);
    void GrowOwnValue(int what, LONG amount, LONG propId);

    CPlayerDlg& m_room;
};
