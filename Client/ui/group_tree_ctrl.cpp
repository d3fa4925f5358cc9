/*
 * Paints a tree of groups and members itself and handles its selection, expansion and hover. A
 * paint goes through DrawTree, which fills an off-screen bitmap with the background and then the
 * rows, and copies it to the window in one step; rows use DrawItem with skin bars or DrawFlatItem
 * with plain fills, and both end in DrawRowContent. OnHover keeps m_hHotItem current and redraws
 * just the affected rows straight to the window through DrawItem. Row boxes depend on m_metrics,
 * which is refreshed after a size change or on first use.
 */
#include "group_tree_ctrl.h"

#include "dc_scopes.h"
#include "memory_dc.h"
#include "skin_draw.h"
#include "skin_manager.h"

BEGIN_MESSAGE_MAP(CGroupTreeCtrl, CTreeCtrlEx)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONUP()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_MOUSEMOVE()
    ON_NOTIFY_REFLECT(TVN_DELETEITEM, OnDeleteItem)
END_MESSAGE_MAP()

namespace {
constexpr COLORREF kSelectedFill = 0x59E8E6, kHotFill = 0xEEEEEE, kSeparator = 0xEBEBEB;
constexpr UINT kSelected = 1, kHot = 2; // the row's state for drawing

SIZE PictureSize(HBITMAP picture)
{
    BITMAP bm{};
    if (picture)
        ::GetObjectW(picture, sizeof(bm), &bm);
    return {bm.bmWidth, bm.bmHeight};
}
} // namespace

CGroupTreeCtrl::CGroupTreeCtrl()
    : m_crText(g_SkinManager.ItemTextColor), m_crSelectedMemberText(g_SkinManager.DarkGreenTextColor),
      m_crSelectedGroupText(g_SkinManager.DarkGreenTextColor)
{
}

CGroupTreeCtrl::~CGroupTreeCtrl()
{
    if (m_hLeafMarker)
        ::DeleteObject(m_hLeafMarker);
}

// m_boldFont doubles as the flag that the fonts were made, so DrawItemText can call this for each
// row cheaply. A positive lfHeight asks for a cell height of 12, not a character height.
void CGroupTreeCtrl::MakeFonts()
{
    if (m_boldFont.m_hObject)
        return;
    for (CFont* f : {&m_boldFont, &m_normalFont}) {
        LOGFONTW lf{};
        lf.lfHeight = 12;
        lf.lfWeight = f == &m_boldFont ? FW_BOLD : FW_NORMAL;
        lf.lfCharSet = ANSI_CHARSET;
        lf.lfQuality = PROOF_QUALITY;
        lf.lfPitchAndFamily = FF_SWISS;
        WideCopy(lf.lfFaceName, LF_FACESIZE, u"宋体");
        f->CreateFontIndirect(&lf);
    }
}

void CGroupTreeCtrl::PreSubclassWindow()
{
    MakeFonts();
    m_nItemHeight = 30;
    SetItemHeight(static_cast<SHORT>(m_nItemHeight));
    CTreeCtrlEx::PreSubclassWindow();
}

// Passing the handle already held changes just the image index, without deleting the bitmap still
// in use.
void CGroupTreeCtrl::SetItemBackground(HBITMAP marker, int imageIndex)
{
    if (m_hLeafMarker && m_hLeafMarker != marker)
        ::DeleteObject(m_hLeafMarker);
    m_hLeafMarker = marker;
    m_nLeafMarkerImage = imageIndex;
}

int CGroupTreeCtrl::GetImageWidth() const
{
    CImageList* images = GetImageList(TVSIL_NORMAL);
    if (!images || images->GetImageCount() == 0)
        return 0;
    IMAGEINFO info{};
    images->GetImageInfo(0, &info);
    return info.rcImage.right - info.rcImage.left;
}

BOOL CGroupTreeCtrl::HasItemImage(HTREEITEM item) const
{
    CImageList* images = GetImageList(TVSIL_NORMAL);
    int image = -1, selected = -1;
    return item && images && GetItemImage(item, image, selected) && image >= 0 && image < images->GetImageCount();
}

// A selected row is painted as selected only while the tree has the focus, unless
// TVS_SHOWSELALWAYS is set.
bool CGroupTreeCtrl::IsSelected(HTREEITEM item) const
{
    if (!(GetItemState(item, TVIS_SELECTED) & TVIS_SELECTED))
        return false;
    return GetFocus() == this || (GetStyle() & TVS_SHOWSELALWAYS);
}

void CGroupTreeCtrl::RecalcMetrics()
{
    CRect client;
    GetClientRect(&client);
    TreeScrollBar h, v;
    GetScrollRange(SB_HORZ, &h.minimum, &h.maximum);
    GetScrollRange(SB_VERT, &v.minimum, &v.maximum);
    h.present = h.maximum > h.minimum;
    v.present = v.maximum > v.minimum;
    h.position = GetScrollPos(SB_HORZ);
    v.position = GetScrollPos(SB_VERT);
    m_metrics = RecalcGroupTreeMetrics(client, h, v, m_nItemHeight);
}

CRect CGroupTreeCtrl::RowBox(const CRect& text)
{
    // A zero width means the metrics were not computed yet or the client has no width. With
    // originX -40, contentWidth 300 and text from y 30 to 60, the box runs from x -40 to 258 and y
    // 30 to 59.
    if (m_metrics.contentWidth == 0)
        RecalcMetrics();
    return CRect(m_metrics.originX, text.top, m_metrics.originX + m_metrics.contentWidth - 2, text.bottom - 1);
}

void CGroupTreeCtrl::DrawBackground(CDC* dc, const CRect& area)
{
    CRect client;
    GetClientRect(&client);
    CPictureDC picture(dc, m_background.m_hObject ? static_cast<HBITMAP>(m_background.m_hObject) : nullptr);
    if (!picture.IsReady()) {
        dc->FillSolidRect(&area, m_crBack);
        return;
    }
    CDCSaver saved(dc);
    // The picture is stretched over the whole client area and merely clipped to the area asked
    // for, so a single repainted row shows the same part of it as a full paint.
    dc->IntersectClipRect(&area);
    dc->SetStretchBltMode(COLORONCOLOR);
    dc->StretchBlt(0, 0, client.Width(), client.Height(), &picture, 0, 0, picture.Width(), picture.Height(), SRCCOPY);
}

void CGroupTreeCtrl::OnPaint()
{
    CPaintDC dc(this);
    DrawTree(&dc);
}

void CGroupTreeCtrl::DrawTree(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    CMemoryDC mem;
    if (client.IsRectEmpty() || !mem.Create(dc, client.Width(), client.Height(), FALSE))
        return;
    DrawBackground(&mem, client);
    if (m_bSkinDrawing) {
        DrawItems(&mem);
    } else {
        for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item)) {
            CRect text;
            if (!GetItemRect(item, &text, TRUE))
                continue;
            // Items below the window still follow in the visible chain, so the first row starting
            // at or past the bottom ends the loop.
            if (text.top >= client.bottom)
                break;
            DrawFlatItem(&mem, item);
        }
    }
    dc->BitBlt(0, 0, client.Width(), client.Height(), &mem, 0, 0, SRCCOPY);
}

void CGroupTreeCtrl::DrawItems(CDC* dc)
{
    CRect client;
    GetClientRect(&client);
    // DrawTree has already painted the background, hence erase is FALSE. A return of 0 ends the
    // loop, as later rows lie lower still.
    for (HTREEITEM item = GetFirstVisibleItem(); item; item = GetNextVisibleItem(item))
        if (!DrawItem(dc, client.left, client.top, client.right, client.bottom, GetStyle(), item, nullptr, FALSE))
            break;
}

void CGroupTreeCtrl::DrawFlatItem(CDC* dc, HTREEITEM item)
{
    CRect text;
    GetItemRect(item, &text, TRUE);
    CRect box = RowBox(text);
    if (m_bSeparatorLines)
        dc->FillSolidRect(box.left, box.bottom - 1, box.Width(), 1, kSeparator);
    UINT state = IsSelected(item) ? kSelected : item == m_hHotItem ? kHot : 0;
    if (state == kSelected)
        dc->FillSolidRect(&box, kSelectedFill);
    else if (state == kHot)
        dc->FillSolidRect(&box, kHotFill);
    DrawRowContent(dc, item, text, state);
}

int CGroupTreeCtrl::DrawItem(CDC* dc, int, int, int, int clipBottom, DWORD, HTREEITEM item, CDC*, BOOL erase)
{
    CRect text;
    // Returning 1 for an item without a rectangle lets DrawItems go on to the next one.
    if (!item || !GetItemRect(item, &text, TRUE))
        return 1;
    if (text.top >= clipBottom)
        return 0;
    CRect box = RowBox(text);
    UINT state = IsSelected(item) ? kSelected : item == m_hHotItem ? kHot : 0;
    if (erase)
        DrawBackground(dc, box);
    // Hover redraws use DrawItem in both modes, so the flat fills are needed here as well as in
    // DrawFlatItem.
    if (!m_bSkinDrawing) {
        if (m_bSeparatorLines)
            dc->FillSolidRect(box.left, box.bottom - 1, box.Width(), 1, kSeparator);
        if (state == kSelected)
            dc->FillSolidRect(&box, kSelectedFill);
        else if (state == kHot)
            dc->FillSolidRect(&box, kHotFill);
    } else if (GetParentItem(item)) {
        // Members: row 0 selected, row 1 hot, nothing otherwise.
        HBITMAP bar = g_SkinManager.Bitmap(SkinImage::TreeChildItem);
        // The picture stacks two states: a height of 48 gives rows of 24, and in a 29-pixel box
        // the bar starts (29 - 24) / 2 = 2 pixels down.
        int rowHeight = PictureSize(bar).cy / 2;
        if (bar && state)
            DrawThreePartH(dc, box.left, box.top + (box.Height() - rowHeight) / 2, box.right, box.bottom, bar, 2,
                           state == kSelected ? 0 : 1, nullptr);
    } else {
        // Groups: row 0 normal, 1 hot, 2 selected; always drawn.
        HBITMAP bar = g_SkinManager.Bitmap(SkinImage::TreeParentItem);
        int rowHeight = PictureSize(bar).cy / 4;
        if (bar)
            DrawThreePartH(dc, box.left, box.top + (box.Height() - rowHeight) / 2, box.right, box.bottom, bar, 4,
                           state == kSelected ? 2 : state == kHot ? 1 : 0, nullptr);
    }
    DrawRowContent(dc, item, text, state);
    return 1;
}

void CGroupTreeCtrl::DrawRowContent(CDC* dc, HTREEITEM item, CRect text, UINT state)
{
    HTREEITEM parent = GetParentItem(item);
    // Without an image on the item or on its parent, the text moves left over the image column:
    // with 16-pixel images a left edge of 40 becomes 24. Without an image list the shift is 0.
    if (!HasItemImage(item) || (parent && !HasItemImage(parent)))
        text.OffsetRect(-GetImageWidth(), 0);
    DrawItemText(text, item, state, dc);

    // Right to left before the text: the image, then the expand glyph.
    const int middle = text.top + text.Height() / 2;
    // x is the right edge for the next picture: with text at 40, an indent of 4 and a 16-pixel
    // image, the image covers 20 to 36 and the glyph ends at 16.
    int x = text.left - m_nIndent;
    if (HasItemImage(item)) {
        CImageList* images = GetImageList(TVSIL_NORMAL);
        int image = -1, selected = -1;
        GetItemImage(item, image, selected);
        CSize size = images->GetIconSize();
        images->Draw(dc, image, CPoint(x - size.cx, middle - size.cy / 2), ILD_TRANSPARENT);
        x -= size.cx + m_nIndent;
    }
    if (ItemHasChildren(item)) {
        bool expanded = (GetItemState(item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
        if (m_bSkinDrawing) {
            // Two square glyphs side by side: expanded, collapsed.
            CPictureDC glyphs(dc, g_SkinManager.Bitmap(SkinImage::TreeItemArrow));
            if (glyphs.IsReady()) {
                int side = glyphs.Height();
                dc->TransparentBlt(x - side, middle - side / 2, side, side, &glyphs, expanded ? 0 : side, 0, side, side,
                                   kSkinKey);
            }
        } else if (m_glyphs.GetSafeHandle()) {
            m_glyphs.Draw(dc, expanded ? 1 : 0, CPoint(x - m_nGlyphWidth, middle - m_nGlyphHeight / 2), ILD_TRANSPARENT);
        }
    } else if (!parent) {
        DrawLeafMarker(dc, text);
    }
}

void CGroupTreeCtrl::DrawLeafMarker(CDC* dc, const CRect& text)
{
    const int middle = text.top + text.Height() / 2;
    // A marker picture takes precedence over the image index. Its right edge lies at text.right +
    // 1: with 120 and a 16-pixel marker, drawing starts at 105.
    if (m_hLeafMarker) {
        CPictureDC marker(dc, m_hLeafMarker);
        if (marker.IsReady())
            dc->TransparentBlt(text.right + 1 - marker.Width(), middle - marker.Height() / 2, marker.Width(),
                               marker.Height(), &marker, 0, 0, marker.Width(), marker.Height(), kSkinKey);
        return;
    }
    CImageList* images = GetImageList(TVSIL_NORMAL);
    if (m_nLeafMarkerImage < 0 || !images || m_nLeafMarkerImage >= images->GetImageCount())
        return;
    CSize size = images->GetIconSize();
    images->Draw(dc, m_nLeafMarkerImage, CPoint(text.right + 1 - size.cx, middle - size.cy / 2), ILD_TRANSPARENT);
}

void CGroupTreeCtrl::DrawItemText(CRect rect, HTREEITEM item, UINT state, CDC* dc)
{
    MakeFonts();
    rect.DeflateRect(0, 1);
    const bool group = GetParentItem(item) == nullptr;
    const TreeItemRecord* record = RecordOf(item);
    COLORREF color = m_crText;
    // The selection colour wins over the record's colour, which in turn replaces m_crText only
    // while m_bRecordColors is set.
    if (state == kSelected)
        color = group ? m_crSelectedGroupText : m_crSelectedMemberText;
    else if (m_bRecordColors && record)
        color = record->m_crText;
    CDCSaver saved(dc);
    dc->SetBkMode(TRANSPARENT);
    dc->SetTextColor(color);
    dc->SelectObject(group ? &m_boldFont : &m_normalFont);
    CString text = GetItemText(item);
    // The skin's fonts may be wider than the tree's own: the text runs on to the row's end.
    CRect box(rect.left, rect.top, std::max<LONG>(rect.right, m_metrics.originX + m_metrics.contentWidth), rect.bottom);
    dc->DrawText(text, &box, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if (!record || !record->m_bTagSet)
        return;
    // Measured while the name's own font is still selected, since the count switches to the normal
    // one. A name that starts at 40 and is 60 wide ends at 100, so the count starts at 103.
    CRect measured = box;
    dc->DrawText(text, &measured, DT_SINGLELINE | DT_NOPREFIX | DT_CALCRECT);
    dc->SelectObject(&m_normalFont);
    dc->SetTextColor(state == kSelected ? color : record->m_crText);
    CRect count(measured.right + 3, box.top, box.right + 200, box.bottom);
    dc->DrawText(GroupCountText(record->m_nTag), &count, DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void CGroupTreeCtrl::OnSize(UINT type, int cx, int cy)
{
    CTreeCtrlEx::OnSize(type, cx, cy);
    // The base class handles the size first, so that the scroll ranges read here belong to the new
    // size.
    RecalcMetrics();
    Invalidate(FALSE);
}

// A press on a row is not passed to the base class: it selects the row and, if that has children,
// toggles it on a single click.
void CGroupTreeCtrl::OnLButtonDown(UINT flags, CPoint point)
{
    HTREEITEM item = HitTest(point);
    if (!item) {
        CTreeCtrlEx::OnLButtonDown(flags, point);
        return;
    }
    SelectItem(item);
    if (ItemHasChildren(item))
        Expand(item, TVE_TOGGLE);
    Invalidate(FALSE);
}

// Default hands on the message being processed with its original parameters, so this serves both
// button-up and double-click.
void CGroupTreeCtrl::OnButtonUp(UINT, CPoint) { Default(); }

void CGroupTreeCtrl::OnHover(UINT, CPoint point)
{
    HTREEITEM under = HitTest(point);
    // The selected row never becomes hot: passing it as the selection makes HoverItem return null.
    HTREEITEM hot = HoverItem(under, GetItemState(under, TVIS_SELECTED) & TVIS_SELECTED ? under : nullptr);
    if (under && !hot && GetCapture() == this)
        ::ReleaseCapture();
    // Capture is taken when a first row becomes hot, so the move that leaves the window still
    // arrives and clears the highlight. Moving from one hot row to another keeps it.
    if (hot && !m_hHotItem)
        SetCapture();
    else if (!hot && m_hHotItem && GetCapture() == this)
        ::ReleaseCapture();
    if (hot != m_hHotItem) {
        HTREEITEM old = m_hHotItem;
        // Set before drawing, because DrawItem compares against m_hHotItem: the old row loses its
        // hot bar and the new one gains it.
        m_hHotItem = hot;
        CClientDC dc(this);
        CRect client;
        GetClientRect(&client);
        for (HTREEITEM item : {old, hot})
            if (item)
                DrawItem(&dc, client.left, client.top, client.right, client.bottom, GetStyle(), item, nullptr, TRUE);
    }
    Default();
}

void CGroupTreeCtrl::OnDeleteItem(NMHDR* header, LRESULT* result)
{
    auto* n = reinterpret_cast<NMTREEVIEW*>(header);
    // Forget a deleted item, or the next OnHover would draw through a dead handle.
    if (n->itemOld.hItem == m_hHotItem)
        m_hHotItem = nullptr;
    *result = 0;
}
