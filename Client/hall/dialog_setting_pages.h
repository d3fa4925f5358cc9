// The pages of the settings dialog: child dialogs that take their values
// from the global data object when they open and apply them on OK through
// the rules of settings_pages_model.h. Enter and Escape close nothing.
#pragma once

#include "cdialog.h"
#include "chotkeyctrl.h"
#include "settings_pages_model.h"
#include "skin_combo_box.h"
#include "sorvane_chat.h"
#include "dynamic_library.h"
#include "zw_dlg_btn.h"
#include "zw_edit.h"

// Base of the pages. A page that has nothing to apply on OK, such as the device page, inherits
// Apply and so reports no change.
class CSettingsPage : public CDialog {
    DECLARE_DYNAMIC(CSettingsPage)
public:
    CSettingsPage(const DialogResource& resource, CWnd* parent) : CDialog(resource, parent) {}
    // Non-zero when applying changed a setting.
    virtual int Apply() { return 0; }

protected:
    BOOL PreTranslateMessage(MSG* msg) override;
    // CDialog's own versions would end the dialog, which must not happen to a child page inside
    // the settings window.
    void OnOK() override {}
    void OnCancel() override {}
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    DECLARE_MESSAGE_MAP()
};

class CDialogSettingNormal : public CSettingsPage {
public:
    static const DialogResource kTemplate;
    explicit CDialogSettingNormal(CWnd* parent = nullptr);
    int Apply() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnHotKeyChoice();
    afx_msg void OnMoneyNotice();
    DECLARE_MESSAGE_MAP()

private:
    // Filled in the constructor and not refreshed by Apply, which changes a copy.
    NormalPageValues m_values;
    CHotKeyCtrl m_hotKey;
    CZWEdit m_amount;
};

class CDialogSettingLogin : public CSettingsPage {
public:
    static const DialogResource kTemplate;
    explicit CDialogSettingLogin(CWnd* parent = nullptr);
    // 1 when automatic login was switched on: the caller logs in with it.
    int Apply() override;
    // Lets the caller read the account after Apply has reported an automatic login.
    const CLoginPageModel& Model() const { return m_model; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnAccountChosen();
    afx_msg void OnRemember();
    afx_msg void OnAutoLogin();
    DECLARE_MESSAGE_MAP()

private:
    // Loaded in the constructor, so the accounts are ready before any control exists.
    CLoginPageModel m_model;
    CSkinComboBox m_accounts;
    CZWEdit m_password;
};

// Keeps no values or control members: boxes are reached by id, and the settings are read anew on
// opening and on applying.
class CDialogSettingRoom : public CSettingsPage {
public:
    static const DialogResource kTemplate;
    explicit CDialogSettingRoom(CWnd* parent = nullptr);
    int Apply() override;

protected:
    BOOL OnInitDialog() override;
};

class CDialogSettingSpeed : public CSettingsPage {
public:
    static const DialogResource kTemplate;
    explicit CDialogSettingSpeed(CWnd* parent = nullptr);
    // 1 when the line changed; the main window then uses it.
    int Apply() override;

protected:
    BOOL OnInitDialog() override;
};


// Fills its lists from messages that come in after the page has opened, so the rows can appear one
// by one. A choice is stored in its selection handler, which is why there is no Apply here.
class CDialogSettingVideo : public CSettingsPage {
public:
    static const DialogResource kTemplate;
    // This is the timer's id, not its interval.
    static constexpr UINT_PTR kEngineTimer = 100;
    explicit CDialogSettingVideo(CWnd* parent = nullptr);
    ~CDialogSettingVideo() override;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnCamera(WPARAM device, LPARAM name);
    afx_msg LRESULT OnMicrophone(WPARAM device, LPARAM name);
    afx_msg void OnMicrophoneChosen();
    afx_msg void OnCameraChosen();
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    // Adds a reported device and selects it if its id equals the setting. SelectSetting instead
    // searches the rows already there, after translating the setting with DeviceToSelect.
    void Add(CSkinComboBox& list, WPARAM device, LPARAM name, int setting);
    void SelectSetting(CSkinComboBox& list, int setting);
    CSkinComboBox m_microphones, m_cameras;
    // Owned by the page from the first OnInitDialog to the destructor, and thus longer than the
    // window.
    HMODULE m_engine = nullptr;
    // Created and released by functions of m_engine, so it must be gone before the library is
    // freed. Null when the engine is unavailable.
    IAVCapture* m_capture = nullptr;
};

class CDialogSettingUser : public CSettingsPage {
public:
    static const DialogResource kTemplate;
    explicit CDialogSettingUser(CWnd* parent = nullptr);

protected:
    BOOL OnInitDialog() override;
    // Goes past the base page's key filter, so Enter and Escape get the usual dialog handling
    // here. The page still stays open, because OnOK and OnCancel remain the empty versions of
    // CSettingsPage.
    BOOL PreTranslateMessage(MSG* msg) override { return CDialog::PreTranslateMessage(msg); }
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnProfile();
    afx_msg void OnPassword();
    DECLARE_MESSAGE_MAP()

private:
    CZWDlgBtn m_profile, m_changePassword;
};
