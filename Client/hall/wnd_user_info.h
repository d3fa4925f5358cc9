// The panel at the top of the main window that shows who uses the client:
// the avatar, the name with the user id, the dot-money and gold-bean
// balances and the small buttons (safe box, settings, exchange, membership
// or going live). A guest gets the login and register links instead.
#pragma once

#include "skin_manager.h" // CAnimatedGif
#include "room_menus.h" // the user menu resource and its USERINFO items
#include "skin_button_ex.h"
#include "state_bar.h"
#include "user_info_popup.h"
#include "user_panel_texts.h"
#include "zw_static.h"

constexpr UINT IDC_USER_NAME = 65043, IDC_USER_LOGIN = 65041, IDC_USER_REGISTER = 65042, IDC_USER_DOTMONEY = 65044,
               IDC_USER_BEANS = 65048, IDC_USER_SAFE_BOX = 65046, IDC_USER_EXCHANGE = 65049,
               IDC_USER_SETTINGS = 65058, IDC_USER_UPGRADE = 65072, IDC_USER_GO_LIVE = 65065;
constexpr UINT ID_USER_SCORE_TO_TICKETS = 65056, ID_USER_SCORE_TO_MONEY = 65057, ID_USER_TICKETS_TO_BEANS = 65073;

// Set while a login dialog opened from the user panel runs.
extern BOOL g_bLoginFromUserPanel;

class CWndUserInfo : public CZWStatic {
    DECLARE_DYNAMIC(CWndUserInfo)
public:
    CWndUserInfo();
    ~CWndUserInfo() override;

    BOOL Create(CWnd* parent);
    // name empty: nobody; mode 1: a guest; otherwise a member.
    void ShowUser(const CString& name, int mode);
    void OnAccountLogin();
    void RefreshBalances();
    void OnMoneyChanged();
    // Web commands: the account page's changes, and closing the registration popup.
    void UpdateUserInfo(LONG ok, LONG userId, LONG sex, const CString& nick, const CString& avatar);
    void CloseRegisterPopup();
    BOOL HasUser() const { return !m_strUserName.IsEmpty(); }
    void LoadSkin(BOOL repaint);
    void ApplyTexts();
    BOOL PreTranslateMessage(MSG* msg) override;
    // The live-room request of the go-live button, given by the main window.
    void SetGoLiveHandler(std::function<void()> handler) { m_goLive = std::move(handler); }

    const CString& GetNameText() const { return m_strNameText; }
    CString GetLineText(UINT id) const;

    CStateBar m_nameLink, m_loginLink, m_registerLink;
    CZWStatic m_dotMoney, m_beans;
    CUserInfoPopup m_card;
    CSkinButtonEx m_safeBox, m_exchange, m_settings, m_upgrade, m_goLiveButton;

protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg LRESULT OnLinkClicked(WPARAM link, LPARAM);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnDestroy();
    afx_msg void OnLogin();
    afx_msg void OnRegister();
    afx_msg void OnProfile();
    afx_msg void OnHideIdentity();
    afx_msg void OnSafeBox();
    afx_msg void OnExchange();
    afx_msg void OnScoreToTickets();
    afx_msg void OnScoreToMoney();
    afx_msg void OnTicketsToBeans();
    afx_msg void OnSettings();
    afx_msg void OnUpgrade();
    afx_msg void OnGoLive();
    DECLARE_MESSAGE_MAP()

private:
    // A guest id turns the command into the login dialog.
    bool GuestGoesToLogin();
    void ShowUserMenu();
    void DrawAvatar(CDC* dc, int state);
    void ChooseAvatar(const CString& relative);
    void DecodeAvatar();
    void LoadSkinPictures();
    CSkinButtonEx* Buttons(int i);

    CString m_strNameText, m_strUserName;
    HBITMAP m_hBack = nullptr, m_hBackMid = nullptr, m_hNameBack = nullptr, m_hFrame = nullptr;
    CAnimatedGif m_avatar;
    CString m_strAvatarFile; // program-folder name of the face to decode
    bool m_bAvatarDue = false;
    bool m_bSkinPicturesDue = false;
    CRect m_rcAvatar{5, 3, 55, 54}, m_rcArrow{55, 3, 64, 54};
    int m_bPressed = 0, m_bHover = 0;
    LONG m_nShownDotMoney = 0, m_nShownBeans = 0, m_nShownLocked = 0;
    int m_nLiveMode = 0;
    UINT_PTR m_nMenuTimer = 0;
    std::function<void()> m_goLive;
    CWnd* m_pRegisterPopup = nullptr; // while its modal loop runs
};
