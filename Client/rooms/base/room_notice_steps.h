// The steps a room layout adds to the room's notices: the room window calls
// them as it handles a notice, and a layout replaces those it shows
// something for (the header's prize pool, the host screens' seats, the
// big screen's counters). The base does nothing.
#pragma once

#include "management_records.h"
#include "prop_result_json.h"
#include "wintypes.h"

class IRoomNoticeSteps {
public:
    // A gift to the room's manager: its real value.
    virtual void AddManagerPresent(LONGLONG value) {}
    // A user left the mic queue (operation 1), told before its mic event.
    virtual void OnMicConsentItem(LONG userId) {}
    // A user joined or left the queue or a seat (live: 1 for news, 0 for
    // the seats replayed).
    virtual void OnHostMicEvent(const MicRequestRecord& record, int live) {}
    // A user asks the viewer's consent to go on the mic.
    virtual void AskMicConsent(LONG requesterId) {}
    virtual void SetTreasureBoxCount(LONG count) {}
    virtual void SetTreasurePool(LONG value) {}
    // The room's last jackpot winner: the 140-byte record.
    virtual void SetJackpotWinner(const BYTE* record) {}
    virtual void OnRoomItem28(const BYTE* payload) {}
    // The star grab: its state, and the values its list brings.
    virtual void OnGrabStarState(LONG a, LONG b) {}
    virtual void ShowGrabStar(LONG a, LONG b) {}
    virtual void OnStarPropListChanged() {}
    // A package prop sent: the viewer's own result, then its gift (own: the
    // viewer sent it), and the special package's count and use.
    virtual void OnPackageSendResult(const PackageResult& result) {}
    virtual void OnPackageGift(const PackageResult& result, int own) {}
    virtual void SetSpecialPackageLeft(LONG count) {}
    virtual void OnSpecialPackageUsed(int flag) {}
    // The server's countdown.
    virtual void SetCountdown(LONG remaining) {}
    // A fans' mic is watched or left (target: the user's record).
    virtual void OnFansMicLeft(WPARAM seat, LPARAM target) {}

protected:
    ~IRoomNoticeSteps() = default;
};
