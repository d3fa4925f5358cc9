/*
 * Lays out, paints and closes a popup whose caption, borders and bottom bar lie inside the client
 * rectangle. GetClientArea subtracts them to find the body, and body painting, content sizing and
 * control filling start from its result. Initialisation creates the requested buttons before the
 * virtual LayoutControls places them, and a later frame resize runs that layout again.
 */
#include "dialog_popup.h"

#include "ctl_color.h"
#include "popup_layout.h"
#include "skin_manager.h"
#include "ui_texts.h"

#include <algorithm>

namespace {

constexpr int kButtonWidth = 70, kButtonHeight = 24;

} // namespace

IMPLEMENT_DYNAMIC(CDialogPopup, CDialogBase)

BEGIN_MESSAGE_MAP(CDialogPopup, CDialogBase)
    ON_WM_SYSCOMMAND()
    ON_WM_CTLCOLOR()
END_MESSAGE_MAP()

CDialogPopup::CDialogPopup(UINT templateId, CWnd* parent) : CDialogBase(templateId, parent) { InitPopup(); }

CDialogPopup::CDialogPopup(const DialogResource& resource, CWnd* parent, StandardButtons buttons)
    : CDialogBase(resource, parent), m_standardButtons(buttons)
{
    InitPopup();
}

// Shared by both constructors. The frame colour is copied here once, while OnPaintBackground reads
// its skin colours at each paint.
void CDialogPopup::InitPopup()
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
    // With no bar height the body reaches down to the bottom border, so there is no bar to draw.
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
    CreateStandardButtons();
    CDialog::OnInitDialog();
    SetCloseTipText(GetUiText(u"STRINGS", u"IDS_BUTTON_CLOSE"));
    LayoutControls();
    return TRUE;
}

void CDialogPopup::CreateStandardButtons()
{
    const CRect rc(0, 0, kButtonWidth, kButtonHeight);
    const DWORD style = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
    // The handle tests keep an existing button window from being created a second time. With
    // kOkButton the Cancel button gets no window here, which is why the font loop checks m_hWnd.
    if (m_standardButtons != kNoButtons && !m_btnOK.m_hWnd)
        m_btnOK.Create(u"确定", style, rc, this, IDOK);
    if (m_standardButtons == kOkCancelButtons && !m_btnCancel.m_hWnd)
        m_btnCancel.Create(u"取消", style, rc, this, IDCANCEL);
    for (CZWDlgBtn* button : {&m_btnOK, &m_btnCancel})
        if (button->m_hWnd)
            button->SetFont(GetFont(), FALSE);
}

void CDialogPopup::LayoutControls()
{
    CRect client;
    GetClientRect(&client);
    popup_layout::PlaceButtonsBottomRight(client, {&m_btnCancel, &m_btnOK});
}

void CDialogPopup::OnFrameResized()
{
    CDialogBase::OnFrameResized();
    LayoutControls();
}

void CDialogPopup::SizeToContent(CSize body)
{
    CRect client, content;
    GetClientRect(&client);
    GetClientArea(&content);
    // Client minus content is the space the frame takes: a 300x200 client with a 290x140 body
    // leaves 10x60, so a 400x300 body needs a 410x360 window.
    int width = body.cx + (client.Width() - content.Width());
    int height = body.cy + (client.Height() - content.Height());
    width = std::max(width, popup_layout::ButtonRowWidth({&m_btnOK, &m_btnCancel}));
    int x = (GetSystemMetrics(SM_CXSCREEN) - width) / 2, y = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    MoveWindow(x, y, width, height);
    LayoutControls();
}

void CDialogPopup::FillContentArea(CWnd* control)
{
    if (!control || !control->m_hWnd)
        return;
    CRect content;
    GetClientArea(&content);
    control->MoveWindow(&content);
}

void CDialogPopup::OnSysCommand(UINT id, LPARAM lParam)
{
    // Windows uses the low four bits of the command id internally, so 0xF063 must be masked to
    // 0xF060 to match SC_CLOSE.
    if ((id & 0xFFF0) == SC_CLOSE)
        OnCancel();
    else
        CDialogBase::OnSysCommand(id, lParam);
}

HBRUSH CDialogPopup::OnCtlColor(CDC* dc, CWnd* window, UINT ctlColor) { return PopupCtlColorBrush(dc, window, ctlColor); }
