/*
 * Shows a web game in a popup that holds two web views in the same place, one for the game and one
 * for a local loading page. m_bLoading decides which is visible; ShowGame clears it, called by the
 * timer or by the game page's completion, whichever comes first. The address and the size must be
 * set before the window is created, as OnInitDialog uses them to size the window and start the
 * page. A close command goes through OnSysCommand, which asks the user, destroys the window and
 * then tells the owner.
 */
#include "dialog_game.h"

#include "game_services.h"
#include "game_urls.h"
#include "global_data.h"
#include "html_messages.h"
#include "user_rights.h"
#include "web_links.h"
#include "web_view.h"

namespace {
constexpr UINT_PTR kLoadingTimer = 1;
constexpr UINT kLoadingMs = 5000;
constexpr int kDefaultWidth = 1045, kDefaultHeight = 650;
constexpr UINT kCloseCommand = 0xF060, kCommandMask = 0xFFF0;
constexpr UINT kF5 = 0x74;

bool ViewerIsGuest() { return CUserRights::IsGuestId(static_cast<DWORD>(g_GlobalData.CurrentUser.userId)) != 0; }
} // namespace

IMPLEMENT_DYNAMIC(CDialogGame, CDialogPopup)

const DialogResource CDialogGame::kTemplate({IDD_GAME, 800, 600, WS_POPUP, u"", {}});

BEGIN_MESSAGE_MAP(CDialogGame, CDialogPopup)
    ON_WM_TIMER()
    ON_MESSAGE(WM_WEB_POPUP_CLOSE, OnPageComplete)
    ON_WM_SYSCOMMAND()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

CDialogGame::CDialogGame(CWnd* parent) : CDialogPopup(kTemplate, parent) { SetResizableStyle(TRUE); }

CDialogGame::~CDialogGame() = default;

void CDialogGame::SetPageSize(int width, int height)
{
    m_nWidth = width;
    m_nHeight = height;
    // The page's size is also the smallest size the user can drag to; a side of 0 or less leaves
    // the minimum as it was.
    if (width > 0 && height > 0)
        SetMinTrackSize(width, height);
}

BOOL CDialogGame::OnInitDialog()
{
    // Both sides must be set, otherwise both defaults are used.
    const bool sized = m_nWidth && m_nHeight;
    MoveWindow(0, 0, sized ? m_nWidth : kDefaultWidth, sized ? m_nHeight : kDefaultHeight);
    CDialogPopup::OnInitDialog();
    if (!GetTitleText().IsEmpty())
        SetWindowText(GetTitleText());
    m_bLoading = 1;
    if (m_gameView.CreateAt(this, CRect(0, 0, 0, 0), IDC_GAME_VIEW)) {
        m_gameView.ShowWindow(SW_HIDE);
        // A guest's first load takes the address as it was set, with no partner id added and no
        // signing.
        if (ViewerIsGuest()) {
            m_gameView.Navigate(m_strUrl);
        } else {
            // m_strUrl keeps the partner id but not the sign, so NavigateGame can sign the plain
            // address afresh at each load.
            m_strUrl = WebGamePageUrl(m_strUrl, false, g_GlobalData.GetPartnerId());
            NavigateGame();
        }
    }
    if (m_loadingView.CreateAt(this, CRect(0, 0, 0, 0), IDC_GAME_VIEW)) {
        CString page = CString(u"Web\\loading.html");
        // The path is written with Windows separators, but a URL needs forward slashes.
        page.Replace(u"\\", u"/");
        m_loadingView.Navigate(CString(web::ProgramFolderUrl()) + page);
    }
    // Both views were created empty and get their size here. m_bLoading is already 1, so the
    // loading page is the one shown.
    LayoutControls();
    m_nTimer = SetTimer(kLoadingTimer, kLoadingMs, nullptr);
    return TRUE;
}

void CDialogGame::NavigateGame()
{
    if (m_gameView.GetSafeHwnd())
        m_gameView.Navigate(SignUrl(m_strUrl));
}

void CDialogGame::LayoutControls()
{
    CDialogPopup::LayoutControls();
    // A minimised window has no useful inner area, so the views keep their last size.
    if (IsIconic())
        return;
    CRect inner;
    GetInnerArea(&inner);
    for (CHtmlCtrl* view : {&m_loadingView, &m_gameView})
        if (view->GetSafeHwnd())
            view->MoveWindow(&inner);
    if (m_loadingView.GetSafeHwnd())
        m_loadingView.ShowWindow(m_bLoading ? SW_SHOW : SW_HIDE);
    if (m_gameView.GetSafeHwnd())
        m_gameView.ShowWindow(m_bLoading ? SW_HIDE : SW_SHOW);
    Invalidate();
}

// The first call swaps the views; later ones, such as the completion after an F5 reload, find
// m_bLoading at 0 and change nothing.
void CDialogGame::ShowGame()
{
    if (m_nTimer) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    if (m_bLoading != 1)
        return;
    if (m_loadingView.GetSafeHwnd())
        m_loadingView.ShowWindow(SW_HIDE);
    if (m_gameView.GetSafeHwnd())
        m_gameView.ShowWindow(SW_SHOW);
    m_bLoading = 0;
}

void CDialogGame::OnTimer(UINT_PTR id)
{
    if (id == kLoadingTimer)
        ShowGame();
}

LRESULT CDialogGame::OnPageComplete(WPARAM view, LPARAM)
{
    // Completion of the loading page must not end the loading state. The second test keeps a null
    // handle from matching a view without a window.
    if (reinterpret_cast<HWND>(view) == m_gameView.GetSafeHwnd() && m_gameView.GetSafeHwnd())
        ShowGame();
    return 1;
}

BOOL CDialogGame::PreTranslateMessage(MSG* msg)
{
    // The reload does not bring the loading page back, and the key still goes on to the base
    // class.
    if (msg->message == WM_KEYDOWN && msg->wParam == kF5)
        NavigateGame();
    return CDialogPopup::PreTranslateMessage(msg);
}

void CDialogGame::OnSysCommand(UINT id, LPARAM lParam)
{
    // Windows uses the low four bits of a system command itself, so 0xF063 is masked to 0xF060 and
    // still counts as close.
    if ((id & kCommandMask) != kCloseCommand) {
        CDialogPopup::OnSysCommand(id, lParam);
        return;
    }
    const auto& ask = GetGameServices().ask;
    // Without an ask callback the command is dropped and the window stays open.
    if (!ask || !ask(this, u"您确定关闭游戏吗"))
        return;
    // Copied first so that no member is read after DestroyWindow. The message is posted, so the
    // owner handles it after this call.
    CWnd* owner = m_pOwnerWnd;
    DestroyWindow();
    if (owner && owner->GetSafeHwnd())
        owner->PostMessage(WM_CLOSE_PENDING_POPUP, 0, 0);
}

void CDialogGame::OnDestroy()
{
    // The window can close before ShowGame has stopped the timer.
    if (m_nTimer) {
        KillTimer(m_nTimer);
        m_nTimer = 0;
    }
    CDialogPopup::OnDestroy();
}

void CDialogGame::InvokeInvite(LONG value)
{
    if (!m_gameView.GetSafeHwnd())
        return;
    const std::vector<web::ScriptValue> arguments{web::ScriptValue::Int(value)};
    m_gameView.CallScript(u"invite", &arguments);
}
