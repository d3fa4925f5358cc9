// What closing the main window asks: switch the user or quit.
#pragma once

#include "dialog_popup.h"
#include "skin_button_ex.h"

constexpr UINT IDD_CLOSE = 305;
constexpr int IDC_CLOSE_SWITCH_USER = 1248, IDC_CLOSE_QUIT = 1249;

class CDialogClose : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogClose)
public:
    static const DialogResource kTemplate;
    explicit CDialogClose(CWnd* parent = nullptr);

    // 1 after "切换用户"; 0 when the dialog ended another way.
    int IsSwitchUser() const { return m_bSwitchUser; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnSwitchUser();
    afx_msg void OnQuit();
    DECLARE_MESSAGE_MAP()

private:
    CSkinButtonEx m_switchUser, m_quit;
    int m_bSwitchUser = 0;
};
