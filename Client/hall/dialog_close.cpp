/*
 * Offers two picture buttons and ends with a result the caller reads in two parts. Quitting ends
 * with IDOK; switching the user ends with IDCANCEL and sets a flag, so on IDCANCEL the caller must
 * ask IsSwitchUser to tell a switch from a plain close.
 */
#include "dialog_close.h"

#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CDialogClose, CDialogPopup)

const DialogResource CDialogClose::kTemplate({IDD_CLOSE, 300, 132, WS_POPUP, u"系统提示",
                                              {{WC_BUTTON, IDC_CLOSE_SWITCH_USER, u"切换用户", 30, 56, 110, 40,
                                                WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW},
                                               {WC_BUTTON, IDC_CLOSE_QUIT, u"安全退出", 160, 56, 110, 40,
                                                WS_VISIBLE | WS_TABSTOP | BS_OWNERDRAW}}});

BEGIN_MESSAGE_MAP(CDialogClose, CDialogPopup)
    ON_BN_CLICKED(IDC_CLOSE_SWITCH_USER, OnSwitchUser)
    ON_BN_CLICKED(IDC_CLOSE_QUIT, OnQuit)
END_MESSAGE_MAP()

CDialogClose::CDialogClose(CWnd* parent) : CDialogPopup(kTemplate, parent)
{
    // No bottom bar is kept, as both buttons stand in the body.
    m_nBottomBarHeight = 0;
}

void CDialogClose::DoDataExchange(CDataExchange* dx)
{
    DDX_Control(dx, IDC_CLOSE_SWITCH_USER, m_switchUser);
    DDX_Control(dx, IDC_CLOSE_QUIT, m_quit);
}

BOOL CDialogClose::OnInitDialog()
{
    CDialogPopup::OnInitDialog();
    struct {
        CSkinButtonEx* button;
        const char16_t* picture;
        const char16_t* label;
    } const buttons[] = {{&m_switchUser, u"btn_changeuser.bmp", u"切换用户"}, {&m_quit, u"btn_safeclose.bmp", u"安全退出"}};
    // The pictures are set before the layout below, which reads the button's width and row height.
    for (const auto& b : buttons) {
        b.button->SetBitmap(g_SkinManager.LoadBitmap(CSkinManager::SkinFolder() + b.picture, kSkinKey), kSkinKey, 4);
        b.button->SetBkColor(g_SkinManager.DialogColor);
        b.button->SetToolTipText(b.label);
        b.button->m_bDrawText = 1;
    }
    // Both buttons at their pictures' size, side by side in the body.
    CRect body;
    GetClientArea(&body);
    // Both buttons take the quit button's size; without a picture size the template's 110 by 40 is
    // used.
    const int width = m_quit.m_nWidth > 0 ? m_quit.m_nWidth : 110, height = m_quit.m_nRowHeight > 0 ? m_quit.m_nRowHeight : 40;
    // Centres the pair with its gap. In a body 300 wide from 0 with buttons of 110, left is (300 -
    // 220 - 24) / 2 = 28, and the second button runs from 162 to 272.
    const int gap = 24, left = body.left + (body.Width() - 2 * width - gap) / 2, top = body.top + (body.Height() - height) / 2;
    m_switchUser.MoveWindow(left, top, width, height);
    m_quit.MoveWindow(left + width + gap, top, width, height);
    return TRUE;
}

void CDialogClose::OnSwitchUser()
{
    m_bSwitchUser = 1;
    EndDialog(IDCANCEL);
}

void CDialogClose::OnQuit() { EndDialog(IDOK); }
