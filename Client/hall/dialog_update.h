// Offers a found new version with its change log (readme.txt of the
// program folder): IDOK to update now, IDCANCEL for later.
#pragma once

#include "dialog_popup.h"
#include "zw_dlg_btn.h"

constexpr UINT IDD_UPDATE = 105;
constexpr int IDC_UPDATE_NOW = 5032, IDC_UPDATE_LATER = 5033, IDC_UPDATE_LOG = 1036, IDC_UPDATE_QUESTION = 5034,
              IDC_UPDATE_LOG_LABEL = 5035, IDC_UPDATE_ICON = 1276;

// The change log: the UTF-16 file read in pieces of 2000 bytes, each cut
// after the bytes actually read; empty when it cannot be opened.
CString ReadChangeLog(const CString& path);

class CDialogUpdate : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogUpdate)
public:
    static const DialogResource kTemplate;
    explicit CDialogUpdate(CWnd* parent = nullptr);

    CString GetLogText() const;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* dx) override;
    void LayoutControls() override;
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor);
    afx_msg void OnUpdateNow();
    afx_msg void OnUpdateLater();
    DECLARE_MESSAGE_MAP()

private:
    CZWDlgBtn m_now, m_later;
    CFont m_logFont;
    CBrush m_logBrush;
};
