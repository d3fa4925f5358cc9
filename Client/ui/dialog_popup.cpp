#include "dialog_popup.h"

#include "ctl_color.h"
#include "skin_manager.h"
#include "ui_texts.h"

IMPLEMENT_DYNAMIC(CDialogPopup, CDialogBase)

BEGIN_MESSAGE_MAP(CDialogPopup, CDialogBase)
    ON_WM_SYSCOMMAND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialogPopup::CDialogPopup(UINT templateId, CWnd* parent) : CDialogBase(templateId, parent)
{
    SetMainFrameStyle(FALSE);
    m_crBackground = g_SkinManager.FrameBackColor;
}

int CDialogPopup::GetClientArea(RECT* rect)
{
    CRect rc;
    GetClientRect(&rc);
    rect->left = rc.left + m_nLeftBorder;
    rect->top = rc.top + m_nCaptionHeight + m_nExtraTopInset;
    rect->right = rc.right - m_nRightBorder;
    rect->bottom = rc.bottom - (m_nBottomBorder + m_nBottomBarHeight);
    return m_nBottomBorder + m_nBottomBarHeight;
}

int CDialogPopup::GetInnerArea(RECT* rect)
{
    int r = GetClientArea(rect);
    InflateRect(rect, -5, -5);
    return r;
}

void CDialogPopup::OnPaintBackground(CDC* dc)
{
    CRect body;
    GetClientArea(&body);
    dc->FillSolidRect(&body, g_SkinManager.DialogColor);
    if (m_nBottomBarHeight == 0)
        return;
    CRect rc;
    GetClientRect(&rc);
    dc->FillSolidRect(rc.left + 1, rc.bottom - 38, rc.Width() - 2, 3, g_SkinManager.SeparatorColor);
    CRgn bar;
    bar.CreateRoundRectRgn(rc.left + 2, rc.bottom - 45, rc.right - 1, rc.bottom - 2, 13, 13);
    CBrush brush(g_SkinManager.DialogColor);
    dc->FillRgn(&bar, &brush);
}

BOOL CDialogPopup::OnInitDialog()
{
    CDialog::OnInitDialog();
    SetCloseTipText(GetUiText(u"STRINGS", u"IDS_BUTTON_CLOSE"));
    return TRUE;
}

void CDialogPopup::OnSysCommand(UINT id, LPARAM lParam)
{
    if ((id & 0xFFF0) == SC_CLOSE)
        OnCancel();
    else
        CDialogBase::OnSysCommand(id, lParam);
}

HBRUSH CDialogPopup::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) { return PopupCtlColorBrush(dc, window, ctlColor); }
