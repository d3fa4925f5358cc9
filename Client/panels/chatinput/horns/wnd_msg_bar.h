// The notice marquee of a room window: a thin bar whose page
// ("Web\topmsg-1.html" of the program folder) moves the room's welcome line
// and the community's gift and prop broadcasts across it. The rules are
// CMarqueeModel's; this window is their page, timers and sound.
#pragma once

#include "html_ctrl.h"
#include "marquee_model.h"
#include "zw_static.h"

constexpr UINT IDC_MSG_BAR_PANE = 2301;
constexpr UINT_PTR kMsgBarScrollTimer = 1, kMsgBarWelcomeTimer = 10;
constexpr UINT kMsgBarWelcomeDelay = 5000;

class IHornBarRoom;

class CWndMsgBar : public CZWStatic, private IMarqueeHost {
    DECLARE_DYNAMIC(CWndMsgBar)
public:
    CWndMsgBar();
    ~CWndMsgBar() override;

    // The room whose partner picks the page's background; before Create.
    void SetRoom(IHornBarRoom* room) { m_room = room; }
    BOOL Create(CWnd* parent, UINT id);

    void SetWelcome(const char16_t* text, const void* second) { m_model.SetWelcome(text, second != nullptr); }
    void AddWorldItem(const char16_t* text, int value, int length, int type, int playSound)
    {
        m_model.AddWorldItem(text, value, length, type, playSound);
    }
    void ShowOnPage(const char16_t* text, int value, int length, int type)
    {
        m_model.ShowOnPage(text, value, length, type);
    }
    void Redraw();
    void SetText(const char16_t* text) override;

    BOOL PreTranslateMessage(MSG* msg) override;

    const CMarqueeModel& Model() const { return m_model; }
    CHtmlCtrl& Pane() { return m_pane; }

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg void OnDestroy();
    afx_msg LRESULT OnPageRefreshKey(WPARAM wParam, LPARAM lParam);
    // A page that loads after texts were handed to it shows the last one.
    afx_msg LRESULT OnPageLoaded(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnUser1008(WPARAM, LPARAM) { return 0; }
    DECLARE_MESSAGE_MAP()

    void LayoutText();

private:
    bool HasPage() const override { return m_bHasPane; }
    void CallPage(const CString& function, const std::vector<MarqueeArg>& args) override;
    bool WelcomeTimerRunning() const override { return m_nWelcomeTimer != 0; }
    void KillWelcomeTimer() override;
    bool HornSoundOn() const override;
    void PlayWorldItemSound() override;
    bool OtherPartnerRoom() const override;

    CMarqueeModel m_model{*this};
    CHtmlCtrl m_pane;
    bool m_bHasPane = false;
    UINT_PTR m_nWelcomeTimer = 0;
    IHornBarRoom* m_room = nullptr;
    CRect m_rcArea;
};
