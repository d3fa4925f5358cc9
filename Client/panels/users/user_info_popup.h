// The user card: a small popup with a user's avatar, name and id, level bar
// and highest tag. Shown next to a list row on request, it hides itself once
// the pointer has left both the list and the card for the hide delay, or on a
// click in the list.
#pragma once

#include "cwnd.h"
#include "user_card_rules.h"
#include "zw_dlg_btn.h"

#include <functional>

class CUserInfoPopup : public CWnd {
public:
    static constexpr UINT_PTR kOwnerTimer = 4, kCardTimer = 5;
    static constexpr UINT kAccountButton = 65058, kUserCentreButton = 65057;

    CUserInfoPopup();
    ~CUserInfoPopup() override;

    BOOL Create(CWnd* parent);
    int SetDelay(int type, int ms);
    void SetMargins(const CRect& margins) { m_margins = margins; }
    void SetCardSize(int width, int height)
    {
        m_size = CSize(width, height);
    }
    void SetTextColor(COLORREF colour) { m_crText = colour; }
    void SetBackgroundColor(COLORREF colour) { m_crBack = colour; }
    void SetButtonsHidden(BOOL hidden);
    void SetEvents(const IUserEventLookup* events) { m_pEvents = events; }
    // The two buttons (user centre, account) are the main window's; the
    // room lists hide them. Their font is taken before Create.
    void SetButtonFont(CFont* font) { m_pButtonFont = font; }
    // The button captions from the UI texts.
    void UpdateButtons();
    // The level bar's pictures and the buttons' look, again after a theme change.
    void LoadLevelBar(BOOL repaint);

    void SetAvatar(const CString& path) { m_strAvatar = path; }
    void SetNickname(const CString& name) { m_strNickname = name; }
    void SetUserIdText(int id);
    void SetUser(const RoomUserRecord* user);
    void SetExperience(int64_t experience);
    void SetExpValue(int value);

    void ShowAt(int x, int y, CWnd* owner, int, int, int firstDelay);
    void Hide();
    // The owner's input, from its PreTranslateMessage.
    void RelayEvent(const MSG* msg);

    CWnd* Owner() const { return m_pOwner; }
    int Tag() const { return m_tag.tag; }
    int Percent() const { return m_nPercent; }
    BOOL IsShown() const { return GetSafeHwnd() && IsWindowVisible(); }
    // Where the pointer is, in screen coordinates; tests put it anywhere.
    std::function<CPoint()> m_cursor;

protected:
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnUserCentre();
    afx_msg void OnAccount();
    DECLARE_MESSAGE_MAP()

private:
    CPoint Cursor() const;
    void Restart(UINT_PTR timer, int ms);
    void Stop(UINT_PTR timer);
    void PlaceButtons();

    int m_nHideDelay = 2000, m_nDelay1 = 100, m_nDelay3 = 800;
    bool m_running[6] = {};
    CRect m_margins{5, 5, 5, 5};
    CSize m_size{0, 0};
    CWnd* m_pOwner = nullptr;
    COLORREF m_crBack = 0xE1FFFF, m_crText = 0;
    BOOL m_bButtonsHidden = FALSE;
    CFont* m_pButtonFont = nullptr;
    const IUserEventLookup* m_pEvents = nullptr;
    UserCardTag m_tag;
    DWORD m_role = 0;
    CString m_strAvatar, m_strNickname, m_strUserId, m_strExpValue, m_strExpLabel;
    int64_t m_experience = 0;
    int m_nPercent = 0;
    HBITMAP m_hLevelBack = nullptr, m_hLevelFill = nullptr, m_hFlags = nullptr;
    CZWDlgBtn m_account, m_userCentre;
    static CPoint s_lastPoint;
    static bool s_hasLastPoint;
};
