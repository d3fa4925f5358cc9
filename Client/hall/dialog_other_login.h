// The social sign-in popup: the network's authorize page, shown once it has
// loaded. Mode 0 is QQ, mode 1 Weibo (wider, lower, no scroll bars). It is
// modeless and frees itself when its window is destroyed; closing it tells
// the login dialog first.
#pragma once

#include "dialog_web_popup.h"

constexpr UINT IDD_OTHER_LOGIN = 356;

class CDialogOtherLogin : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogOtherLogin)
public:
    static const DialogResource kTemplate;
    explicit CDialogOtherLogin(CWnd* parent = nullptr);
    void SetUrl(const CString& url) { m_strUrl = url; }
    void SetMode(int mode);
    int GetMode() const { return m_nMode; }

protected:
    CString PageUrl() override { return m_strUrl; }
    BOOL CreatePageView() override;
    void GetViewArea(RECT* rect) override;
    void OnCancel() override;
    void PostNcDestroy() override;

private:
    CString m_strUrl;
    int m_nMode = 0;
};
