// The login dialog: an account name (or numeric account id) and its
// password; it hands the login to the main window, animates a waiting bar
// until the result comes back, reports a failure in a message box, and after
// a success saves the account and lets the main window show the hall. It
// keeps the saved accounts, the network area, and opens the registration
// popup and the QQ and Weibo sign-in popups.
#pragma once

#include "dialog_popup.h"
#include "html_ctrl.h"
#include "saved_account_list.h"
#include "state_bar.h"
#include "skin_combo_box.h"
#include "zw_dlg_btn.h"
#include "zw_edit.h"

constexpr UINT IDD_LOGIN = 252;
constexpr int IDC_LOGIN_NAME = 1119, IDC_LOGIN_PASSWORD = 1121, IDC_LOGIN_BUTTON = 1127, IDC_LOGIN_NAME_LABEL = 1117,
              IDC_LOGIN_PASSWORD_LABEL = 1120, IDC_LOGIN_AUTOSAVE = 5023, IDC_LOGIN_AUTOLOGIN = 1128,
              IDC_LOGIN_GUEST = 1208, IDC_LOGIN_REGISTER = 1160, IDC_LOGIN_QQ = 1161, IDC_LOGIN_WEIBO = 1162,
              IDC_LOGIN_FORGOT = 1209, IDC_LOGIN_DELETE = 1211, IDC_LOGIN_AREA_AUTO = 1271, IDC_LOGIN_AREA_TELECOM = 1272,
              IDC_LOGIN_AREA_NETCOM = 1273, IDC_LOGIN_WEB_STRIP = 65313;

class CDialogOtherLogin;
class CDialogReg;

// The text a failed login shows (section TIPS of the text table), or null.
const char16_t* LoginFailureTextKey(int result);
// The account text without its spaces; by id when only digits remain.
struct LoginInput {
    CString name;
    bool byId = false;
    LONG id = 0;
};
LoginInput ParseLoginName(const CString& text);

class CDialogLogin : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogLogin)
public:
    static const DialogResource kTemplate;
    static constexpr UINT_PTR kAnimationTimer = 1;
    static constexpr UINT kAnimationMs = 25;

    explicit CDialogLogin(CWnd* owner = nullptr);
    ~CDialogLogin() override;

    // The main window's user panel (none yet); then shows and centres the dialog.
    void SetUserPanel(CWnd* panel);
    BOOL IsLoggingIn() const { return m_bLoggingIn; }
    // Set by the main window before creation when the partner's clients
    // have no guest entry.
    void SetGuestHidden(BOOL hidden) { m_bGuestHidden = hidden; }
    // The registration page created an account: log in with it.
    void LoginWithCredentials(const CString& name, const CString& password);
    int GetNetworkArea() const { return m_nNetworkArea; }
    CDialogOtherLogin* GetSignInPopup() const { return m_pSignInPopup; }
    CSavedAccountList& Accounts() { return m_accounts; }
    // The dialog the web command that logs in looks for; null when none.
    static CDialogLogin* GetCurrent() { return s_pCurrent; }
    int GetAnimationOffset() const { return m_nOffset; }
    // The advertisement strip (a window only once the dialog has one).
    CHtmlCtrl& WebStrip() { return m_webStrip; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnPaintBackground(CDC* dc) override;
    void DrawCaptionBar(HDC dc, int x, int y, int right, int bottom) override;
    void DrawCloseButton(HDC dc, int left, int top, int right, int bottom, int state) override;
    void LayoutControls() override;
    void OnCancel() override;

    afx_msg void OnLoginButton();
    afx_msg void OnGuestButton();
    afx_msg void OnRegister();
    afx_msg void OnQQLogin();
    afx_msg void OnWeiboLogin();
    afx_msg void OnAutoLoginBox();
    afx_msg void OnAutoSaveBox();
    afx_msg void OnAreaButton(UINT id);
    afx_msg void OnAccountSelected();
    afx_msg LRESULT OnLinkClicked(WPARAM link, LPARAM);
    afx_msg LRESULT OnSignInPopupClosed(WPARAM, LPARAM);
    afx_msg LRESULT OnLoginResult(WPARAM, LPARAM result);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    void DoLogin();
    void OpenSignIn(int kind);
    void FillAccountBox();
    void TickArea(int id);
    void ForgetSignInPopup(bool destroy);
    void ShowChoice(const AccountChoice& choice);
    void DeleteShownAccount();
    void SetButtonPicture(CZWDlgBtn& button, const char16_t* file);
    void EnableInput(BOOL enable);
    void InvalidateWaitingArea();
    HBITMAP Picture(int index) const { return m_pictures[index]; }

    CSkinComboBox m_nameBox;
    CZWEdit m_passwordEdit;
    CZWDlgBtn m_loginButton, m_guestButton, m_registerButton, m_qqButton, m_weiboButton;
    CStateBar m_forgotLink, m_deleteLink;
    CHtmlCtrl m_webStrip;
    CSavedAccountList m_accounts;
    int m_nNetworkArea = 0;
    BOOL m_bGuestHidden = FALSE;
    BOOL m_bAutoSave = FALSE, m_bAutoLogin = FALSE;
    CDialogReg* m_pRegister = nullptr;
    CDialogOtherLogin* m_pSignInPopup = nullptr;
    HWND m_hSignInPopup = nullptr;
    static CDialogLogin* s_pCurrent;
    CWnd* m_pUserPanel = nullptr;
    LoginInput m_input;
    CString m_strPassword;
    BOOL m_bLoggingIn = FALSE;
    int m_nOffset = 0;
    HBITMAP m_pictures[9] = {};
    CBrush m_bodyBrush;
};
