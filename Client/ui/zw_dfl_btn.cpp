#include "zw_dfl_btn.h"

#include "skin_draw.h"
#include "skin_manager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CZWDflBtn, CZWDlgBtn)

namespace {
constexpr int kCap = 10;
}

CZWDflBtn::CZWDflBtn() : m_crPressedText(g_SkinManager.DarkGreenTextColor) {}

void CZWDflBtn::UseSkinBitmap(int use)
{
    if (!use)
        return;
    m_crBk = g_SkinManager.GreyBorderColor;
    m_bTransparent = 0;
    AttachShared(g_SkinManager.m_hDefaultButtons);
    if (m_hWnd && m_bitmap.m_hObject) {
        CRect rc;
        GetWindowRect(&rc);
        SetWindowPos(nullptr, 0, 0, rc.Width(), m_nRowHeight, SWP_NOMOVE | SWP_NOZORDER);
        Invalidate(FALSE);
    }
}

void CZWDflBtn::AttachDefaultSkin(RECT* item)
{
    if (m_bitmap.m_hObject || !g_SkinManager.m_hDefaultButtons)
        return;
    m_crBk = g_SkinManager.GreyBorderColor;
    m_bTransparent = 0;
    AttachShared(g_SkinManager.m_hDefaultButtons);
    SetWindowPos(nullptr, 0, 0, item->right - item->left, m_nRowHeight, SWP_NOMOVE | SWP_NOZORDER);
    Invalidate();
    item->bottom = item->top + m_nRowHeight;
}

int CZWDflBtn::ChooseState(UINT itemState) const
{
    if (itemState & ODS_DISABLED)
        return 3;
    if (m_nPressedState || (itemState & ODS_SELECTED))
        return 2;
    return m_bHover ? 1 : 0;
}

void CZWDflBtn::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect rc(item->rcItem);
    AttachDefaultSkin(&rc);
    int state = ChooseState(item->itemState);
    if (m_bTransparent) {
        DrawTransparent(dc, rc.left, rc.top, rc.right, rc.bottom, state);
        return;
    }
    DrawFace(dc, rc.left, rc.top, rc.right, rc.bottom, state);
    DrawText(dc, rc.left, rc.top, rc.right, rc.bottom, 0);
}

void CZWDflBtn::DrawFace(CDC* dc, int left, int top, int right, int bottom, int state)
{
    if (!m_bitmap.m_hObject)
        return;
    CDC picture;
    if (!picture.CreateCompatibleDC(dc))
        return;
    CBitmap* old = picture.SelectObject(&m_bitmap);
    int w = right - left, sy = state * m_nRowHeight;
    int slice = std::min(w - 2 * kCap, m_nWidth - 2 * kCap);
    dc->BitBlt(left, top, kCap, m_nRowHeight, &picture, 0, sy, SRCCOPY);
    TileBlit(*dc, left + kCap, top, w - 2 * kCap, m_nRowHeight, picture, kCap, sy, slice, m_nRowHeight, SRCCOPY);
    dc->BitBlt(right - kCap, top, kCap, m_nRowHeight, &picture, m_nWidth - kCap, sy, SRCCOPY);
    picture.SelectObject(old);
}

void CZWDflBtn::DrawText(CDC* dc, int left, int top, int right, int bottom, int state)
{
    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        return;
    bool pushed = (SendMessage(BM_GETSTATE) & BST_PUSHED) != 0 || m_nPressedState;
    CRect rc(left, top, right, bottom);
    int saved = dc->SaveDC();
    if (CFont* font = GetFont())
        dc->SelectObject(font);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(pushed ? m_crPressedText : m_crText);
    dc->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc->RestoreDC(saved);
}
