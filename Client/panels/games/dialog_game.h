// The web game popup: the game page (with the partner id, signed) in a
// resizable skinned popup, a local loading page until the game page is
// complete or 5 seconds have passed, F5 reloads with a fresh sign, and the
// user confirms closing. The owner, when set, hears that it closed.
#pragma once

#include "dialog_popup.h"
#include "html_ctrl.h"

constexpr UINT IDD_GAME = 322;
constexpr UINT IDC_GAME_VIEW = 65313;
constexpr UINT WM_CLOSE_PENDING_POPUP = WM_USER + 528;

class CDialogGame : public CDialogPopup {
    DECLARE_DYNAMIC(CDialogGame)
public:
    static const DialogResource kTemplate;
    explicit CDialogGame(CWnd* parent = nullptr);
    ~CDialogGame() override;

    void SetOwnerWnd(CWnd* owner) { m_pOwnerWnd = owner; }
    void SetUrl(const CString& url) { m_strUrl = url; }
    void SetPageSize(int width, int height);
    // The page's "invite" script function.
    void InvokeInvite(LONG value);
    // The address without sign (with the partner id once initialised).
    const CString& GetUrl() const { return m_strUrl; }
    CHtmlCtrl& GameView() { return m_gameView; }
    CHtmlCtrl& LoadingView() { return m_loadingView; }
    int IsLoading() const { return m_bLoading; }

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    BOOL OnInitDialog() override;
    void LayoutControls() override;
    afx_msg void OnTimer(UINT_PTR id);
    afx_msg LRESULT OnPageComplete(WPARAM view, LPARAM);
    afx_msg void OnSysCommand(UINT id, LPARAM lParam);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    void ShowGame();
    void NavigateGame();

    CHtmlCtrl m_gameView;
    CHtmlCtrl m_loadingView;
    UINT_PTR m_nTimer = 0;
    int m_bLoading = 1;
    CString m_strUrl;
    int m_nHeight = 0, m_nWidth = 0;
    CWnd* m_pOwnerWnd = nullptr;
};
