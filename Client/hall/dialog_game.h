// The web game popup: a resizable window with one page view on the game's
// address at the game's page size. It tells its owner when it closes, and
// the owner destroys it.
#pragma once

#include "dialog_web_popup.h"

constexpr UINT IDD_GAME = 322;
constexpr UINT WM_GAME_DIALOG_CLOSED = WM_USER + 528;

class CDialogGame : public CDialogWebPopup {
    DECLARE_DYNAMIC(CDialogGame)
public:
    static const DialogResource kTemplate;
    CDialogGame();

    void SetOwnerWnd(CWnd* owner) { m_pOwnerWnd = owner; }
    void SetUrl(const CString& url) { m_strUrl = url; }
    void SetPageSize(int width, int height);
    // The page's "invite" script function with the inviter's id.
    void InvokeInvite(LONG inviterId);
    const CString& GetUrl() const { return m_strUrl; }

protected:
    CString PageUrl() override { return m_strUrl; }
    BOOL OnInitDialog() override;
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    CWnd* m_pOwnerWnd = nullptr;
    CString m_strUrl;
    int m_nPageWidth = 0, m_nPageHeight = 0;
};
