// The login dialog: an account name (or numeric account id) and its
// password; it hands the login to the main window, animates a waiting bar
// until the result comes back, reports a failure in a message box, and after
// a success lets the main window show the hall. Saved accounts, guest entry,
// registration and the other sign-ins join it later.
#pragma once

#include "dialog_popup.h"
#include "skin_combo_box.h"
#include "zw_dlg_btn.h"
#include "zw_edit.h"

constexpr UINT IDD_LOGIN = 252;
constexpr int IDC_LOGIN_NAME = 1119, IDC_LOGIN_PASSWORD = 1121, IDC_LOGIN_BUTTON = 1127, IDC_LOGIN_NAME_LABEL = 1117,
              IDC_LOGIN_PASSWORD_LABEL = 1120;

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
    int GetAnimationOffset() const { return m_nOffset; }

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
    afx_msg LRESULT OnLoginResult(WPARAM, LPARAM result);
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnDestroy();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    DECLARE_MESSAGE_MAP()

private:
    void DoLogin();
    void EnableInput(BOOL enable);
    void InvalidateWaitingArea();
    HBITMAP Picture(int index) const { return m_pictures[index]; }

    CSkinComboBox m_nameBox;
    CZWEdit m_passwordEdit;
    CZWDlgBtn m_loginButton;
    CWnd* m_pUserPanel = nullptr;
    LoginInput m_input;
    CString m_strPassword;
    BOOL m_bLoggingIn = FALSE;
    int m_nOffset = 0;
    HBITMAP m_pictures[9] = {};
    CBrush m_bodyBrush;
};
