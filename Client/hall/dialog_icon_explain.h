// The badge explanation page, opened modeless by the chat tool bars and the
// user bar. Its close button does not close it: it tells the owner, which
// destroys it (WM_BAR_LAYOUT).
#pragma once

#include "dialog_web_popup.h"

constexpr UINT IDD_ICON_EXPLAIN = 337;

class CDialogIconExplain : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogIconExplain)
public:
    static const DialogResource kTemplate;
    explicit CDialogIconExplain(CWnd* parent = nullptr);
    void SetOwner(CWnd* owner) { m_pOwner = owner; }

protected:
    CString PageUrl() override;
    BOOL OnInitDialog() override;
    void GetViewArea(RECT* rect) override;
    void OnCancel() override;

private:
    CWnd* m_pOwner = nullptr;
};
