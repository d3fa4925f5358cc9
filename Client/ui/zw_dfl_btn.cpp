/*
 * Draws a dialog button from another skin picture by replacing steps of CZWDlgBtn. The base class
 * attaches the picture and drives the drawing; here the look is set to opaque, so DrawItem ends in
 * DrawOpaque, which puts the text over the face. The picture holds one row per state, picked by
 * ChooseState.
 */
#include "zw_dfl_btn.h"

#include "dc_scopes.h"
#include "skin_draw.h"
#include "skin_manager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CZWDflBtn, CZWDlgBtn)

namespace {
constexpr int kCap = 10;
}

CZWDflBtn::CZWDflBtn() : m_crPressedText(g_SkinManager.DarkGreenTextColor) {}

HBITMAP CZWDflBtn::SkinPicture() const { return g_SkinManager.Bitmap(SkinImage::DefaultButtons); }

void CZWDflBtn::TakeSkinLook(bool)
{
    m_crBk = g_SkinManager.GreyBorderColor;
    m_bTransparent = 0;
}

int CZWDflBtn::ChooseState(UINT itemState) const
{
    // Disabled wins over pressed, and pressed over hover: a disabled button under the mouse gives
    // 3.
    if (itemState & ODS_DISABLED)
        return 3;
    if (m_nPressedState || (itemState & ODS_SELECTED))
        return 2;
    return m_bHover ? 1 : 0;
}

void CZWDflBtn::DrawOpaque(CDC* dc, const CRect& item, int state)
{
    DrawFace(dc, item.left, item.top, item.right, item.bottom, state);
    DrawText(dc, item.left, item.top, item.right, item.bottom, 0);
}

void CZWDflBtn::DrawFace(CDC* dc, int left, int top, int right, int bottom, int state)
{
    CPictureDC picture(dc, m_bitmap);
    if (!picture.IsReady())
        return;
    int w = right - left, sy = state * m_nRowHeight;
    // The middle piece is no wider than the button's or the picture's own middle: widths 80 and 50
    // give min(60, 30) = 30.
    int slice = std::min(w - 2 * kCap, m_nWidth - 2 * kCap);
    dc->BitBlt(left, top, kCap, m_nRowHeight, &picture, 0, sy, SRCCOPY);
    TileBlit(*dc, left + kCap, top, w - 2 * kCap, m_nRowHeight, picture, kCap, sy, slice, m_nRowHeight, SRCCOPY);
    dc->BitBlt(right - kCap, top, kCap, m_nRowHeight, &picture, m_nWidth - kCap, sy, SRCCOPY);
}

void CZWDflBtn::DrawText(CDC* dc, int left, int top, int right, int bottom, int state)
{
    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        return;
    // Pressing is asked from the button itself, since DrawOpaque passes 0 as the state.
    bool pushed = (SendMessage(BM_GETSTATE) & BST_PUSHED) != 0 || m_nPressedState;
    CRect rc(left, top, right, bottom);
    CDCSaver saved(dc);
    dc->SelectObject(GetFont());
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(pushed ? m_crPressedText : m_crText);
    dc->DrawText(text, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
}
