/*
 * Runs a web page in a resizable popup whose owner decides when it is destroyed. Address and page
 * size are to be set before the window is created, because OnInitDialog applies the size.
 */
#include "dialog_game.h"

IMPLEMENT_DYNAMIC(CDialogGame, CDialogWebPopup)

const DialogResource CDialogGame::kTemplate({IDD_GAME, 800, 600, WS_POPUP, u"", {}});

BEGIN_MESSAGE_MAP(CDialogGame, CDialogWebPopup)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

namespace {

WebPopupStyle GameStyle()
{
    WebPopupStyle style;
    style.loadingView = false;
    style.timerMs = 0;
    return style;
}

} // namespace

CDialogGame::CDialogGame() : CDialogWebPopup(kTemplate, nullptr, GameStyle()) { SetResizableStyle(TRUE); }

// After creation this changes the smallest size only; the window itself is not resized.
void CDialogGame::SetPageSize(int width, int height)
{
    m_nPageWidth = width;
    m_nPageHeight = height;
    if (width > 0 && height > 0)
        SetMinTrackSize(width, height);
}

BOOL CDialogGame::OnInitDialog()
{
    CDialogWebPopup::OnInitDialog();
    if (m_nPageWidth > 0 && m_nPageHeight > 0)
        MoveWindow(0, 0, m_nPageWidth, m_nPageHeight);
    CenterWindow();
    return TRUE;
}

void CDialogGame::InvokeInvite(LONG inviterId)
{
    const std::vector<web::ScriptValue> arguments{web::ScriptValue::Int(inviterId)};
    m_pageView.CallScript(u"invite", &arguments);
}

// The base handler is not called, so the window is hidden but still exists. The message is posted,
// which lets this handler return before the owner destroys the dialog.
void CDialogGame::OnClose()
{
    ShowWindow(SW_HIDE);
    if (m_pOwnerWnd && m_pOwnerWnd->GetSafeHwnd())
        m_pOwnerWnd->PostMessage(WM_GAME_DIALOG_CLOSED, 0, 0);
}
