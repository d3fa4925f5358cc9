// The standard room window: three host video bars above the mic and sound
// manager bar on the left, the notice marquee above the chat view in the
// middle, the user, gift and horn bars on the right, the room header across
// the top. The mic changes move users on and off its seats through its mic
// machine; a child that could not be made is left out and its work skipped.
#pragma once

#include "caption_bar_room.h"
#include "room_bars.h"
#include "player_dlg.h"
#include "room_staff_present.h"
#include "room_chat_host.h"
#include "room_header.h"
#include "room_host_bar_row.h"
#include "room_user_bar_link.h"
#include "std_room_layout.h"
#include "std_room_lines.h"
#include "std_room_mic_events.h"
#include "std_room_mic_link.h"
#include "wnd_sscreen_manager_bar.h"

#include <memory>
#include <vector>

class CStdRoomDlg : public CCaptionBarRoom<CPlayerDlg> {
public:
    static constexpr UINT kChatViewId = 1237, kUserBarId = 1276, kHornBarId = 1278, kMsgBarId = 0xFFFF,
                          kGiftBarId = 1277, kManagerBarId = 0xFFFF;

    CStdRoomDlg();

    void ResetRoom(int full) override;
    void OnUserEntered(const RoomUserRecord& record, int mark, int isNew) override;
    void OnUsersEntered(const std::vector<RoomUserRecord>& records, int mark) override;
    void OnUserLeft(WPARAM a, LONG userId) override;
    void OnHostMicEvent(const MicRequestRecord& record, int flag) override;
    BOOL RecalcLayout(int a, int b) override;
    int CreateChatView();
    LONG GetMicUserId(int seat) const override;
    void OnSkinChanged() override;
    void OnPackageGift(const PackageResult& result, int own) override;
    CRoomLines& Lines() override { return m_lines; }
    void SetHeaderNetState(LONG roundTripMs, int networkArea) override;
    void SetTreasureBoxCount(LONG count) override;
    void SetTreasurePool(LONG value) override;
    void SetJackpotWinner(const BYTE* record) override;
    void UpdateOnlineState() override;

    // Host video bar 1 to 3; null when it could not be made.
    CWndHostAVBar* GetHostAVBar(int seat) const override;
    // The caption bar and the mic and sound manager bar; null when not made.
    CWndRoomHeader* GetRoomHeader() const;
    CWndSScreenManangerBar* GetManagerBar();
    const CStdRoomMicEvents& MicEvents() const { return m_micEvents; }
    const std::vector<LONG>& ManagersPresent() const { return m_managersPresent.Ids(); }
    // Where the children go now, from the window's own areas.
    StdRoomLayout CurrentLayout();
    void DrawFrame(CDC* dc, int left, int top, int right, int bottom) override;

protected:
    BOOL OnInitDialog() override;
    void OnRoomTitleChanged() override;
    // The chat view's floating windows and title button follow the window.
    afx_msg void OnMove(int x, int y);
    DECLARE_MESSAGE_MAP()

private:
    friend CStdRoomMicLink;

    void CreateMsgBar();
    void CreateManagerBar();
    // What follows a user's listing (announced: not for one the table knew
    // already, as after a re-entry).
    void AfterUserListed(const RoomUserRecord& record, int mark, bool announce);

    std::unique_ptr<CWndRoomHeader> m_roomHeader;
    CRoomHostBarRow m_hostBars{u"HostAvBar_bk.bmp"};
    CWndSScreenManangerBar m_managerBar;
    CRoomStaffPresent m_managersPresent;
    CStdRoomMicLink m_micLink{*this};
    CStdRoomMicEvents m_micEvents{m_micLink};
    CRoomChatHost m_chatHost{*this};
    CRoomUserBarLink m_userBarLink{*this};
    CStdRoomLines m_lines{*this};
};
