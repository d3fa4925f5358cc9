/*
 * Paints a list header from skin pictures, over whatever the control has drawn itself. Both
 * OnPaint and DrawItem end in Paint, which builds the whole header in a memory DC and copies it
 * out in one blit. The sort column and direction set by SetSortArrow are read there to choose and
 * place the arrow. OnLayout is separate from painting and only replaces the height the control
 * worked out.
 */
#include "skin_header_ctrl.h"

#include "dc_scopes.h"
#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"

BEGIN_MESSAGE_MAP(CSkinHeaderCtrl, CHeaderCtrl)
    ON_WM_PAINT()
    ON_MESSAGE(HDM_LAYOUT, OnLayout)
END_MESSAGE_MAP()

CSkinHeaderCtrl::CSkinHeaderCtrl() = default;

void CSkinHeaderCtrl::SetBold(BOOL bold)
{
    LOGFONTW lf{};
    ::GetObjectW(::GetStockObject(DEFAULT_GUI_FONT), sizeof(lf), &lf);
    lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    m_font.DeleteObject();
    m_font.CreateFontIndirect(&lf);
    // Without a window the font is just kept in m_font; nothing here sends it later, so call this
    // again once the window exists.
    if (m_hWnd)
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_font.m_hObject), TRUE);
    m_bBold = bold;
    m_bCustomPaint = TRUE;
}

int CSkinHeaderCtrl::SetSortArrow(int column, BOOL ascending)
{
    int previous = m_nSortColumn;
    m_nSortColumn = column;
    m_bAscending = ascending;
    HDITEMW item{};
    item.mask = HDI_FORMAT | HDI_BITMAP;
    // Columns that carry their own bitmap keep their format. A column of -1 fails GetItem and
    // matches no item in Paint, so it removes the arrow.
    if (m_hWnd && GetItem(column, &item) && !item.hbm) {
        // The mask is narrowed so that SetItem writes the format back and leaves the bitmap field
        // alone.
        item.mask = HDI_FORMAT;
        item.fmt |= HDF_OWNERDRAW;
        SetItem(column, &item);
    }
    if (m_hWnd)
        Invalidate();
    return previous;
}

void CSkinHeaderCtrl::OnPaint()
{
    // The control must handle the message first: this validates the window, which the client DC
    // used below does not do, and WM_PAINT would otherwise keep coming.
    Default();
    if (!m_bCustomPaint)
        return;
    CClientDC dc(this);
    Paint(&dc, -1);
}

void CSkinHeaderCtrl::DrawItem(LPDRAWITEMSTRUCT item)
{
    CDC* dc = CDC::FromHandle(item->hDC);
    CDCSaver saved(dc);
    // Paint copies the whole header but writes just this item's text, so without the clip the
    // other captions would be wiped out.
    dc->IntersectClipRect(&item->rcItem);
    Paint(dc, static_cast<int>(item->itemID));
}

LRESULT CSkinHeaderCtrl::OnLayout(WPARAM, LPARAM lParam)
{
    LRESULT r = Default();
    auto* layout = reinterpret_cast<HDLAYOUT*>(lParam);
    // A header laid out with no height stays that way. Otherwise, with m_nHeight at 30, the header
    // is 30 high and the area left for the rows starts at 30.
    if (r && m_nHeight > 0 && layout && layout->pwpos->cy > 0) {
        layout->pwpos->cy = m_nHeight;
        layout->prc->top = m_nHeight;
    }
    return r;
}

void CSkinHeaderCtrl::Paint(CDC* dc, int only)
{
    CRect client;
    GetClientRect(&client);
    if (client.IsRectEmpty())
        return;
    CMemoryDC mem;
    if (!mem.Create(dc, client.Width(), client.Height(), FALSE))
        return;
    mem.FillSolidRect(&client, g_SkinManager.PanelColor);
    DrawTiledRow(&mem, 0, 0, client.right, client.bottom, g_SkinManager.Bitmap(SkinImage::ListHeadBk), 1, 0, nullptr);

    BITMAP arrow{};
    if (g_SkinManager.Bitmap(SkinImage::ListHeadArrow))
        ::GetObjectW(g_SkinManager.Bitmap(SkinImage::ListHeadArrow), sizeof(arrow), &arrow);
    CDCSelector font(mem, &g_SkinManager.NormalFont);
    mem.SetBkMode(TRANSPARENT);
    mem.SetTextColor(g_SkinManager.ItemTextColor);

    int x = 0;
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        WCHAR text[256] = {};
        HDITEMW item{};
        item.mask = HDI_WIDTH | HDI_TEXT | HDI_FORMAT;
        item.pszText = text;
        item.cchTextMax = 255;
        if (!GetItem(i, &item))
            continue;
        // Runs before the test for a single item, since each splitter stands at the sum of the
        // widths so far: columns of 100 and 80 put them at 100 and 180.
        x += item.cxy;
        CPictureDC splitter(&mem, g_SkinManager.Bitmap(SkinImage::ListHeadSplitter));
        if (splitter.IsReady())
            mem.StretchBlt(x, 0, 2, client.Height(), &splitter, 0, 0, splitter.Width(), splitter.Height(), SRCCOPY);
        if (only >= 0 && i != only)
            continue;
        CRect box;
        GetItemRect(i, &box);
        CRect textArea = box;
        // With a picture 20 wide each arrow is 10 wide and ends 5 pixels before the column's right
        // edge.
        if (i == m_nSortColumn && arrow.bmWidth > 0) {
            // Two arrows side by side: descending, then ascending.
            int right = box.right - arrow.bmWidth / 4, left = right - arrow.bmWidth / 2;
            int top = box.top + (box.Height() - arrow.bmHeight) / 2;
            CPictureDC picture(&mem, g_SkinManager.Bitmap(SkinImage::ListHeadArrow));
            if (picture.IsReady())
                mem.TransparentBlt(left, top, arrow.bmWidth / 2, arrow.bmHeight, &picture,
                                   m_bAscending ? arrow.bmWidth / 2 : 0, 0, arrow.bmWidth / 2, arrow.bmHeight, kSkinKey);
            // The text area ends where the arrow starts, so long captions get their ellipsis
            // before it.
            textArea.right = left;
        }
        textArea.DeflateRect(5, 0);
        // A column of 10 pixels or less has no room left after the padding and shows no text.
        if (textArea.IsRectEmpty() || !text[0])
            continue;
        UINT format = DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS;
        if ((item.fmt & HDF_JUSTIFYMASK) == HDF_CENTER)
            format |= DT_CENTER;
        else if ((item.fmt & HDF_JUSTIFYMASK) == HDF_RIGHT)
            format |= DT_RIGHT;
        mem.DrawText(text, -1, &textArea, format);
    }
    dc->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
}
