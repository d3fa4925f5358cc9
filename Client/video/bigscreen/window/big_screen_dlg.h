// The big-screen room window: the host's large screen in the middle with its
// status strip, two chat panes under it, the user bar on the left, the horn
// bar on the right. Its children are placed by the big-screen layout
// functions; the ones still to come stay null and are skipped.
#pragma once

#include "big_screen_av_bar.h"
#include "big_screen_layout.h"
#include "big_screen_mic_events.h"
#include "big_screen_mic_link.h"
#include "big_screen_status.h"
#include "player_dlg.h"
#include "room_chat_host.h"
#include "room_user_bar_link.h"
#include "wnd_popup_av_bar.h"

#include <memory>
#include <string>

class CBigScreenDlg : public CPlayerDlg {
public:
    static constexpr UINT kChatViewId = 1237, kUserBarId = 1276, kHornBarId = 1278;

    CBigScreenDlg();
    ~CBigScreenDlg() override;

    void ResetRoom(int full) override;
    void OnUserEntered(const RoomUserRecord& record, int mark, int isNew) override;
    void OnUserLeft(WPARAM a, LONG userId) override;
    void OnHostMicEvent(const MicRequestRecord& record, int flag) override;
    BOOL RecalcLayout(int a, int b) override;
    int CreateChatView() override;
    LONG GetMicUserId(int seat) const override;
    void ReleaseAVEngine() override;
    void SetCountdown(LONG remaining) override;
    // A fans mic's watch link or menu item: seat 2 or 3 opens its popup on
    // the user (target: his record), others close the popup showing him.
    void OnFansMicLeft(WPARAM seat, LPARAM target) override;
    CString AVConfigFile() const override { return u"Sorvane\\AVModule-1.xml"; }
    // With one screen or none the lower pane says the second is not set up.
    void CheckDualScreen(CWnd* wnd);

    CBigScreenAvBar* GetHostBar() const;
    CWndPopupAVBar* GetFansPopup(int seat) const;
    const CBigScreenMicEvents& MicEvents() const { return m_micEvents; }
    BigScreenLayout CurrentLayout();
    const CFreeGiftCountdown& Countdown() const { return m_countdown; }
    // The free gift to the room's manager; the refusal shown instead when
    // there is one. Answers the request sent, empty when none was.
    std::string SendFreeGift();

protected:
    BOOL OnInitDialog() override;
    void OnPaintBackground(CDC* dc) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnFreeGiftClicked(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    friend class CBigScreenMicLink;

    bool HasWindow(const CWnd* child) const { return child && child->GetSafeHwnd(); }
    void CreateHornBar();
    void CreateHostBar();
    void PaintStatusStrip(CDC* dc, const BigScreenCentre& centre);

    std::unique_ptr<CBigScreenAvBar> m_hostBar;
    std::unique_ptr<CWndPopupAVBar> m_fansPopups[2];
    BigScreenPaneState m_panes;
    CRollingCounter m_counter;
    CHostLevel m_level;
    CFreeGiftCountdown m_countdown;
    CBigScreenMicLink m_micLink{*this};
    CBigScreenMicEvents m_micEvents{m_micLink};
    CRoomChatHost m_chatHost{*this};
    CRoomUserBarLink m_userBarLink{*this};
};
