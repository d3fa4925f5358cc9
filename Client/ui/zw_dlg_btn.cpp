/*
 * Draws an owner-drawn button from a picture with one row per state: 0 normal, 1 hover, 2 pressed,
 * 3 disabled. A button without a picture takes the skin's at its first DrawItem, which then
 * chooses the state and draws either opaque or over a background colour. SkinPicture,
 * TakeSkinLook, ChooseState and the drawing methods are the points where a derived button differs.
 * The button's height follows the row height of its picture.
 */
#include "zw_dlg_btn.h"

#include "dc_scopes.h"
#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CZWDlgBtn, CSkinButtonEx)

BEGIN_MESSAGE_MAP(CZWDlgBtn, CSkinButtonEx)
    ON_WM_LBUTTONDOWN()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {
constexpr int kCap = 15;
}

void CZWDlgBtn::DetachPicture()
{
    // Only our share of the picture goes.
    m_bitmap.DeleteObject();
}

int CZWDlgBtn::SetBitmap(HBITMAP bitmap, COLORREF key, int rows)
{
    // The share is taken before anything changes, so on failure the old picture stays and 0 is
    // returned.
    HBITMAP share = bitmap && rows >= 1 ? ShareBitmap(bitmap) : nullptr;
    if (!share)
        return 0;
    TakePicture(share, key, rows);
    if (m_hWnd) {
        CRect rc;
        GetWindowRect(&rc);
        // The current width is kept; a window without width gets the picture's.
        int width = rc.Width() > 0 ? rc.Width() : m_nWidth;
        SetWindowPos(nullptr, 0, 0, width, m_nRowHeight, SWP_NOMOVE | SWP_NOZORDER);
        Invalidate();
    }
    return rows;
}

void CZWDlgBtn::SetBkColor(COLORREF color)
{
    // Keeps the colour when the skin is attached at the first draw. UseSkinBitmap passes true to
    // TakeSkinLook and overrides it.
    m_bCustomBk = 1;
    CSkinButtonEx::SetBkColor(color);
}

HBITMAP CZWDlgBtn::SkinPicture() const { return g_SkinManager.Bitmap(SkinImage::DlgButton); }

void CZWDlgBtn::TakeSkinLook(bool always)
{
    if (always || !m_bCustomBk)
        m_crBk = g_SkinManager.ButtonBackColor;
}

void CZWDlgBtn::AttachSkinPicture(int width)
{
    DetachPicture();
    HBITMAP picture = SkinPicture();
    if (!picture)
        return;
    TakePicture(ShareBitmap(picture), kSkinKey, 4);
    if (m_hWnd)
        SetWindowPos(nullptr, 0, 0, width, m_nRowHeight, SWP_NOMOVE | SWP_NOZORDER);
}

void CZWDlgBtn::UseSkinBitmap(int use)
{
    if (!use)
        return;
    TakeSkinLook(true);
    CRect rc;
    if (m_hWnd)
        GetWindowRect(&rc);
    AttachSkinPicture(rc.Width());
    if (m_hWnd)
        Invalidate(FALSE);
}

void CZWDlgBtn::AttachDefaultSkin(RECT* item)
{
    // Does its work once, as the attached picture ends later calls here. The new height is written
    // back to item so that the draw under way already uses it.
    if (m_bitmap.m_hObject || !SkinPicture())
        return;
    TakeSkinLook(false);
    AttachSkinPicture(item->right - item->left);
    Invalidate();
    item->bottom = item->top + m_nRowHeight;
}

int CZWDlgBtn::ChooseState(UINT itemState) const
{
    // Hover comes before pressed, so a click under the mouse still gives 1; OnLButtonDown paints
    // the pressed face itself.
    if (m_bHover)
        return 1;
    if (itemState & ODS_SELECTED)
        return 2;
    if (itemState & ODS_DISABLED)
        return 3;
    return 0;
}

void CZWDlgBtn::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    CRect rc(item->rcItem);
    AttachDefaultSkin(&rc);
    int state = ChooseState(item->itemState);
    if (m_bTransparent)
        DrawTransparent(dc, rc.left, rc.top, rc.right, rc.bottom, state);
    else
        DrawOpaque(dc, rc, state);
}

void CZWDlgBtn::DrawOpaque(CDC* dc, const CRect& item, int)
{
    if (CPictureDC picture(dc, m_bitmap); picture.IsReady())
        dc->BitBlt(item.left, item.top, item.Width(), item.Height(), &picture, 0, 0, SRCCOPY);
    DrawText(dc, item.left, item.top, item.right, item.bottom, 0);
}

void CZWDlgBtn::DrawTransparent(CDC* dc, int left, int top, int right, int bottom, int state)
{
    int w = right - left, h = bottom - top;
    CMemoryDC mem;
    if (w > 0 && h > 0 && mem.Create(dc, w, h, FALSE)) {
        // The background goes in first because pixels of the key colour are left out of the face
        // and show it. Composing in memory avoids flicker.
        mem.FillSolidRect(0, 0, w, h, m_crBk);
        DrawFace(&mem, 0, 0, w, h, state);
        dc->BitBlt(left, top, w, h, &mem, 0, 0, SRCCOPY);
    }
    DrawText(dc, left, top, right, bottom, state);
}

void CZWDlgBtn::DrawFace(CDC* dc, int left, int top, int right, int bottom, int state)
{
    CPictureDC picture(dc, m_bitmap);
    if (!picture.IsReady())
        return;
    int w = right - left, sy = state * m_nRowHeight;
    // The end caps keep their 15 pixels and the middle is tiled. A button 100 wide with a picture
    // 60 wide has a middle of 70, filled from a slice of min(70, 30) = 30.
    int slice = std::min(w - 2 * kCap, m_nWidth - 2 * kCap);
    TransparentBlit(*dc, left, top, kCap, m_nRowHeight, picture, 0, sy, kCap, m_nRowHeight, m_crKey);
    TransparentTileBlit(*dc, left + kCap, top, w - 2 * kCap, m_nRowHeight, picture, kCap, sy, slice, m_nRowHeight, m_crKey);
    TransparentBlit(*dc, right - kCap, top, kCap, m_nRowHeight, picture, m_nWidth - kCap, sy, kCap, m_nRowHeight, m_crKey);
}

void CZWDlgBtn::DrawText(CDC* dc, int left, int top, int right, int bottom, int state)
{
    CString text;
    GetWindowText(text);
    if (text.IsEmpty())
        return;
    CRect rc(left, top, right, bottom);
    // The pressed text moves one pixel right and down to look pushed in.
    if (state == 2)
        rc.OffsetRect(1, 1);
    CDCSaver saved(dc);
    dc->SelectObject(GetFont());
    dc->SetBkMode(TRANSPARENT);
    // A text colour of 0 counts as not set, so plain black yields the skin's colour.
    dc->SetTextColor(m_crText ? m_crText : g_SkinManager.ItemTextColor);
    dc->DrawText(text, &rc, DT_VCENTER | DT_SINGLELINE | (m_bLeftAlign ? 0 : DT_CENTER));
}

void CZWDlgBtn::OnLButtonDown(UINT flags, CPoint point)
{
    CSkinButtonEx::OnLButtonDown(flags, point);
    // The base handler may have led to the window's destruction, and a DC needs a live one.
    if (!m_hWnd)
        return;
    CClientDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    DrawTransparent(&dc, rc.left, rc.top, rc.right, rc.bottom, 2);
}

void CZWDlgBtn::OnDestroy()
{
    CSkinButtonEx::OnDestroy();
    // With m_bitmap empty again, a window created anew on this object takes the skin's picture at
    // its first draw.
    DetachPicture();
}
