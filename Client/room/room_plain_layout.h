// The one plain layout every room kind uses until the layouts come: the
// room's name in a header band, the chat on the left, the users on the right.
#pragma once

#include "player_dlg.h"
#include "room_chat_host.h"
#include "room_gift_link.h"
#include "room_user_bar_link.h"
#include "wnd_host_av_bar.h"
#include "zw_dlg_btn.h"

#include <memory>

class CPlainRoomDlg : public CPlayerDlg {
public:
    static constexpr UINT kChatViewId = 1237, kUserBarId = 1276, kHornBarId = 1278, kMsgBarId = 1279,
                          kGiftBarId = 1277;
    static constexpr int kHornBarHeight = 162, kMsgBarHeight = 56, kGiftBarHeight = 232;
    static constexpr int kLeftColumnWidth = 233;

    void ResetRoom(int full) override;
    void OnUserEntered(const RoomUserRecord& record, int mark, int isNew) override;
    void OnUsersEntered(const std::vector<RoomUserRecord>& records, int mark) override;
    void OnUserLeft(WPARAM a, LONG userId) override;
    // The room server's seat changes: 2 a user took a seat, 1 and 3 left.
    void OnHostMicEvent(const MicRequestRecord& record, int flag) override;
    BOOL RecalcLayout(int a, int b) override;
    int CreateChatView() override;
    LONG GetMicUserId(int seat) const override;
    void OnSkinChanged() override;
    void ReleaseAVEngine() override;
    // Host video bar 1 to 3; null when it could not be made.
    CWndHostAVBar* GetHostAVBar(int seat) const;

protected:
    BOOL OnInitDialog() override;
    void OnPaintBackground(CDC* dc) override;

    void OnRoomTitleChanged() override;

private:
    bool Announced(const RoomUserRecord& record) const;
    void AnnounceEntry(const RoomUserRecord& record, int mark);
    CRect HeaderRect();
    void ShowSeat(int seat, LONG userId);
    void ShowSeatChange(const MicRequestRecord& record);

    LONG m_seatUsers[3] = {};
    void CreateHornBars();
    void CreateGiftBar();
    // Hosts and room staff are offered as gift receivers.
    void OfferGiftReceiver(const RoomUserRecord& record);
    void ApplyMsgBarSkin();
    std::unique_ptr<CWndHostAVBar> m_hostBars[3];

    // What the chat view asks of this window.
    CRoomChatHost m_chatHost{*this};
    CRoomUserBarLink m_userBarLink{*this};
    CRoomGiftLink m_giftLink{*this};
    CZWDlgBtn m_settingsButton; // "房间管理": the room settings menu
};
