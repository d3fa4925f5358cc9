/*
 * Links tree items to their records through the item's data value and paints the item texts from
 * those records. The setters read the data value and pass it on to m_records; OnCustomDraw goes
 * the same way back through RecordOf. An item therefore needs its data value before it is given a
 * style, note or tag, and giving it another value afterwards parts it from its record.
 */
#include "tree_ctrl_ex.h"

#include "custom_draw.h"
#include "dc_scopes.h"
#include "skin_manager.h"

IMPLEMENT_DYNAMIC(CTreeCtrlEx, CTreeCtrl)

BEGIN_MESSAGE_MAP(CTreeCtrlEx, CTreeCtrl)
    ON_NOTIFY_REFLECT(NM_CUSTOMDRAW, OnCustomDraw)
    ON_WM_DESTROY()
END_MESSAGE_MAP()

void CTreeCtrlEx::SetItemStyle(HTREEITEM item, COLORREF color, CFont* font)
{
    m_records.SetStyle(GetItemData(item), color, font);
}

void CTreeCtrlEx::SetItemNote(HTREEITEM item, const CString& note) { m_records.SetNote(GetItemData(item), note); }

BOOL CTreeCtrlEx::SetItemTag(HTREEITEM item, int tag) { return m_records.SetTag(GetItemData(item), tag); }

BOOL CTreeCtrlEx::HasItemTag(HTREEITEM item) const { return item && m_records.HasTag(GetItemData(item)); }

const TreeItemRecord* CTreeCtrlEx::RecordOf(HTREEITEM item) const
{
    return item ? m_records.Find(GetItemData(item)) : nullptr;
}

void CTreeCtrlEx::SetImageListFromFile(const CString& path, COLORREF mask, int cellWidth, int cellHeight)
{
    // The picture is loaded before the old list is deleted, so a file that cannot be read leaves
    // the present images in place.
    auto picture = static_cast<HBITMAP>(::LoadImageW(nullptr, path, IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
    if (!picture)
        return;
    m_normalImages.DeleteImageList();
    if (!m_normalImages.Create(cellWidth, cellHeight, ILC_COLORDDB | ILC_MASK, 2, 2)) {
        ::DeleteObject(picture);
        return;
    }
    CBitmap strip;
    // From here strip owns the bitmap and deletes it on return; the failure path above still has
    // to delete the raw handle itself.
    strip.Attach(picture);
    m_normalImages.Add(&strip, mask);
    SetImageList(&m_normalImages, TVSIL_NORMAL);
}

// After the tree's own look, each item's text again in its record's colour
// and font; the selection filled, the focus framed.
void CTreeCtrlEx::OnCustomDraw(NMHDR* header, LRESULT* result)
{
    auto* draw = reinterpret_cast<NMTVCUSTOMDRAW*>(header);
    switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT: *result = CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT; return;
    case CDDS_ITEMPREPAINT: {
        // The tree's own text in the same colour, so the two drawings agree.
        auto item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
        if (const TreeItemRecord* r = RecordOf(item); r && !(draw->nmcd.uItemState & CDIS_SELECTED))
            draw->clrText = r->m_crText;
        *result = CDRF_NOTIFYPOSTPAINT;
        // Returns rather than breaks, since the line after the switch would overwrite the flags
        // and no post-paint call would come for the item.
        return;
    }
    case CDDS_ITEMPOSTPAINT: {
        auto item = reinterpret_cast<HTREEITEM>(draw->nmcd.dwItemSpec);
        CDC* dc = CDC::FromHandle(draw->nmcd.hdc);
        CRect text;
        // TRUE asks for the rectangle of the text alone, so the fill and the frame leave the icon
        // and the indent untouched.
        if (!dc || !GetItemRect(item, &text, TRUE))
            break;
        CDCSaver saved(dc);
        // The fill hides the text the tree has drawn itself, and must come before the focus frame,
        // which it would otherwise cover.
        if (draw->nmcd.uItemState & CDIS_SELECTED)
            dc->FillSolidRect(&text, g_SkinManager.DialogColor);
        if (draw->nmcd.uItemState & CDIS_FOCUS) {
            CBrush frame;
            frame.CreateSolidBrush(g_SkinManager.ThemeColor);
            dc->FrameRect(&text, &frame);
        }
        const TreeItemRecord* r = RecordOf(item);
        dc->SetTextColor(r ? r->m_crText : draw->clrText);
        if (r && r->m_pFont)
            dc->SelectObject(r->m_pFont);
        else if (CFont* font = GetFont())
            dc->SelectObject(font);
        dc->SetBkMode(TRANSPARENT);
        dc->DrawText(GetItemText(item), &text, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        break;
    }
    default: break;
    }
    *result = CDRF_DODEFAULT;
}

void CTreeCtrlEx::OnDestroy()
{
    ClearItemInfo();
    CTreeCtrl::OnDestroy();
}
