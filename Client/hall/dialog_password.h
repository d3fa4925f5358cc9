// Asks for the password of a locked room. The main window passes no
// expected password, so every typed text is taken and the room server
// decides.
#pragma once

#include "dialog_popup.h"
#include "zw_edit.h"
#include "zw_static.h"

constexpr UINT IDD_PASSWORD = 291;
constexpr int IDC_PASSWORD_EDIT = 1121, IDC_PASSWORD_PROMPT = 1122;

class CDialogPassword : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogPassword)
public:
    static const DialogResource kTemplate;
    explicit CDialogPassword(CWnd* parent = nullptr);

    // The expected password; null or empty: any text is accepted.
    void SetPromptText(const char16_t* text) { m_strExpected = text ? text : u""; }
    void GetPassword(CString& out) const { out = m_strPassword; }

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    BOOL PreTranslateMessage(MSG* msg) override;
    void OnOK() override;
    void OnCancel() override {}
    // The close box gives up: the opener closes the room and shows the hall.
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CZWEdit m_edit;
    CZWStatic m_prompt;
    CString m_strExpected, m_strPassword;
};
